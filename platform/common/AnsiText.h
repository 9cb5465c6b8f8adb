#pragma once
// Text in the system's ANSI code page, as the program and the client's interface hold
// it, and in UTF-8 or UTF-16, as the engine, the registry and the file system hold it.
// A conversion is exact or it does not happen: no character ever becomes a look-alike
// (a best fit) or the code page's default character, since a path changed that way can
// name a file other than the one meant.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// An ANSI text holding bytes that are no text of the code page.
class TextNotInCodePage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The number of the ANSI code page, for messages.
unsigned AnsiCodePage() noexcept;
// " can't be shown in this computer's code page N": how every layer's error says that a
// text has no exact form in the ANSI code page.
std::string NotInCodePage();

// The ANSI text as UTF-16; raises TextNotInCodePage for bytes that are no text of the code page.
std::wstring AnsiToWide(std::string_view ansi);
// The ANSI text as UTF-8; raises TextNotInCodePage for bytes that are no text of the code page.
std::string AnsiToUtf8(std::string_view ansi);

// The UTF-16 text in the ANSI code page, exactly; nothing when a character has no form of its own there.
std::optional<std::string> WideToAnsi(std::wstring_view wide);
// The UTF-8 text in the ANSI code page, exactly; nothing when it is no valid UTF-8 or a
// character has no form of its own there.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);
// True when the bytes are valid UTF-8.
bool IsUtf8(std::string_view bytes);

// The text in the ANSI code page for a message: every character that the code page lacks
// written as <U+XXXX> and every byte that is no UTF-8 as <0xNN>, so that a message shows
// what is stored and never a look-alike.
std::string ShownInAnsi(std::string_view utf8);
std::string ShownInAnsi(std::wstring_view wide);

}  // namespace platform
