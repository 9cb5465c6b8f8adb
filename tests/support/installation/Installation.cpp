/*
 * Builds the billing data as SQLite files and reads rows back. ANSI paths and values come in;
 * EngineFileName and BindText turn them into UTF-8 on the way to SQLite, and OptionalText turns
 * stored text back. The exported functions that touch a database open their own connection and
 * keep nothing between calls, so only the files carry state from one to the next.
 * AddStoredDataPath therefore needs MWDBLIST to exist, as MakeRoot leaves it, and ReadProcedures
 * needs MWPRO, as MakeDatabase leaves it. Failed steps surface as exceptions from Check, failed
 * scripts as exceptions from Execute.
 */
#include "Installation.h"

#include <windows.h>

#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

#include "AnsiText.h"
#include "Pbkdf2.h"
#include "SqliteHandles.h"

namespace installation {
namespace {

using sqlite::unique_database;
using sqlite::unique_statement;

constexpr std::size_t userSaltSize = 16;

// SQLITE_ROW and SQLITE_DONE pass as well as SQLITE_OK, so one check serves preparing and stepping
// alike. The text is the connection's latest error, so check before using the connection again.
void Check(sqlite3* database, int result, const std::string& what) {
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
        throw std::runtime_error(what + ": " + sqlite3_errmsg(database));
}

// By default a missing file is created. Callers that need an existing one pass flags without
// SQLITE_OPEN_CREATE, so that a wrong path fails instead of leaving an empty database behind.
unique_database Open(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    unique_database database;
    Check(database.get(), sqlite3_open_v2(EngineFileName(path).c_str(), database.put(), flags, nullptr),
          "opening " + path);
    return database;
}

void Execute(sqlite3* database, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied first, because SQLite allocated the message and it is released before the
        // exception carries the text away.
        std::string text = message != nullptr ? message : "unknown failure";
        sqlite3_free(message);
        throw std::runtime_error("running '" + sql + "': " + text);
    }
}

// Compiles just the first statement in sql; text with several statements has to go through
// Execute.
unique_statement Prepare(sqlite3* database, const std::string& sql) {
    unique_statement statement;
    Check(database, sqlite3_prepare_v2(database, sql.c_str(), -1, statement.put(), nullptr), "preparing " + sql);
    return statement;
}

void BindText(sqlite3_stmt* statement, int parameter, const std::string& ansi) {
    std::string utf8 = platform::AnsiToUtf8(ansi);
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which it must, since utf8 is
    // gone when this function returns.
    sqlite3_bind_text(statement, parameter, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Bind(sqlite3_stmt* statement, int parameter, const Value& value) {
    if (auto* integer = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(statement, parameter, *integer);
    else if (auto* real = std::get_if<double>(&value)) sqlite3_bind_double(statement, parameter, *real);
    else if (auto* text = std::get_if<std::string>(&value)) BindText(statement, parameter, *text);
    else sqlite3_bind_null(statement, parameter);
}

// Runs one prepared insert for each row. Value i of a row goes to parameter i + 1, since SQLite
// counts parameters from 1, so the insert has to number its parameters in column order.
void InsertEach(sqlite3* database, const std::string& insert, const std::vector<std::vector<Value>>& rows) {
    unique_statement statement = Prepare(database, insert);
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) Bind(statement.get(), static_cast<int>(i + 1), row[i]);
        Check(database, sqlite3_step(statement.get()), insert);
        // A stepped statement refuses new bindings until it is reset. Resetting keeps the old
        // values, so they are cleared too, lest a shorter row take over values from the one
        // before.
        sqlite3_reset(statement.get());
        sqlite3_clear_bindings(statement.get());
    }
}

// Adds a backslash only where none ends the directory: "C:\data" and "C:\data\" both give
// "C:\data\MWDDF.ADD". An empty directory gives the bare file name, relative to the current
// folder.
std::string Joined(const std::string& directory, const std::string& file) {
    if (directory.empty()) return file;
    char last = directory.back();
    return directory + (last == '\\' || last == '/' ? "" : "\\") + file;
}

// Stores the salt and the iteration count beside the hash, since the hash can't be derived again
// from a password without both. Names compare without case, so adding "vadodaze" after "VadoDaze"
// breaks the primary key and throws.
void AddUser(sqlite3* database, const User& user) {
    Execute(database,
            "CREATE TABLE IF NOT EXISTS dd_users(name TEXT PRIMARY KEY COLLATE NOCASE, salt BLOB NOT NULL, "
            "iterations INTEGER NOT NULL, hash BLOB NOT NULL)");
    // Drawn anew for each user, so equal passwords still give different hashes.
    std::vector<std::uint8_t> salt = ace32::RandomBytes(userSaltSize);
    ace32::PasswordHash hash = ace32::DerivePasswordHash(user.password, salt, user.iterations);
    unique_statement insert = Prepare(database, "INSERT INTO dd_users VALUES (?1, ?2, ?3, ?4)");
    BindText(insert.get(), 1, user.name);
    sqlite3_bind_blob(insert.get(), 2, salt.data(), static_cast<int>(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.get(), 3, static_cast<sqlite3_int64>(user.iterations));
    sqlite3_bind_blob(insert.get(), 4, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
    Check(database, sqlite3_step(insert.get()), "adding user " + user.name);
}

// Keeps NULL apart from an empty text. Text that the ANSI code page can't hold throws instead of
// coming back altered, so a comparison with the expected rows can't pass on a damaged value.
std::optional<std::string> OptionalText(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    std::string utf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                     static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    std::optional<std::string> ansi = platform::Utf8ToAnsi(utf8);
    if (!ansi)
        throw std::runtime_error("the text " + platform::ShownInAnsi(utf8) + " has no form in the ANSI code page");
    return ansi;
}

}  // namespace

std::string EngineFileName(const std::string& path) { return platform::AnsiToUtf8(path); }

void MoveUtf8(const std::string& from, const std::string& to) {
    auto wide = [](const std::string& utf8) {
        // UTF-8 never needs more UTF-16 units than it has bytes, so this size suffices; the result
        // is then cut to the units written. Malformed input converts to nothing, and the move then
        // fails on the empty path.
        std::wstring path(utf8.size(), L'\0');
        path.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                                            static_cast<int>(utf8.size()), path.data(),
                                                            static_cast<int>(path.size()))));
        return path;
    };
    if (!MoveFileW(wide(from).c_str(), wide(to).c_str()))
        throw std::runtime_error("can't move " + platform::ShownInAnsi(from) + " to " + platform::ShownInAnsi(to) +
                                 " (system error " + std::to_string(GetLastError()) + ")");
}

// Makes missing parents first, by recursion, and accepts a directory that exists already or that
// appears between the test and the creation.
void MakeDirectory(const std::string& directory) {
    if (directory.empty()) return;
    DWORD attributes = GetFileAttributesA(directory.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    // The search starts before the last character, so a trailing separator isn't taken for the
    // parent's end. For "C:\a\b" it finds index 4 and makes "C:\a" first; for "C:\a" it finds
    // index 2, the drive's root, and stops there.
    size_t parentEnd = directory.find_last_of("\\/", directory.size() - 2);
    if (parentEnd != std::string::npos && parentEnd > 2) MakeDirectory(directory.substr(0, parentEnd));
    if (!CreateDirectoryA(directory.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("can't create the directory " + directory);
}

void AddStoredDataPath(const std::string& directory, const std::string& bytes) {
    unique_database database = Open(Joined(directory, "MWDBLIST.ADT"), SQLITE_OPEN_READWRITE);
    unique_statement insert = Prepare(database.get(), "INSERT INTO MWDBLIST VALUES (?1)");
    // Bound directly and not through BindText, which would convert the bytes from ANSI.
    sqlite3_bind_text(insert.get(), 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    Check(database.get(), sqlite3_step(insert.get()), "adding a data path to " + directory);
}

// Throws when MWDBLIST exists already, since the table is created unconditionally. An empty
// optional becomes a NULL path, distinct from an empty text.
void MakeRoot(const std::string& directory, const std::vector<std::optional<std::string>>& dataPaths) {
    MakeDirectory(directory);
    unique_database database = Open(Joined(directory, "MWDBLIST.ADT"));
    Execute(database.get(), "CREATE TABLE MWDBLIST(\"Data Path\" CHAR(260))");
    std::vector<std::vector<Value>> rows;
    for (const auto& path : dataPaths) rows.push_back({path ? Value{*path} : Value{}});
    InsertEach(database.get(), "INSERT INTO MWDBLIST VALUES (?1)", rows);
}

// Works on one connection and in one transaction: if a step throws, nothing is committed and the
// dictionary is left without these tables. It also throws for a dictionary that already has them.
std::string MakeDatabase(const std::string& directory, const Database& spec) {
    MakeDirectory(directory);
    std::string dictionary = Joined(directory, "MWDDF.ADD");
    unique_database database = Open(dictionary);
    Execute(database.get(), "BEGIN");
    // The declared type decides how SQLite stores the versions: with INTEGER, a text "28" is
    // stored as the integer 28, while with a CHAR type the integer 28 is stored as text.
    Execute(database.get(), "CREATE TABLE MWOPT(\"Data Version Number\" " + spec.versionType + ")");
    std::vector<std::vector<Value>> versions;
    for (const Value& version : spec.versions) versions.push_back({version});
    InsertEach(database.get(), "INSERT INTO MWOPT VALUES (?1)", versions);
    // Without an index asked for, dd_tables isn't created at all.
    if (spec.optionsDefaultIndex) {
        Execute(database.get(), "CREATE INDEX MWOPT_DEFAULT ON MWOPT(" + *spec.optionsDefaultIndex + ")");
        Execute(database.get(), "CREATE TABLE dd_tables(name TEXT PRIMARY KEY COLLATE NOCASE, default_index TEXT)");
        Execute(database.get(), "INSERT INTO dd_tables VALUES ('MWOPT', 'MWOPT_DEFAULT')");
    }
    Execute(database.get(), "CREATE TABLE MWPRO(Code CHAR(10), Type CHAR(1), Bill_Patient LOGICAL)");
    std::vector<std::vector<Value>> procedures;
    // Flags are stored as 0 or 1, and empty optionals as NULL.
    for (const Procedure& procedure : spec.procedures)
        procedures.push_back({procedure.code, procedure.type ? Value{*procedure.type} : Value{},
                              procedure.billPatient ? Value{std::int64_t{*procedure.billPatient}} : Value{}});
    InsertEach(database.get(), "INSERT INTO MWPRO VALUES (?1, ?2, ?3)", procedures);
    // Created here and not left to AddUser, so that an empty user list still gives an empty
    // dd_users. When withUsersTable is false, the users listed are ignored.
    if (spec.withUsersTable) {
        Execute(database.get(),
                "CREATE TABLE dd_users(name TEXT PRIMARY KEY COLLATE NOCASE, salt BLOB NOT NULL, "
                "iterations INTEGER NOT NULL, hash BLOB NOT NULL)");
        for (const User& user : spec.users) AddUser(database.get(), user);
    }
    Execute(database.get(), "COMMIT");
    return dictionary;
}

void AddUser(const std::string& dictionary, const User& user) {
    unique_database database = Open(dictionary);
    AddUser(database.get(), user);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps "\n" from becoming CR LF. The flush below brings a failed write to light
    // here, where it can still throw.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!(file << bytes) || !file.flush()) throw std::runtime_error("can't write " + path);
}

// Runs without a transaction unless the script begins one: when a statement fails, those before it
// stay in effect.
void ExecuteScript(const std::string& path, const std::string& sql) {
    unique_database database = Open(path);
    Execute(database.get(), sql);
}

// Opens read-only, so a missing dictionary throws and reading can't change the file.
std::vector<Procedure> ReadProcedures(const std::string& dictionary) {
    unique_database database = Open(dictionary, SQLITE_OPEN_READONLY);
    unique_statement query = Prepare(database.get(), "SELECT Code, Type, Bill_Patient FROM MWPRO ORDER BY rowid");
    std::vector<Procedure> procedures;
    int result;
    while ((result = sqlite3_step(query.get())) == SQLITE_ROW) {
        Procedure& procedure = procedures.emplace_back();
        // A NULL code reads back as an empty text, unlike the type and the flag, which keep NULL
        // apart.
        procedure.code = OptionalText(query.get(), 0).value_or("");
        procedure.type = OptionalText(query.get(), 1);
        if (sqlite3_column_type(query.get(), 2) != SQLITE_NULL)
            procedure.billPatient = sqlite3_column_int64(query.get(), 2) != 0;
    }
    // The loop also ends on an error, so the last result is checked; otherwise a read cut short
    // would pass for the whole table.
    Check(database.get(), result, "reading MWPRO of " + dictionary);
    return procedures;
}

}  // namespace installation
