#include "ColumnKind.h"

#include <array>
#include <string>

namespace ace32 {
namespace {

struct TypeName {
    std::string_view name;
    ace_field_kind kind;
    int sizeArguments;  // at most how many numbers the parentheses hold: CHAR(10), NUMERIC(10,2)
};

constexpr std::array<TypeName, 17> typeNames{{
    {"CHAR", ACE_FIELD_CHARACTER, 1},     {"VARCHAR", ACE_FIELD_CHARACTER, 1},
    {"CICHAR", ACE_FIELD_CHARACTER, 1},   {"INTEGER", ACE_FIELD_INTEGER, 0},
    {"SHORTINT", ACE_FIELD_INTEGER, 0},   {"AUTOINC", ACE_FIELD_INTEGER, 0},
    {"DOUBLE", ACE_FIELD_NUMERIC, 0},     {"NUMERIC", ACE_FIELD_NUMERIC, 2},
    {"CURRENCY", ACE_FIELD_NUMERIC, 0},   {"LOGICAL", ACE_FIELD_LOGICAL, 0},
    {"DATE", ACE_FIELD_DATETIME, 0},      {"TIME", ACE_FIELD_DATETIME, 0},
    {"TIMESTAMP", ACE_FIELD_DATETIME, 0}, {"MEMO", ACE_FIELD_MEMO, 0},
    {"BLOB", ACE_FIELD_RAW, 0},           {"BINARY", ACE_FIELD_RAW, 0},
    {"RAW", ACE_FIELD_RAW, 0},
}};

// The declared type in upper case with every blank removed: "numeric ( 10, 2 )" gives
// "NUMERIC(10,2)".
std::string Compact(std::string_view declaredType) {
    std::string compact;
    for (char c : declaredType) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        compact += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return compact;
}

// One to most numbers separated by commas: "10" or "10,2".
bool IsNumberList(std::string_view text, int most) {
    for (int i = 0; i < most; ++i) {
        size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == 0) return false;
        text.remove_prefix(digits);
        if (text.empty()) return true;
        if (text[0] != ',') return false;
        text.remove_prefix(1);
    }
    return false;
}

}  // namespace

std::optional<ace_field_kind> KindOfDeclaredType(std::string_view declaredType) {
    std::string compact = Compact(declaredType);
    std::string_view type = compact;
    size_t open = type.find('(');
    std::string_view name = type.substr(0, open);
    for (const TypeName& known : typeNames) {
        if (name != known.name) continue;
        if (open == std::string_view::npos) return known.kind;
        if (known.sizeArguments == 0 || type.back() != ')') return std::nullopt;
        if (!IsNumberList(type.substr(open + 1, type.size() - open - 2), known.sizeArguments)) return std::nullopt;
        return known.kind;
    }
    return std::nullopt;
}

}  // namespace ace32
