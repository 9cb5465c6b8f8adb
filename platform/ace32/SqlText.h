#pragma once
// Reading statement texts of the server's dialect: the parameter scan, and the
// translation of the little that SQLite does not speak.
//
// Quoted text ('...' with '' inside), quoted names ("..." and [...]) and comments
// (-- to the end of the line, /* ... */) are opaque: nothing inside them counts as a
// parameter or is translated. An unterminated one runs to the end of the text.

#include <cstdint>
#include <string>
#include <string_view>

namespace ace32 {

// The number of parameters in the text: each '?' and each ':' directly followed by a
// letter, digit or '_' (a named parameter :name). Never fails, whatever the text.
std::uint32_t CountParameters(std::string_view text);

// The text with each Position(x in y) (the word in any case) replaced by instr(y, x),
// which gives the same 1-based position of x within y, 0 when not found; nested ones
// too. Everything else, line ends included, stays as it is.
std::string TranslateDialect(std::string_view text);

}  // namespace ace32
