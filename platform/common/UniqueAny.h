#pragma once
// A move-only owner of one handle, of whatever kind a traits type describes: the
// handle type, its empty value and how to release it. Registry keys, kernel handles,
// windows, fonts, icons, credentials, the cryptography provider, the client's handles
// and SQLite connections and statements are owned through it. Two short-lived ones are
// still released by hand where they are taken: the screen's device context borrowed
// for a measurement, and the buffer of a system error text.

#include <utility>

namespace platform {

// Traits for handles whose empty value is a value-initialised T (0 or nullptr).
template <typename T, auto Close>
struct null_handle_traits {
    using pointer = T;
    static constexpr pointer invalid() noexcept { return pointer{}; }
    static void close(pointer value) noexcept { Close(value); }
};

template <typename Traits>
class unique_any {
public:
    using pointer = typename Traits::pointer;

    unique_any() noexcept : value_(Traits::invalid()) {}
    explicit unique_any(pointer value) noexcept : value_(value) {}
    ~unique_any() { reset(); }

    unique_any(unique_any&& other) noexcept : value_(other.release()) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;

    // The handle held, still owned by this object.
    pointer get() const noexcept { return value_; }
    // True when a handle is held.
    explicit operator bool() const noexcept { return value_ != Traits::invalid(); }
    // Gives up ownership without releasing the handle.
    pointer release() noexcept { return std::exchange(value_, Traits::invalid()); }
    // Releases the handle held, if any, and takes ownership of the new one.
    void reset(pointer value = Traits::invalid()) noexcept {
        pointer old = std::exchange(value_, value);
        if (old != Traits::invalid()) Traits::close(old);
    }
    // Releases the handle held and returns where an API may store a new one.
    pointer* put() noexcept {
        reset();
        return &value_;
    }

private:
    pointer value_;
};

}  // namespace platform
