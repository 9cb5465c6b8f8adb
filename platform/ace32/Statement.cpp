// Statements in the server's dialect, prepared and executed on a data dictionary.

#include "AnsiText.h"
#include "ClientError.h"
#include "Handles.h"
#include "SqlText.h"

using namespace ace32;

namespace {

const std::string statementWhat = "the statement";

std::unique_ptr<ace_statement> Prepare(ace_connection& connection, const char* text) {
    // Checked before the text is looked at, so on a directory of free tables even a faulty text
    // gets this message.
    if (!connection.isDictionary)
        throw ClientError(ACE_ERR_SQL, "statements run on a data-dictionary connection only; " +
                                           Quoted(connection.path) + " is a directory of free tables");
    auto statement = std::make_unique<ace_statement>();
    statement->connection = &connection;
    // The dialect is translated on the ANSI bytes, and only the result is converted to UTF-8 for
    // the engine.
    statement->prepared =
        PrepareStatement(connection.database.get(), platform::AnsiToUtf8(TranslateDialect(text)), statementWhat);
    // A text of nothing but white space yields no prepared statement and no engine error, so it
    // has to be caught here.
    if (!statement->prepared) throw ClientError(ACE_ERR_SQL, statementWhat + " is empty");
    return statement;
}

}  // namespace

extern "C" {

ACE_API ace_result AceScanParameters(const char* statement_text, uint32_t* count) {
    return Guarded([&] {
        if (statement_text == nullptr || count == nullptr)
            throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceScanParameters needs a statement text and a result");
        *count = CountParameters(statement_text);
    });
}

ACE_API ace_result AcePrepare(ace_connection* connection, const char* statement_text, ace_statement** statement) {
    return Guarded([&] {
        if (connection == nullptr || statement_text == nullptr || statement == nullptr)
            throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AcePrepare needs a connection, a text and a place for the statement");
        *statement = nullptr;
        // The connection owns the statement; the caller gets a borrowed pointer that is good until
        // AceCloseStatement. When Prepare throws, the caller's pointer stays null.
        std::unique_ptr<ace_statement> prepared = Prepare(*connection, statement_text);
        *statement = prepared.get();
        connection->statements.push_back(std::move(prepared));
    });
}

ACE_API ace_result AceExecute(ace_statement* statement, uint64_t* rows_changed) {
    return Guarded([&] {
        if (statement == nullptr) throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceExecute needs a statement");
        sqlite3_stmt* prepared = statement->prepared.get();
        sqlite3_reset(prepared);
        // Rows that the statement returns are read and dropped: the cursor is closed, also
        // on an error.
        platform::scope_exit closeCursor([prepared] { sqlite3_reset(prepared); });
        while (Step(prepared, statementWhat) == SQLITE_ROW) {
        }
        // sqlite3_changes64 keeps the count of the connection's last INSERT, UPDATE or DELETE. A
        // SELECT leaves it alone, so without the read-only test it would report the rows of an
        // earlier statement.
        if (rows_changed != nullptr)
            *rows_changed = sqlite3_stmt_readonly(prepared) ? 0 : static_cast<uint64_t>(sqlite3_changes64(sqlite3_db_handle(prepared)));
    });
}

ACE_API ace_result AceCloseStatement(ace_statement* statement) {
    return Guarded([&] {
        if (statement == nullptr) return;
        // The list is fetched before the erase, which destroys the statement that leads to it. The
        // caller's pointer dangles afterwards.
        auto& statements = statement->connection->statements;
        std::erase_if(statements, [&](const std::unique_ptr<ace_statement>& owned) { return owned.get() == statement; });
    });
}

}  // extern "C"
