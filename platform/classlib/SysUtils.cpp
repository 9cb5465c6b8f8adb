/*
 * Independent helpers for ASCII upper case, for testing that a file exists and for wording a Win32
 * error.
 */
#include "SysUtils.h"

#include <windows.h>

#include "WinHandles.h"

namespace classlib {

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& byte : result)
        if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - ('a' - 'A'));
    return result;
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string SystemErrorText(unsigned long code) {
    char* text = nullptr;
    // The system allocates the buffer and stores its address in text, so the address of the
    // pointer is passed. Inserts such as %1 stay as they are, since no arguments are given for
    // them.
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    const platform::unique_hlocal buffer(text);
    // A length of 0 means that the system has no text for the code, so 12345 would give "system
    // error 12345".
    std::string result = length ? std::string(text, length) : "system error " + std::to_string(code);
    // Strips the whole closing run: "Access is denied.\r\n" becomes "Access is denied".
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == '.'))
        result.pop_back();
    return result;
}

}  // namespace classlib
