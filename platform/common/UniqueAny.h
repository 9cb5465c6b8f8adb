#pragma once
// One move-only owner for every kind of handle the program holds: registry keys,
// kernel handles, windows, fonts, the client's and SQLite's connections and statements.
// Each kind is described by a traits type that names the handle type, its empty value and
// how to release it. Each kind's owner is declared once, beside the API that releases it:
// WinHandles.h for the system's, AceHandles.h for the database client's, SqliteHandles.h
// for the engine's. scope_exit covers one-off cleanups that hold no handle.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform {

// Traits for handles whose empty value is a value-initialised T (0 or nullptr).
template <typename T, auto Close>
struct null_handle_traits {
    using pointer = T;
    static constexpr pointer invalid() noexcept { return pointer{}; }
    static void close(pointer value) noexcept { Close(value); }
};

// Traits for handles whose empty value is all bits set, as INVALID_HANDLE_VALUE is: what
// file and search handles hold when opening failed.
template <typename T, auto Close>
struct invalid_handle_traits {
    using pointer = T;
    static pointer invalid() noexcept { return reinterpret_cast<pointer>(static_cast<std::intptr_t>(-1)); }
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

// Runs a callable once when it goes out of scope, also when an exception leaves the
// scope, unless released first. The callable must not throw.
template <typename Callable>
class scope_exit {
public:
    // Takes the cleanup to run at the end of the scope.
    explicit scope_exit(Callable cleanup) noexcept(std::is_nothrow_move_constructible_v<Callable>)
        : cleanup_(std::move(cleanup)) {}
    ~scope_exit() {
        if (active_) cleanup_();
    }
    scope_exit(const scope_exit&) = delete;
    scope_exit& operator=(const scope_exit&) = delete;

    // The cleanup will not run.
    void release() noexcept { active_ = false; }

private:
    Callable cleanup_;
    bool active_ = true;
};

}  // namespace platform
