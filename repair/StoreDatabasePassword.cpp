// Stores the database password of the installation for the current Windows user, where
// cmdkey is not at hand (under Wine). It reads the password from standard input: typed
// without echo at a console, or piped in by a script.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "AnsiText.h"
#include "DatabasePassword.h"

namespace {

// One line from the console, the typed characters not shown.
std::wstring ReadHidden(HANDLE input, DWORD mode) {
    std::fputs("Database password for VadoDaze: ", stderr);
    std::fflush(stderr);
    SetConsoleMode(input, (mode & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT);
    std::wstring line;
    wchar_t buffer[256];
    DWORD read = 0;
    while (ReadConsoleW(input, buffer, 256, &read, nullptr) && read > 0) {
        line.append(buffer, read);
        if (line.back() == L'\n') break;
    }
    SecureZeroMemory(buffer, sizeof buffer);
    SetConsoleMode(input, mode);
    std::fputs("\n", stderr);
    return line;
}

// Everything piped in up to the first line end, text in the ANSI code page. Raises
// platform::TextNotInCodePage for bytes that are no text of it.
std::wstring ReadPiped(HANDLE input) {
    std::string bytes;
    char buffer[256];
    DWORD read = 0;
    while (bytes.find('\n') == std::string::npos && ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    SecureZeroMemory(buffer, sizeof buffer);
    bytes.resize(std::min(bytes.size(), bytes.find('\n')));
    // Converted exactly: a default character in place of a stray byte would store another
    // password than the one given.
    std::wstring line;
    try {
        line = platform::AnsiToWide(bytes);
    } catch (...) {
        SecureZeroMemory(bytes.data(), bytes.size());
        throw;
    }
    SecureZeroMemory(bytes.data(), bytes.size());
    return line;
}

}  // namespace

int main() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    std::wstring password;
    try {
        password = GetConsoleMode(input, &mode) ? ReadHidden(input, mode) : ReadPiped(input);
    } catch (const platform::TextNotInCodePage&) {
        std::fputs("The password given holds bytes that are no text of this computer's code page; nothing was "
                   "stored.\n", stderr);
        return 1;
    }
    while (!password.empty() && (password.back() == L'\n' || password.back() == L'\r')) password.pop_back();
    if (password.empty()) {
        std::fputs("No password given; nothing was stored.\n", stderr);
        return 1;
    }
    int exitCode = 0;
    try {
        repair::StoreDatabasePassword(password);
        std::printf("The database password is stored as %s for the user %s.\n", repair::passwordTarget,
                    repair::passwordUser);
    } catch (const classlib::Exception& error) {
        std::fprintf(stderr, "%s.\n", error.Message().c_str());
        exitCode = 1;
    }
    SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
    return exitCode;
}
