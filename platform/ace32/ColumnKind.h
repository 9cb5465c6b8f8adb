#pragma once
// The kind of a column, from its declared type.

#include <optional>
#include <string_view>

#include "ace32.h"

namespace ace32 {

// The kind that a declared type stands for, letters compared without regard to case
// and blanks around the parts ignored (a blank inside a name or a number makes the type
// unknown): CHAR(n), VARCHAR(n), CICHAR(n); INTEGER, SHORTINT, AUTOINC; DOUBLE,
// NUMERIC(p,s), CURRENCY; LOGICAL; DATE, TIME, TIMESTAMP; MEMO; BLOB, BINARY, RAW.
// Nothing for any other declared type, the empty one included.
std::optional<ace_field_kind> KindOfDeclaredType(std::string_view declaredType);

}  // namespace ace32
