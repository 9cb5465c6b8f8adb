#include "AnsiText.h"

#include <windows.h>

#include <cstdio>

namespace platform {
namespace {

// The text as UTF-16; nothing when its bytes are no text of the code page.
std::optional<std::wstring> ToWide(UINT codePage, std::string_view text) {
    if (text.empty()) return std::wstring();
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length) != length)
        return std::nullopt;
    return wide;
}

// One conversion into the ANSI code page with neither best fit nor default character; false
// where the system had to use either. A system whose ANSI code page is UTF-8 takes neither
// the flag nor the question; it holds every character but a lone surrogate, which
// WC_ERR_INVALID_CHARS refuses.
bool FromWideOnce(std::wstring_view wide, char* ansi, int size, int& length) {
    bool utf8System = GetACP() == CP_UTF8;
    BOOL usedDefault = FALSE;
    length = WideCharToMultiByte(CP_ACP, utf8System ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, wide.data(),
                                 static_cast<int>(wide.size()), ansi, size, nullptr,
                                 utf8System ? nullptr : &usedDefault);
    return length > 0 && !usedDefault;
}

std::string CodePoint(char32_t codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(codePoint));
    return text;
}

// One character, given as its one or two UTF-16 units, for a message.
std::string ShownCharacter(std::wstring_view units) {
    if (std::optional<std::string> ansi = WideToAnsi(units)) return *ansi;
    char32_t codePoint = units.size() == 2
                             ? 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00)
                             : char32_t(units[0]);
    return CodePoint(codePoint);
}

// The length of the UTF-8 sequence that this byte begins; 0 for a byte that begins none.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

unsigned AnsiCodePage() noexcept { return GetACP(); }

std::string NotInCodePage() { return " can't be shown in this computer's code page " + std::to_string(AnsiCodePage()); }

std::wstring AnsiToWide(std::string_view ansi) {
    std::optional<std::wstring> wide = ToWide(CP_ACP, ansi);
    if (!wide)
        throw TextNotInCodePage("a text holds bytes that are no text of this computer's code page " +
                                std::to_string(AnsiCodePage()));
    return std::move(*wide);
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::wstring wide = AnsiToWide(ansi);
    if (wide.empty()) return {};
    int size = static_cast<int>(wide.size());
    // Every character of a code page has its UTF-8 form: this can't lose anything.
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::optional<std::string> WideToAnsi(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    int length = 0;
    if (!FromWideOnce(wide, nullptr, 0, length)) return std::nullopt;
    std::string ansi(static_cast<size_t>(length), '\0');
    int written = 0;
    if (!FromWideOnce(wide, ansi.data(), length, written) || written != length) return std::nullopt;
    // Where the system maps a character to a look-alike all the same, the text does not
    // come back as it was.
    std::optional<std::wstring> back = ToWide(CP_ACP, ansi);
    if (!back || *back != wide) return std::nullopt;
    return ansi;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
    std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    return WideToAnsi(*wide);
}

bool IsUtf8(std::string_view bytes) { return ToWide(CP_UTF8, bytes).has_value(); }

std::string ShownInAnsi(std::string_view utf8) {
    std::string shown;
    for (size_t at = 0; at < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[at]);
        size_t length = SequenceLength(lead);
        std::optional<std::wstring> character;
        if (length > 0 && at + length <= utf8.size()) character = ToWide(CP_UTF8, utf8.substr(at, length));
        if (!character) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "<0x%02X>", lead);
            shown += byte;
            ++at;
            continue;
        }
        shown += ShownCharacter(*character);
        at += length;
    }
    return shown;
}

std::string ShownInAnsi(std::wstring_view wide) {
    std::string shown;
    for (size_t at = 0; at < wide.size();) {
        bool pair = at + 1 < wide.size() && wide[at] >= 0xD800 && wide[at] <= 0xDBFF && wide[at + 1] >= 0xDC00 &&
                    wide[at + 1] <= 0xDFFF;
        size_t length = pair ? 2 : 1;
        shown += ShownCharacter(wide.substr(at, length));
        at += length;
    }
    return shown;
}

}  // namespace platform
