#pragma once
// Another writer of a database file: a direct engine connection that holds a lock on the
// file while it lives, as another program at work on the same data would.

#include <string>

#include "SqliteHandles.h"

namespace installation {

class OtherWriter {
public:
    // Opens the file at path and runs begin there ("BEGIN IMMEDIATE" holds the write lock,
    // "BEGIN EXCLUSIVE" shuts out readers too); throws std::runtime_error with the engine's
    // message when either fails.
    OtherWriter(const std::string& path, const std::string& begin);
    // Ends the transaction, having written nothing, and so lets go of the lock.
    ~OtherWriter();
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

private:
    sqlite::unique_database database_;
};

}  // namespace installation
