#pragma once
// Text that must not outlive its use, such as a password on its way to a login: its bytes
// are wiped from memory when it goes. It moves without leaving a copy behind and can't be
// copied by accident.

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace platform {

class SecretText {
public:
    // Empty text.
    SecretText() = default;
    // size bytes of NUL, to be written through data(); NUL-terminated after them.
    explicit SecretText(size_t size) : bytes_(new char[size + 1]()), size_(size) {}
    // A copy of text, NUL-terminated.
    explicit SecretText(std::string_view text) : SecretText(text.size()) {
        std::copy(text.begin(), text.end(), bytes_.get());
    }
    SecretText(SecretText&& other) noexcept
        : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)) {}
    SecretText& operator=(SecretText&& other) noexcept {
        if (this != &other) {
            Wipe();
            bytes_ = std::move(other.bytes_);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { Wipe(); }

    // The text, NUL-terminated; "" when empty.
    const char* c_str() const noexcept { return bytes_ ? bytes_.get() : ""; }
    // Where the text's size bytes may be written; null when empty.
    char* data() noexcept { return bytes_.get(); }
    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

private:
    void Wipe() noexcept {
        if (bytes_) SecureZeroMemory(bytes_.get(), size_ + 1);
        bytes_.reset();
        size_ = 0;
    }

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
};

}  // namespace platform
