#include "ColumnKind.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The declared type's parts in upper case: each '(', ',' and ')' on its own, and the
// words between them. Blanks only separate parts: "numeric ( 10, 2 )" gives
// NUMERIC ( 10 , 2 ), and "CH AR" gives the two words CH and AR.
std::vector<std::string> Parts(std::string_view declaredType) {
    std::vector<std::string> parts;
    bool inWord = false;
    for (char c : declaredType) {
        if (IsBlank(c)) {
            inWord = false;
        } else if (c == '(' || c == ',' || c == ')') {
            parts.emplace_back(1, c);
            inWord = false;
        } else {
            if (!inWord) parts.emplace_back();
            parts.back() += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            inWord = true;
        }
    }
    return parts;
}

bool IsNumber(std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// NAME ( NUMBER , NUMBER ... ): the parts after the name hold one to most numbers.
bool IsSizeList(const std::vector<std::string>& parts, int most) {
    size_t count = parts.size();
    if (count < 4 || count % 2 != 0 || parts[1] != "(" || parts.back() != ")") return false;
    for (size_t i = 2; i + 1 < count; ++i)
        if (i % 2 == 0 ? !IsNumber(parts[i]) : parts[i] != ",") return false;
    return static_cast<int>((count - 2) / 2) <= most;
}

}  // namespace

std::optional<ace_field_kind> KindOfDeclaredType(std::string_view declaredType) {
    std::vector<std::string> parts = Parts(declaredType);
    if (parts.empty()) return std::nullopt;
    for (const TypeName& known : typeNames) {
        if (parts[0] != known.name) continue;
        if (parts.size() == 1 || IsSizeList(parts, known.sizeArguments)) return known.kind;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace ace32
