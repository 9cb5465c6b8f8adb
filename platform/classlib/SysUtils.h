#pragma once
// The class library's base error classes. Every error that the program's layers raise
// derives from Exception, whose ClassName() the last-resort error box shows.

#include <stdexcept>
#include <string>
#include <string_view>

namespace classlib {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    // The text that the error display shows.
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The class's own name, as the last-resort error box names it.
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

// Declares an error class derived from Base whose ClassName() is its own name.
#define CLASSLIB_DECLARE_EXCEPTION(Name, Base)                                 \
    class Name : public Base {                                                 \
    public:                                                                    \
        using Base::Base;                                                      \
        const char* ClassName() const noexcept override { return #Name; }      \
    }

// An error that ends an operation silently: the error display shows nothing for it.
CLASSLIB_DECLARE_EXCEPTION(EAbort, Exception);
// A text that can't be converted to the type asked for.
CLASSLIB_DECLARE_EXCEPTION(EConvertError, Exception);

// The text with each byte a to z turned into A to Z and every other byte unchanged,
// whatever the user's locale or code page.
std::string UpperCase(std::string_view text);

// True when path, as given (a relative one against the current directory), names an
// existing file that is no directory; false as well when its attributes can't be read.
bool FileExists(const std::string& path);

// The system's text for a Win32 error code, without its closing full stop and line end.
std::string SystemErrorText(unsigned long code);

}  // namespace classlib
