#include "Engine.h"

#include <windows.h>

#include <atomic>

#include "AnsiText.h"
#include "ClientError.h"

namespace ace32 {
namespace {

std::atomic<std::uint32_t> busyTimeout{3000};

std::string EngineMessage(sqlite3* database, int result) {
    const char* message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(result);
    return platform::ShownInAnsi(message != nullptr ? message : sqlite3_errstr(result));
}

}  // namespace

std::uint32_t BusyTimeoutMilliseconds() noexcept { return busyTimeout.load(); }

void SetBusyTimeoutMilliseconds(std::uint32_t milliseconds) noexcept { busyTimeout.store(milliseconds); }

sqlite::unique_database OpenDatabaseFile(const std::string& ansiPath, const std::string& what) {
    // A file marked read-only is opened for reading alone, also where the file system would
    // let this user write it (an administrator's process under some hosts): a write to it
    // then fails as the engine's "readonly database" instead of going through.
    DWORD attributes = GetFileAttributesA(ansiPath.c_str());
    int access = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) ? SQLITE_OPEN_READONLY
                                                                                                 : SQLITE_OPEN_READWRITE;
    sqlite::unique_database database;
    int result = sqlite3_open_v2(platform::AnsiToUtf8(ansiPath).c_str(), database.put(),
                                 access | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    CheckEngine(database.get(), result, what);
    sqlite3_busy_timeout(database.get(), static_cast<int>(BusyTimeoutMilliseconds()));
    return database;
}

void CheckEngine(sqlite3* database, int result, const std::string& what) {
    if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) return;
    std::string detail = EngineMessage(database, result);
    switch (result & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw ClientError(ACE_ERR_LOCKED, what + ": locked by another user; gave up after " +
                                                  std::to_string(BusyTimeoutMilliseconds()) + " ms");
        case SQLITE_NOTADB:
            throw ClientError(ACE_ERR_NOT_A_DATABASE, what + " is not a database");
        case SQLITE_CANTOPEN:
            throw ClientError(ACE_ERR_NOT_FOUND, what + " can't be opened: " + detail);
        case SQLITE_ERROR:
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
        case SQLITE_PERM:
            throw ClientError(ACE_ERR_SQL, what + " failed: " + detail);
        default:
            throw ClientError(ACE_ERR_IO, what + " failed in the engine: " + detail);
    }
}

sqlite::unique_statement PrepareStatement(sqlite3* database, const std::string& utf8Text, const std::string& what) {
    sqlite::unique_statement statement;
    const char* tail = nullptr;
    CheckEngine(database,
                sqlite3_prepare_v2(database, utf8Text.c_str(), static_cast<int>(utf8Text.size()), statement.put(),
                                   &tail),
                what);
    // One statement at a time, so that each is atomic on its own: what follows the first
    // must prepare to nothing.
    sqlite::unique_statement rest;
    auto restSize = static_cast<int>(utf8Text.c_str() + utf8Text.size() - tail);
    CheckEngine(database, sqlite3_prepare_v2(database, tail, restSize, rest.put(), nullptr), what);
    if (rest) throw ClientError(ACE_ERR_SQL, what + " holds more than one statement");
    return statement;
}

int Step(sqlite3_stmt* statement, const std::string& what) {
    int result = sqlite3_step(statement);
    CheckEngine(sqlite3_db_handle(statement), result, what);
    return result;
}

void InReadTransaction(sqlite3* database, const std::string& what, const std::function<void()>& body) {
    CheckEngine(database, sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr), what);
    // Ending a transaction that only read can't lose anything: it is rolled back on every
    // way out where it was not committed, also where the engine refuses to commit.
    platform::scope_exit rollBack([database] { sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr); });
    // Reading the schema version takes the file's shared lock before any statement is
    // prepared, so that a connection's first prepare reads the schema inside this
    // transaction instead of under a lock of its own: every taking of the lock makes the
    // engine look for a hot journal and a write-ahead log beside the file.
    CheckEngine(database, sqlite3_exec(database, "PRAGMA schema_version", nullptr, nullptr, nullptr), what);
    body();
    if (sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) rollBack.release();
}

std::string SqlIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace ace32
