#ifndef ACE32_H
#define ACE32_H
/*
 * ACE32.DLL: the database client library. It runs the local engine (SQLite) in the
 * calling process; remote servers are not provided.
 *
 * Every function returns ACE_OK (0) or an error code; after an error,
 * AceGetLastErrorText gives the client's text for it (per thread) until the thread's
 * next error; calls that succeed leave it alone. Text in and out is 8-bit, in the
 * system's ANSI code page, and exact: a stored text, a column name or a path that the
 * code page can't hold is never given as a look-alike or with a default character, the
 * call fails with ACE_ERR_CODE_PAGE instead. Handles belong to the thread that made them.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef ACE32_BUILDING
#define ACE_API __declspec(dllexport)
#else
#define ACE_API __declspec(dllimport)
#endif

typedef uint32_t ace_result;

/* Error codes. */
#define ACE_OK                   0u
#define ACE_ERR_INVALID_ARGUMENT 1u  /* a null handle or pointer, or an index out of range */
#define ACE_ERR_SERVER_TYPE      2u  /* the allowed server types leave out the local server */
#define ACE_ERR_NOT_FOUND        3u  /* no such file, directory, dictionary or table */
#define ACE_ERR_NOT_A_DATABASE   4u  /* the file is no database of the kind required */
#define ACE_ERR_LOGIN_REFUSED    5u  /* user name or password refused by the dictionary */
#define ACE_ERR_LOCKED           6u  /* locked by another writer beyond the busy timeout */
#define ACE_ERR_SQL              7u  /* a statement that can't be prepared or executed */
#define ACE_ERR_TYPE             8u  /* a column type the client does not know, or a value of the wrong kind */
#define ACE_ERR_IO               9u  /* the engine's own failure: disk, memory, corruption */
#define ACE_ERR_BUFFER_TOO_SMALL 10u /* AceGetText: the buffer can't hold the text */
#define ACE_ERR_CODE_PAGE        11u /* text that the ANSI code page can't hold exactly, or stored bytes that are no UTF-8 */

/* Server types a connection may use: a bit set. */
#define ACE_SERVER_LOCAL    0x1u
#define ACE_SERVER_REMOTE   0x2u
#define ACE_SERVER_INTERNET 0x4u

/* Table types for AceOpenTable. Both open a free table T of a directory as the file T.ADT
 * and a table of a dictionary as the dictionary holds it; any other value is refused.
 *
 * The client takes no further table options, and none are needed: locking is the
 * engine's own (a writer locks the whole file while it writes, readers wait for it up to
 * the busy timeout), text is ANSI at this interface and UTF-8 in the files, and the only
 * access right checked is the login to a dictionary. */
#define ACE_TABLE_DEFAULT 0u
#define ACE_TABLE_ADT     1u

/* Kinds of column, from the column's declared type. */
typedef enum ace_field_kind {
    ACE_FIELD_CHARACTER = 1, /* CHAR(n), VARCHAR(n), CICHAR(n) */
    ACE_FIELD_INTEGER   = 2, /* INTEGER, SHORTINT, AUTOINC */
    ACE_FIELD_NUMERIC   = 3, /* DOUBLE, NUMERIC(p,s), CURRENCY */
    ACE_FIELD_LOGICAL   = 4, /* LOGICAL: 0, 1 or NULL */
    ACE_FIELD_DATETIME  = 5, /* DATE, TIME, TIMESTAMP */
    ACE_FIELD_MEMO      = 6, /* MEMO */
    ACE_FIELD_RAW       = 7  /* BLOB, BINARY, RAW */
} ace_field_kind;

typedef struct ace_connection ace_connection;
typedef struct ace_table ace_table;
typedef struct ace_statement ace_statement;

/* Sets how long, in milliseconds, an operation waits for another writer's lock before it
 * fails with ACE_ERR_LOCKED; applies to connections and tables opened afterwards, in the
 * whole process. The default is 3000. */
ACE_API ace_result AceSetBusyTimeout(uint32_t milliseconds);

/* Copies the calling thread's last error text into buffer (cut to size - 1 bytes and
 * NUL-terminated when size > 0); returns the text's full length. */
ACE_API uint32_t AceGetLastErrorText(char* buffer, uint32_t size);

/* The most bytes of a connect path that the client uses; the rest are ignored. */
#define ACE_MAX_PATH_LENGTH 254u

/* Connects by connect path, of which only the first ACE_MAX_PATH_LENGTH bytes are used. A
 * path whose used bytes end in ".ADD" (any case) opens that data dictionary and logs in
 * with user and password; any other path names a directory of free tables, and user and
 * password are unused. A relative path is resolved against the current directory; where the full path that
 * gives can't be held in the ANSI code page, the connection fails with ACE_ERR_CODE_PAGE. */
ACE_API ace_result AceConnect(const char* connect_path, const char* user, const char* password,
                              uint32_t server_types, ace_connection** connection);
/* Closes the connection and every table and statement still open on it; their handles
 * are invalid afterwards. A null connection is no error. */
ACE_API ace_result AceDisconnect(ace_connection* connection);
/* Sets *is_dictionary to 1 for a data-dictionary connection, else 0. */
ACE_API ace_result AceIsDictionaryConnection(ace_connection* connection, int* is_dictionary);

/* Opens a table by name (without regard to case) on the first record of its order:
 * natural (rowid) order, or on a dictionary the order of the table's default index where
 * the dictionary names one. A free table T of a directory connection is the file T.ADT in
 * that directory. The records are read when the table opens and at each AceGotoFirst;
 * no lock is held in between. A column of a declared type the client does not know makes
 * the open fail, naming the column, and so does a column whose name the ANSI code page
 * can't hold (ACE_ERR_CODE_PAGE). */
ACE_API ace_result AceOpenTable(ace_connection* connection, const char* table_name,
                                uint32_t table_type, ace_table** table);
/* Closes the table; a null table is no error. */
ACE_API ace_result AceCloseTable(ace_table* table);
/* Reads the records afresh and moves to the first; at end of data at once when the table
 * has none. */
ACE_API ace_result AceGotoFirst(ace_table* table);
/* Moves to the next record; past the last one, sets end of data. */
ACE_API ace_result AceGotoNext(ace_table* table);
/* Sets *at_end to 1 when there is no current record, else 0. */
ACE_API ace_result AceAtEnd(ace_table* table, int* at_end);

/* Column description: count, then name (NUL-terminated, cut to name_size) and kind by
 * 0-based index. */
ACE_API ace_result AceGetFieldCount(ace_table* table, uint32_t* count);
ACE_API ace_result AceGetFieldInfo(ace_table* table, uint32_t index, char* name,
                                   uint32_t name_size, ace_field_kind* kind);

/* Values of the current record by column index. Without a current record every value is
 * null. *is_null is 1 for a null value. */
ACE_API ace_result AceIsNull(ace_table* table, uint32_t index, int* is_null);
/* The value as text, trailing blanks kept; *length receives its length. Fails with
 * ACE_ERR_BUFFER_TOO_SMALL (with *length set) when size <= length. Null gives "", a
 * logical value "True" or "False", a number its shortest exact decimal form, raw bytes
 * themselves. A stored text that the ANSI code page can't hold, or whose bytes are no
 * UTF-8, fails with ACE_ERR_CODE_PAGE, naming the column. */
ACE_API ace_result AceGetText(ace_table* table, uint32_t index, char* buffer, uint32_t size,
                              uint32_t* length);
/* The value of an integer or logical column (logical: 0 or 1); null gives 0. */
ACE_API ace_result AceGetInteger(ace_table* table, uint32_t index, int64_t* value);
/* The value of a numeric or integer column; null gives 0. */
ACE_API ace_result AceGetDouble(ace_table* table, uint32_t index, double* value);

/* Counts the parameters of a statement text (":name" and "?", outside quotes, square
 * brackets and comments). Needs no connection; a null text is the only error. */
ACE_API ace_result AceScanParameters(const char* statement_text, uint32_t* count);
/* Prepares one statement in the server's dialect on a data-dictionary connection (a
 * directory connection refuses statements). Position(x in y) becomes the engine's
 * instr(y, x); square-bracketed names, True, False and "is null" the engine takes as they
 * are. A text holding more than one statement is refused. */
ACE_API ace_result AcePrepare(ace_connection* connection, const char* statement_text,
                              ace_statement** statement);
/* Executes the prepared statement once, atomically; a cursor it returns is closed.
 * *rows_changed (may be null) receives the number of rows changed. */
ACE_API ace_result AceExecute(ace_statement* statement, uint64_t* rows_changed);
/* Discards the prepared statement; a null statement is no error. */
ACE_API ace_result AceCloseStatement(ace_statement* statement);

#ifdef __cplusplus
}
#endif
#endif
