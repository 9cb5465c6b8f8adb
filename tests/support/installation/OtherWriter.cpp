/*
 * Holds a lock by opening a second SQLite connection and leaving the transaction that begin starts
 * open until destruction, when a rollback releases it.
 */
#include "OtherWriter.h"

#include <stdexcept>

#include "installation/Installation.h"

namespace installation {

OtherWriter::OtherWriter(const std::string& path, const std::string& begin) {
    // SQLite supplies a connection even when opening fails, so its error text can be read for
    // either failure.
    if (sqlite3_open(EngineFileName(path).c_str(), database_.put()) != SQLITE_OK ||
        sqlite3_exec(database_.get(), begin.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("another writer can't " + begin + " on " + path + ": " + sqlite3_errmsg(database_.get()));
}

OtherWriter::~OtherWriter() { sqlite3_exec(database_.get(), "ROLLBACK", nullptr, nullptr, nullptr); }

}  // namespace installation
