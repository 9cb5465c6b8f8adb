#pragma once
// Makes installations of the billing system's data for tests and demos: a root data
// directory with MWDBLIST.ADT, and databases whose data dictionary MWDDF.ADD holds
// MWOPT, MWPRO and the users who may log in. Also reads them back.
//
// Paths and text are 8-bit in the ANSI code page, as the program sees them; the files
// hold UTF-8, as the client library stores text. Failures throw std::runtime_error.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace installation {

// A value to store: null, an integer, a floating-point number or a text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

struct User {
    std::string name;
    std::string password;
    // The key stretching a login of this user takes; each user keeps its own.
    std::uint64_t iterations = 4096;
};

// One row of MWPRO; an empty optional is a null value.
struct Procedure {
    std::string code;
    std::optional<std::string> type;
    std::optional<bool> billPatient;
    bool operator==(const Procedure&) const = default;
};

struct Database {
    // MWOPT: the declared type of "Data Version Number" and its rows, in natural order.
    std::string versionType = "INTEGER";
    std::vector<Value> versions{std::int64_t{28}};
    // When set, MWOPT gets an index on these terms (e.g. "\"Data Version Number\" DESC")
    // that dd_tables names as its default index.
    std::optional<std::string> optionsDefaultIndex;
    std::vector<Procedure> procedures;
    // No dd_users table at all when false.
    bool withUsersTable = true;
    std::vector<User> users{{"VadoDaze", "secret"}};
};

// Creates the directory (and its missing parents) if needed.
void MakeDirectory(const std::string& directory);

// Creates directory\MWDBLIST.ADT with column "Data Path" CHAR(260) holding the rows given.
void MakeRoot(const std::string& directory, const std::vector<std::optional<std::string>>& dataPaths);

// Adds a row to directory\MWDBLIST.ADT whose "Data Path" is stored as exactly these bytes,
// UTF-8 or not: for paths that the ANSI code page can't hold, and for what a tool that
// writes ANSI would store.
void AddStoredDataPath(const std::string& directory, const std::string& bytes);

// Creates directory\MWDDF.ADD as described; returns the dictionary's path.
std::string MakeDatabase(const std::string& directory, const Database& database);

// Adds a user with a random 16-byte salt and the user's iterations to the dictionary's
// dd_users, which is created when missing.
void AddUser(const std::string& dictionary, const User& user);

// Runs SQL (UTF-8, several statements allowed) on the SQLite file at path, created
// when missing: for tables that the helpers above don't make.
void ExecuteScript(const std::string& path, const std::string& sql);

// Replaces the file at path with exactly these bytes: for files that are no database.
void WriteBytes(const std::string& path, const std::string& bytes);

// Every row of MWPRO in rowid order.
std::vector<Procedure> ReadProcedures(const std::string& dictionary);

// The SQLite file name for an ANSI path (UTF-8), for tests that open files directly.
std::string EngineFileName(const std::string& path);

// Renames a file or directory, both paths in UTF-8: for names that the ANSI code page
// can't hold.
void MoveUtf8(const std::string& from, const std::string& to);

}  // namespace installation
