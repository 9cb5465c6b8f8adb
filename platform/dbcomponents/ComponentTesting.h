#pragma once
// What the component tests share: the outcome of a call as text, and free tables made
// in a test's own folder.

#include <string>
#include <vector>

#include "Installation.h"
#include "SysUtils.h"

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

// Creates the free table name, the file directory\name.ADT, with the columns given (SQL
// column definitions) and one record for each row (SQL values, comma-separated).
inline void MakeFreeTable(const std::string& directory, const std::string& name, const std::string& columns,
                          const std::vector<std::string>& rows) {
    std::string script = "CREATE TABLE \"" + name + "\"(" + columns + ");";
    for (const std::string& row : rows) script += "INSERT INTO \"" + name + "\" VALUES (" + row + ");";
    installation::ExecuteScript(directory + "\\" + name + ".ADT", script);
}

}  // namespace component_testing
