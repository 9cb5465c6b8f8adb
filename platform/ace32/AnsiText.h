#pragma once
// Conversion between the program's 8-bit text in the system's ANSI code page and the
// UTF-8 that the engine stores and takes as file names.

#include <string>
#include <string_view>

namespace ace32 {

// The ANSI text as UTF-8; every byte 0x80 to 0xFF becomes the character it stands for.
std::string AnsiToUtf8(std::string_view ansi);
// The UTF-8 text in the ANSI code page; a character the code page lacks becomes its
// best fit or '?'. Invalid UTF-8 sequences become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace ace32
