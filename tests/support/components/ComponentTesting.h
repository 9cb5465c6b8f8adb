#pragma once
// What the component tests share: the outcome of a call as text, settings as a window
// description gives them, and free tables made in a test's own folder.

#include <string>
#include <vector>

#include "Classes.h"
#include "installation/Installation.h"

namespace component_testing {

// "<class>: <message>" for the class library error that call raised, or "no error".
template <typename Call>
std::string Raised(Call&& call) {
    try {
        call();
    } catch (const classlib::Exception& error) {
        return std::string(error.ClassName()) + ": " + error.Message();
    }
    return "no error";
}

// A window description's setting of each kind.
inline classlib::TPropertyValue Setting(classlib::TPropertyValue::Kind kind) {
    classlib::TPropertyValue value;
    value.kind = kind;
    return value;
}
inline classlib::TPropertyValue TextSetting(std::string text) {
    classlib::TPropertyValue value = Setting(classlib::TPropertyValue::Kind::String);
    value.text = std::move(text);
    return value;
}
inline classlib::TPropertyValue IdentifierSetting(std::string name) {
    classlib::TPropertyValue value = Setting(classlib::TPropertyValue::Kind::Identifier);
    value.text = std::move(name);
    return value;
}
inline classlib::TPropertyValue BooleanSetting(bool boolean) {
    classlib::TPropertyValue value = Setting(classlib::TPropertyValue::Kind::Boolean);
    value.boolean = boolean;
    return value;
}
inline classlib::TPropertyValue IntegerSetting(long long number) {
    classlib::TPropertyValue value = Setting(classlib::TPropertyValue::Kind::Integer);
    value.number = number;
    return value;
}
// A set of identifiers, or the lines of a string list.
inline classlib::TPropertyValue ItemsSetting(classlib::TPropertyValue::Kind kind, std::vector<std::string> items) {
    classlib::TPropertyValue value = Setting(kind);
    value.items = std::move(items);
    return value;
}

// Creates the free table name, the file directory\name.ADT, with the columns given (SQL
// column definitions) and one record for each row (SQL values, comma-separated).
inline void MakeFreeTable(const std::string& directory, const std::string& name, const std::string& columns,
                          const std::vector<std::string>& rows) {
    std::string script = "CREATE TABLE \"" + name + "\"(" + columns + ");";
    for (const std::string& row : rows) script += "INSERT INTO \"" + name + "\" VALUES (" + row + ");";
    installation::ExecuteScript(directory + "\\" + name + ".ADT", script);
}

}  // namespace component_testing
