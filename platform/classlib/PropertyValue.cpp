/*
 * Builds the error for a setting that its property can't take, and hands a setting's value back by
 * reference only when its kind matches, so that a setter can read the matching field without
 * checking again.
 */
#include "PropertyValue.h"

namespace classlib {

EReadError InvalidPropertyValue(std::string_view property, std::string_view offending) {
    std::string message = "Invalid property value for " + std::string(property);
    if (!offending.empty()) message += ": " + std::string(offending);
    return EReadError(message);
}

const TPropertyValue& ValueOfKind(const std::string& property, const TPropertyValue& value,
                                  TPropertyValue::Kind kind) {
    if (value.kind != kind) throw InvalidPropertyValue(property);
    return value;
}

}  // namespace classlib
