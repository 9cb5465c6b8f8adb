// Tables: opened by name, read in their order, one current record at a time.

#include <windows.h>

#include <charconv>
#include <cstring>
#include <optional>

#include "AnsiText.h"
#include "ClientError.h"
#include "ColumnKind.h"
#include "Handles.h"

using namespace ace32;
using platform::IsUtf8;
using platform::ShownInAnsi;
using platform::Utf8ToAnsi;

namespace {

// The dictionary's own tables, which are not tables of the dictionary.
bool IsDictionaryOwnTable(const std::string& name) {
    // Case is ignored because StoredTableName ignores it too; otherwise DD_Users would pass here
    // and then be found.
    return lstrcmpiA(name.c_str(), "dd_users") == 0 || lstrcmpiA(name.c_str(), "dd_tables") == 0;
}

std::string TableWhat(const std::string& name) { return "the table " + Quoted(name); }

std::string TextColumn(sqlite3_stmt* statement, int column) {
    // The text is fetched before its byte count, since the fetch may convert the value and change
    // its size. The result is a copy, as SQLite's pointer lasts only until the next step; a null
    // becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : "";
}

void BindText(sqlite3_stmt* statement, int parameter, const std::string& utf8) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before the
    // statement is stepped.
    sqlite3_bind_text(statement, parameter, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The table's name as the engine stores it (the name is looked up without regard to
// case), or nothing when the database has no such table.
std::optional<std::string> StoredTableName(sqlite3* database, const std::string& utf8Name, const std::string& what) {
    // Looks for tables only, so a view or an index of that name is not found. NOCASE folds the
    // ASCII letters only.
    sqlite::unique_statement query =
        PrepareStatement(database, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", what);
    BindText(query.get(), 1, utf8Name);
    if (Step(query.get(), what) != SQLITE_ROW) return std::nullopt;
    return TextColumn(query.get(), 0);
}

bool HasTable(sqlite3* database, const char* name, const std::string& what) {
    return StoredTableName(database, name, what).has_value();
}

// Gives the columns in the order of the table's definition. That position is the index the caller
// uses later, both for the columns and for the values of a record. storedName is used for the
// lookup; tableName, as the caller wrote it, appears in the messages.
std::vector<Column> ReadColumns(sqlite3* database, const std::string& storedName, const std::string& tableName) {
    std::string what = TableWhat(tableName);
    sqlite::unique_statement query =
        PrepareStatement(database, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid", what);
    BindText(query.get(), 1, storedName);
    std::vector<Column> columns;
    while (Step(query.get(), what) == SQLITE_ROW) {
        // A name the code page can't hold would be a look-alike of itself, which a lookup by
        // name might take for another column, or for none.
        std::string storedColumnName = TextColumn(query.get(), 0);
        std::optional<std::string> ansiName = Utf8ToAnsi(storedColumnName);
        if (!ansiName)
            throw ClientError(ACE_ERR_CODE_PAGE, "the name of the column " + Quoted(ShownInAnsi(storedColumnName)) +
                                                     " of " + what + platform::NotInCodePage());
        std::string name = std::move(*ansiName);
        std::string declaredType = ShownInAnsi(TextColumn(query.get(), 1));
        std::optional<ace_field_kind> kind = KindOfDeclaredType(declaredType);
        // One column of an unknown type makes the whole table fail to open, even if the caller
        // would never read that column.
        if (!kind)
            throw ClientError(ACE_ERR_TYPE, "the column " + Quoted(name) + " of " + what + " has the type " +
                                                Quoted(declaredType) + ", which the client does not know");
        columns.push_back({std::move(name), *kind});
    }
    return columns;
}

// The ORDER BY terms of the table's default index where the dictionary names one,
// else of its natural (rowid) order.
std::string OrderTerms(sqlite3* dictionary, const std::string& storedName, const std::string& tableName) {
    std::string what = TableWhat(tableName);
    // Tables in a directory come with a null dictionary. They and dictionaries without dd_tables
    // use the natural order, as do tables without an entry and entries whose index is null or
    // empty.
    if (dictionary == nullptr || !HasTable(dictionary, "dd_tables", what)) return "rowid";
    sqlite::unique_statement lookup =
        PrepareStatement(dictionary, "SELECT default_index FROM dd_tables WHERE name = ?1 COLLATE NOCASE", what);
    BindText(lookup.get(), 1, storedName);
    if (Step(lookup.get(), what) != SQLITE_ROW || sqlite3_column_type(lookup.get(), 0) == SQLITE_NULL) return "rowid";
    std::string index = TextColumn(lookup.get(), 0);
    if (index.empty()) return "rowid";

    sqlite::unique_statement keys = PrepareStatement(
        dictionary,
        "SELECT x.name, x.desc, x.coll FROM sqlite_master AS m, pragma_index_xinfo(m.name) AS x "
        "WHERE m.type = 'index' AND m.name = ?1 COLLATE NOCASE AND m.tbl_name = ?2 COLLATE NOCASE AND x.key = 1 "
        "ORDER BY x.seqno",
        what);
    BindText(keys.get(), 1, index);
    BindText(keys.get(), 2, storedName);
    std::string terms;
    while (Step(keys.get(), what) == SQLITE_ROW) {
        // SQLite gives no column name for an index key that is an expression, so there is nothing
        // to put into the ORDER BY.
        if (sqlite3_column_type(keys.get(), 0) == SQLITE_NULL)
            throw ClientError(ACE_ERR_SQL, "the default index " + Quoted(ShownInAnsi(index)) + " of " + what +
                                               " orders by an expression, which the client does not support");
        // The collation is written out because ORDER BY would otherwise take the column's, which
        // may differ from the index's. A descending key "code" with collation BINARY adds the term
        // code COLLATE BINARY DESC, with a comma behind it.
        terms += SqlIdentifier(TextColumn(keys.get(), 0)) + " COLLATE " + SqlIdentifier(TextColumn(keys.get(), 2)) +
                 (sqlite3_column_int(keys.get(), 1) ? " DESC, " : " ASC, ");
    }
    // An index has at least one key column, so no terms means that the query found no such index
    // on the table.
    if (terms.empty())
        throw ClientError(ACE_ERR_NOT_FOUND,
                          "the default index " + Quoted(ShownInAnsi(index)) + " of " + what + " does not exist");
    // The rowid settles ties, so records with equal keys come in the same order on each read. It
    // also completes the list after the last comma.
    return terms + "rowid";
}

// Runs the table's select text and keeps the whole result in memory. OpenTable calls it once the
// text is set, AceGotoFirst to read again; in between, the client moves through the copy.
void ReadRecords(ace_table& table) {
    std::string what = TableWhat(table.name);
    sqlite::unique_statement query = PrepareStatement(table.database, table.selectText, what);
    // Collected apart and moved into the table at the end, so an error halfway leaves the old
    // records and the position as they were.
    std::vector<std::vector<StoredValue>> records;
    int columnCount = sqlite3_column_count(query.get());
    while (Step(query.get(), what) == SQLITE_ROW) {
        std::vector<StoredValue>& record = records.emplace_back(static_cast<size_t>(columnCount));
        for (int i = 0; i < columnCount; ++i) {
            StoredValue& value = record[static_cast<size_t>(i)];
            // SQLite stores a type with each value, not just with each column, so it is kept per
            // value. It is asked for before the value is fetched, because a conversion would make
            // the answer undefined.
            value.type = sqlite3_column_type(query.get(), i);
            switch (value.type) {
                case SQLITE_INTEGER: value.integer = sqlite3_column_int64(query.get(), i); break;
                case SQLITE_FLOAT: value.real = sqlite3_column_double(query.get(), i); break;
                // The text stays in UTF-8 here. Conversion waits until ValueText is asked for it,
                // so a text the code page can't hold does not stop the other values from being
                // read.
                case SQLITE_TEXT: value.bytes = TextColumn(query.get(), i); break;
                case SQLITE_BLOB: {
                    // SQLite returns a null pointer for an empty blob, hence the stand-by "" with
                    // length 0.
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query.get(), i));
                    value.bytes.assign(bytes != nullptr ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(query.get(), i)));
                    break;
                }
                default: break;
            }
        }
    }
    table.records = std::move(records);
    // This is the first record, or already the end when there are none.
    table.current = 0;
}

// In a dictionary the table uses the connection's database and does not own it. In a directory
// each table is a database file of its own, which the table opens and owns. From there on both
// kinds go the same way: find the stored name, read the columns, build the select text, read the
// records.
std::unique_ptr<ace_table> OpenTable(ace_connection& connection, const std::string& name) {
    auto table = std::make_unique<ace_table>();
    table->connection = &connection;
    table->name = name;
    std::string what = TableWhat(name);
    std::string utf8Name = platform::AnsiToUtf8(name);
    if (connection.isDictionary) {
        table->database = connection.database.get();
    } else {
        std::string file = connection.path;
        // A separator is added only where the path has none at its end; an empty path stays empty,
        // which leaves a relative file name.
        if (!file.empty() && file.back() != '\\' && file.back() != '/') file += '\\';
        file += name + ".ADT";
        // Looked up first so that a missing file is reported as a table that does not exist, not
        // as a failure to open. A folder with the file's name counts as missing too.
        DWORD attributes = GetFileAttributesA(file.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            throw ClientError(ACE_ERR_NOT_FOUND, what + " does not exist: there is no file " + Quoted(file));
        table->ownDatabase = OpenDatabaseFile(file, what + " in " + Quoted(file));
        table->database = table->ownDatabase.get();
    }
    // The file's first read, where a damaged or locked file shows, names the file.
    const std::string whereWhat = what + " in " + Quoted(connection.path);
    // The lookup, the columns, the order and the records are read inside one call. Split up, the
    // columns and the select text could come from different states of the database.
    InReadTransaction(table->database, whereWhat, [&] {
        std::optional<std::string> storedName;
        // The dictionary's own tables are reported as not existing. The rule is for dictionaries
        // only; a file of that name in a directory opens like any other.
        if (!(connection.isDictionary && IsDictionaryOwnTable(name)))
            storedName = StoredTableName(table->database, utf8Name, whereWhat);
        if (!storedName)
            throw ClientError(ACE_ERR_NOT_FOUND, what + " does not exist in " + Quoted(connection.path));

        table->columns = ReadColumns(table->database, *storedName, name);
        std::string select = "SELECT ";
        // The columns are named one by one in the order of table->columns, so that value i of a
        // record belongs to column i. The names were converted to ANSI for the caller and go back
        // to UTF-8 for the engine.
        for (size_t i = 0; i < table->columns.size(); ++i)
            select += (i > 0 ? ", " : "") + SqlIdentifier(platform::AnsiToUtf8(table->columns[i].name));
        select += " FROM " + SqlIdentifier(*storedName) + " ORDER BY " +
                  OrderTerms(connection.isDictionary ? table->database : nullptr, *storedName, name);
        // Has to be set before ReadRecords, which prepares it; it is kept for each later return to
        // the first record.
        table->selectText = std::move(select);
        ReadRecords(*table);
    });
    return table;
}

// Past the last record this gives a default value instead of failing, so the getters can be called
// at the end or on an empty table. The index is not checked here: CheckField must have run. The
// reference is good only until the records are read again.
const StoredValue& CurrentValue(const ace_table& table, uint32_t index) {
    static const StoredValue null;
    return table.current < table.records.size() ? table.records[table.current][index] : null;
}

// Must run before the index is used on columns or on a record. With 3 columns, 0 to 2 pass and 3
// throws.
void CheckField(const ace_table* table, uint32_t index, const void* result) {
    if (table == nullptr || result == nullptr)
        throw ClientError(ACE_ERR_INVALID_ARGUMENT, "a table and a place for the result are needed");
    if (index >= table->columns.size())
        throw ClientError(ACE_ERR_INVALID_ARGUMENT, TableWhat(table->name) + " has no column " + std::to_string(index));
}

// The stored text in the ANSI code page, exactly; fails naming the column where the code
// page can't hold it.
std::string AnsiValueText(const ace_table& table, const Column& column, const std::string& utf8) {
    if (std::optional<std::string> ansi = Utf8ToAnsi(utf8)) return *ansi;
    // The message tells two cases apart: bytes that are not UTF-8 at all, and proper text with
    // characters that the code page lacks.
    throw ClientError(ACE_ERR_CODE_PAGE, "the text of the column " + Quoted(column.name) + " of " +
                                             TableWhat(table.name) + (IsUtf8(utf8) ? "" : " is no UTF-8 and") +
                                             platform::NotInCodePage() + ": " + Quoted(ShownInAnsi(utf8)));
}

std::string ValueText(const ace_table& table, const Column& column, const StoredValue& value) {
    switch (value.type) {
        case SQLITE_INTEGER:
            // For a logical column 0 is False and any other number True; in other columns the
            // digits are given.
            if (column.kind == ACE_FIELD_LOGICAL) return value.integer != 0 ? "True" : "False";
            return std::to_string(value.integer);
        case SQLITE_FLOAT: {
            char digits[32];
            // to_chars writes the shortest digits that read back as the same value, 0.1 as "0.1",
            // with a point whatever the locale. The longest such text of a double has 24
            // characters, so 32 are enough.
            auto [end, error] = std::to_chars(digits, digits + sizeof digits, value.real);
            return std::string(digits, error == std::errc{} ? end : digits);
        }
        case SQLITE_TEXT: return AnsiValueText(table, column, value.bytes);
        // The bytes go out unconverted and may contain zeros, so the caller has to go by the
        // length, not by the terminator.
        case SQLITE_BLOB: return value.bytes;
        default: return {};
    }
}

[[noreturn]] void WrongKind(const ace_table& table, uint32_t index, const char* wanted) {
    throw ClientError(ACE_ERR_TYPE, "the column " + Quoted(table.columns[index].name) + " of " +
                                        TableWhat(table.name) + " does not hold " + wanted);
}

}  // namespace

extern "C" {

ACE_API ace_result AceOpenTable(ace_connection* connection, const char* table_name, uint32_t table_type,
                                ace_table** table) {
    return Guarded([&] {
        if (connection == nullptr || table_name == nullptr || table == nullptr)
            throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceOpenTable needs a connection, a name and a place for the table");
        *table = nullptr;
        // Both accepted types open the table in the same way; the kind of connection decides where
        // it is looked for.
        if (table_type != ACE_TABLE_DEFAULT && table_type != ACE_TABLE_ADT)
            throw ClientError(ACE_ERR_INVALID_ARGUMENT, "unknown table type " + std::to_string(table_type) + " for " +
                                                            TableWhat(table_name));
        // As with statements, the connection keeps the table and the caller borrows it until
        // AceCloseTable. If opening throws, the caller's pointer stays null.
        std::unique_ptr<ace_table> opened = OpenTable(*connection, table_name);
        *table = opened.get();
        connection->tables.push_back(std::move(opened));
    });
}

ACE_API ace_result AceCloseTable(ace_table* table) {
    return Guarded([&] {
        if (table == nullptr) return;
        // The list is taken from the table before the erase destroys the table, and with it a
        // database file that it owns. A null table is accepted and changes nothing.
        auto& tables = table->connection->tables;
        std::erase_if(tables, [&](const std::unique_ptr<ace_table>& owned) { return owned.get() == table; });
    });
}

ACE_API ace_result AceGotoFirst(ace_table* table) {
    return Guarded([&] {
        if (table == nullptr) throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceGotoFirst needs a table");
        // Reads the database again, so changes made since the last read appear. The columns and
        // the select text stay those from the opening.
        ReadRecords(*table);
    });
}

ACE_API ace_result AceGotoNext(ace_table* table) {
    return Guarded([&] {
        if (table == nullptr) throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceGotoNext needs a table");
        // Stops one past the last record, which is the end position; further calls there succeed
        // and change nothing.
        if (table->current < table->records.size()) ++table->current;
    });
}

// An empty table is at its end from the start, so a loop asks this before it reads the first
// record.
ACE_API ace_result AceAtEnd(ace_table* table, int* at_end) {
    return Guarded([&] {
        if (table == nullptr || at_end == nullptr)
            throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceAtEnd needs a table and a result");
        *at_end = table->current >= table->records.size() ? 1 : 0;
    });
}

ACE_API ace_result AceGetFieldCount(ace_table* table, uint32_t* count) {
    return Guarded([&] {
        if (table == nullptr || count == nullptr)
            throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceGetFieldCount needs a table and a result");
        *count = static_cast<uint32_t>(table->columns.size());
    });
}

ACE_API ace_result AceGetFieldInfo(ace_table* table, uint32_t index, char* name, uint32_t name_size,
                                   ace_field_kind* kind) {
    return Guarded([&] {
        // The kind is required while the name is optional: with a null name or size 0 only the
        // kind is returned.
        CheckField(table, index, kind);
        const Column& column = table->columns[index];
        if (name != nullptr && name_size > 0) {
            // A name that does not fit is cut without an error and still terminated: with size 5,
            // "Position" becomes "Posi", while "code" fits whole.
            size_t copied = column.name.size() < name_size ? column.name.size() : name_size - 1;
            std::memcpy(name, column.name.data(), copied);
            name[copied] = '\0';
        }
        *kind = column.kind;
    });
}

ACE_API ace_result AceIsNull(ace_table* table, uint32_t index, int* is_null) {
    return Guarded([&] {
        CheckField(table, index, is_null);
        *is_null = CurrentValue(*table, index).type == SQLITE_NULL ? 1 : 0;
    });
}

ACE_API ace_result AceGetText(ace_table* table, uint32_t index, char* buffer, uint32_t size, uint32_t* length) {
    return Guarded([&] {
        // The length is required, the buffer is not; see the size check below.
        CheckField(table, index, length);
        std::string text = ValueText(*table, table->columns[index], CurrentValue(*table, index));
        *length = static_cast<uint32_t>(text.size());
        // The length was stored before this can throw, so a caller may pass a null buffer to learn
        // it and then come back with one byte more. A text of 3 characters needs size 4; nothing
        // is cut short.
        if (buffer == nullptr || size <= text.size())
            throw ClientError(ACE_ERR_BUFFER_TOO_SMALL, "the value of column " + Quoted(table->columns[index].name) +
                                                            " of " + TableWhat(table->name) + " needs " +
                                                            std::to_string(text.size() + 1) + " bytes");
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    });
}

// Two checks are needed: the column must be of a kind that holds integers, and the value in this
// record must be one, as SQLite lets a column hold other types.
ACE_API ace_result AceGetInteger(ace_table* table, uint32_t index, int64_t* value) {
    return Guarded([&] {
        CheckField(table, index, value);
        ace_field_kind kind = table->columns[index].kind;
        if (kind != ACE_FIELD_INTEGER && kind != ACE_FIELD_LOGICAL) WrongKind(*table, index, "integers");
        const StoredValue& stored = CurrentValue(*table, index);
        // A null gives 0, just like a stored 0; AceIsNull tells them apart. For logical columns
        // other values than 0 become 1, so a stored 5 gives 1.
        if (stored.type == SQLITE_NULL) {
            *value = 0;
        } else if (stored.type == SQLITE_INTEGER) {
            *value = kind == ACE_FIELD_LOGICAL ? (stored.integer != 0) : stored.integer;
        } else {
            WrongKind(*table, index, "an integer in this record");
        }
    });
}

ACE_API ace_result AceGetDouble(ace_table* table, uint32_t index, double* value) {
    return Guarded([&] {
        CheckField(table, index, value);
        ace_field_kind kind = table->columns[index].kind;
        // Integer columns are accepted as well, logical ones are not.
        if (kind != ACE_FIELD_NUMERIC && kind != ACE_FIELD_INTEGER) WrongKind(*table, index, "numbers");
        const StoredValue& stored = CurrentValue(*table, index);
        // Integers are usual even in a numeric column, as SQLite's numeric affinity stores 12.0 as
        // 12. Above 2^53 the conversion may round. Text and blobs end in the error, and null gives
        // 0.
        switch (stored.type) {
            case SQLITE_NULL: *value = 0; break;
            case SQLITE_INTEGER: *value = static_cast<double>(stored.integer); break;
            case SQLITE_FLOAT: *value = stored.real; break;
            default: WrongKind(*table, index, "a number in this record");
        }
    });
}

}  // extern "C"
