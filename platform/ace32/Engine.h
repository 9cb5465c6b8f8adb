#pragma once
// The engine's files and statements, and the one place where its result codes become
// client errors.

#include <cstdint>
#include <functional>
#include <string>

#include "SqliteHandles.h"
#include "ace32.h"

namespace ace32 {

// How long an operation waits for another writer's lock before it fails.
std::uint32_t BusyTimeoutMilliseconds() noexcept;
void SetBusyTimeoutMilliseconds(std::uint32_t milliseconds) noexcept;

// Opens the existing SQLite file at an absolute ANSI path for reading and writing, with
// the busy timeout set; what names the file in error texts.
sqlite::unique_database OpenDatabaseFile(const std::string& ansiPath, const std::string& what);

// Throws the client error for an engine result other than SQLITE_OK, SQLITE_ROW and
// SQLITE_DONE; what says what failed ("the table 'MWPRO'") and leads the text.
void CheckEngine(sqlite3* database, int result, const std::string& what);

// Prepares the one statement of UTF-8 text; null when the text holds none. A second
// statement after it (anything but blanks, semicolons and comments) is refused with
// ACE_ERR_SQL, "WHAT holds more than one statement"; otherwise throws as CheckEngine does.
sqlite::unique_statement PrepareStatement(sqlite3* database, const std::string& utf8Text, const std::string& what);

// Steps the statement once and returns SQLITE_ROW or SQLITE_DONE; throws otherwise.
int Step(sqlite3_stmt* statement, const std::string& what);

// Runs body, which only reads, in one read transaction, so that its statements take the
// file's shared lock once instead of each its own; the lock is released before this
// returns, also when body throws. what names the file in errors.
void InReadTransaction(sqlite3* database, const std::string& what, const std::function<void()>& body);

// A name quoted as an SQL identifier: "name" with inner quotes doubled.
std::string SqlIdentifier(const std::string& name);

}  // namespace ace32
