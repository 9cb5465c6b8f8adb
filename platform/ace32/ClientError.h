#pragma once
// The client's errors: an internal exception carrying a result code and the client's
// text, turned into the caller's result code and thread-local last error text at the
// edge of every exported function.

#include <exception>
#include <string>

#include "ace32.h"

namespace ace32 {

class ClientError : public std::exception {
public:
    // The text becomes "Error 70NN: " followed by what, NN being the result code.
    ClientError(ace_result code, const std::string& what);
    ace_result Code() const noexcept { return code_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    ace_result code_;
    std::string text_;
};

// The calling thread's last error text. A call that succeeds leaves it alone, so that
// cleaning up after a failure (closing a statement, say) keeps the failure's text.
const std::string& LastErrorText() noexcept;

// Runs body, a callable returning nothing, and turns what it throws into a result code
// and the thread's last error text.
template <typename Body>
ace_result Guarded(Body&& body) noexcept;

// Quotes a name or path for an error text: 'name'.
std::string Quoted(const std::string& text);

namespace detail {
void SetLastErrorText(std::string text) noexcept;
ace_result Fail(const std::exception_ptr& error) noexcept;
}  // namespace detail

template <typename Body>
ace_result Guarded(Body&& body) noexcept {
    try {
        body();
        return ACE_OK;
    } catch (...) {
        return detail::Fail(std::current_exception());
    }
}

}  // namespace ace32
