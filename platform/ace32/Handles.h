#pragma once
// What the interface's handles stand for. A connection owns the tables and statements
// opened on it, so that disconnecting closes them all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "ace32.h"

namespace ace32 {

// One value of a record as the engine stored it.
struct StoredValue {
    int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;  // text as UTF-8, or the raw bytes of a blob
};

struct Column {
    std::string name;  // ANSI
    ace_field_kind kind;
};

}  // namespace ace32

struct ace_table {
    ace_connection* connection;
    std::string name;                    // ANSI, as the caller gave it
    sqlite::unique_database ownDatabase;  // the file T.ADT of a directory connection
    sqlite3* database;                   // ownDatabase, or the dictionary's
    std::string selectText;              // UTF-8: every column in the table's order
    std::vector<ace32::Column> columns;
    std::vector<std::vector<ace32::StoredValue>> records;
    std::size_t current = 0;  // records.size() at end of data
};

struct ace_statement {
    ace_connection* connection;
    sqlite::unique_statement prepared;
};

struct ace_connection {
    bool isDictionary = false;
    std::string path;                 // absolute ANSI path of the directory or dictionary
    sqlite::unique_database database;  // the dictionary's; none for a directory
    std::vector<std::unique_ptr<ace_table>> tables;
    std::vector<std::unique_ptr<ace_statement>> statements;
};
