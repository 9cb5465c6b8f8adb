/*
 * Checks that a setting from a window description has the kind its property takes; the reference
 * returned is value itself, so it lives no longer than the argument.
 */
#include "DescriptionValue.h"

namespace dbcomponents {

const classlib::TPropertyValue& ValueOfKind(const std::string& property,
                                            const classlib::TPropertyValue& value,
                                            classlib::TPropertyValue::Kind kind) {
    if (value.kind != kind) throw classlib::EReadError("Invalid property value for " + property);
    return value;
}

}  // namespace dbcomponents
