#pragma once
// Taking a window description's settings into components' properties: the one check
// that a value is of the kind its property takes, the one "Invalid property value"
// error, and the tables that map a property's name to how its value is applied and an
// identifier to what it stands for.

#include <cstddef>
#include <string>
#include <string_view>

#include "Classes.h"

namespace classlib {

// "Invalid property value for PROPERTY", followed by ": OFFENDING" when one part of the
// value is to blame.
EReadError InvalidPropertyValue(std::string_view property, std::string_view offending = {});

// The setting's value when it is of the kind the property takes; raises
// InvalidPropertyValue(property) otherwise.
const TPropertyValue& ValueOfKind(const std::string& property, const TPropertyValue& value,
                                  TPropertyValue::Kind kind);

// The number of an Integer setting as the int that places, sizes and counts take.
inline int IntegerOf(const TPropertyValue& value) noexcept { return static_cast<int>(value.number); }

// A property that a description may set on a Component: its name, the kind of value it
// takes, and how a value of that kind is applied (name is the property's, for errors).
template <class Component>
struct TPropertySetter {
    std::string_view name;
    TPropertyValue::Kind kind;
    void (*apply)(Component& component, const std::string& name, const TPropertyValue& value);
};

// Applies the setting through the setter of that name once its value is of the
// setter's kind (raises InvalidPropertyValue otherwise); false when no setter has the name.
template <class Component, std::size_t Count>
bool SetPropertyFromTable(const TPropertySetter<Component> (&setters)[Count], Component& component,
                          const std::string& name, const TPropertyValue& value) {
    for (const TPropertySetter<Component>& setter : setters) {
        if (setter.name != name) continue;
        setter.apply(component, name, ValueOfKind(name, value, setter.kind));
        return true;
    }
    return false;
}

// An identifier that a property takes and what it stands for.
template <class Meaning>
struct TIdentifierMeaning {
    std::string_view identifier;
    Meaning meaning;
};

// What the identifier stands for in the table, compared exactly; null when the table
// lacks it.
template <class Meaning, std::size_t Count>
const Meaning* FindIdentifier(const TIdentifierMeaning<Meaning> (&meanings)[Count], std::string_view identifier) {
    for (const TIdentifierMeaning<Meaning>& entry : meanings)
        if (entry.identifier == identifier) return &entry.meaning;
    return nullptr;
}

// What the identifier, given to the property, stands for in the table; raises
// InvalidPropertyValue(property) when the table lacks it.
template <class Meaning, std::size_t Count>
Meaning MeaningOf(const std::string& property, const TIdentifierMeaning<Meaning> (&meanings)[Count],
                  std::string_view identifier) {
    if (const Meaning* meaning = FindIdentifier(meanings, identifier)) return *meaning;
    throw InvalidPropertyValue(property);
}

}  // namespace classlib
