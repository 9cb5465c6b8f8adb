#pragma once
// Reading one setting of a window description into a component's property.

#include <string>

#include "Classes.h"

namespace dbcomponents {

// The setting's value when it is of the kind the property takes; raises
// classlib::EReadError naming the property otherwise.
const classlib::TPropertyValue& ValueOfKind(const std::string& property,
                                            const classlib::TPropertyValue& value,
                                            classlib::TPropertyValue::Kind kind);

}  // namespace dbcomponents
