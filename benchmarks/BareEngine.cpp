/*
 * Opens each dictionary through SQLite, runs one statement in it and lets the handle close it
 * before the next is opened, so opening and closing count in the time taken.
 */
#include "BareEngine.h"

#include <sqlite3.h>

#include <stdexcept>

#include "SqliteHandles.h"
#include "installation/Installation.h"

namespace benchmark {
namespace {

void Check(sqlite3* database, int result, const std::string& what) {
    // With no connection to ask, the text comes from the result code alone.
    if (result != SQLITE_OK)
        throw std::runtime_error(what + ": " + (database ? sqlite3_errmsg(database) : sqlite3_errstr(result)));
}

}  // namespace

void RunBareEngine(const std::vector<std::string>& dictionaries, const std::string& statement) {
    for (const std::string& dictionary : dictionaries) {
        sqlite::unique_database database;
        Check(database.get(),
              sqlite3_open_v2(installation::EngineFileName(dictionary).c_str(), database.put(), SQLITE_OPEN_READWRITE,
                              nullptr),
              "opening " + dictionary);
        Check(database.get(), sqlite3_exec(database.get(), statement.c_str(), nullptr, nullptr, nullptr),
              "updating " + dictionary);
    }
}

Measurement MeasureBareEngine(const std::vector<std::string>& dictionaries) {
    double start = Now();
    RunBareEngine(dictionaries);
    // The argument is worked out first, so the clock stops before the memory counters are read.
    return MeasuredNow(Now() - start);
}

}  // namespace benchmark
