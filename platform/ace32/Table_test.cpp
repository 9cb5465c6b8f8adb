/*
 * Checks how tables open, move and give their values through the client's C interface, against
 * real database files built for each test. Tests on the fixture hand an SQL script to
 * Dictionary(), which makes the dictionary file, runs the script on it and only then connects; the
 * test then opens tables on that connection and compares records, result codes and error texts.
 * The last test does without the fixture and connects to a folder of separate table files instead.
 * Error texts belong to the thread and stay until its next error, so each is read right after the
 * call that should have failed.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "client/AceTestSupport.h"
#include "installation/Installation.h"
#include "installation/TempFolder.h"

using namespace ace32_test;
using installation::TempFolder;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using installation::Value;

class DictionaryTable : public ::testing::Test {
protected:
    // Makes the dictionary, runs the script on it and connects.
    ace_connection* Dictionary(const std::string& script = {}, installation::Database database = {}) {
        std::string dictionary = installation::MakeDatabase(folder_.Path(), database);
        // The script runs before the client connects, so tables, indexes and dd_tables rows are
        // all in place when the connection opens the file.
        if (!script.empty()) installation::ExecuteScript(dictionary, script);
        connection_ = Connect(dictionary);
        // The fixture keeps ownership: the pointer is good until the fixture is destroyed or
        // Dictionary() is called again, and the caller must not disconnect it.
        return connection_.get();
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its file. Keep the folder declared first. Tables a test holds as locals go earlier still,
    // which matters because disconnecting invalidates their handles.
    TempFolder folder_{"ace-table"};
    unique_connection connection_;
};

TEST_F(DictionaryTable, OpensInDefaultIndexOrderElseInNaturalOrder) {
    installation::Database database;
    // The null has a place in the order too: SQLite sorts null below every number, so under DESC
    // it comes last, after 30, 28 and 27.
    database.versions = {std::int64_t{27}, std::int64_t{30}, Value{}, std::int64_t{28}};
    database.optionsDefaultIndex = "\"Data Version Number\" DESC";
    // The script inserts into dd_tables without creating it, so MakeDatabase must already have
    // made that table here. Plain has an index, but its dd_tables row names none, so its records
    // stay in insertion order 3, 1, 2. The row for Named is written in lower case and the table is
    // opened as NAMED, which shows that table and index names match without regard to case.
    ace_connection* connection = Dictionary(
        "CREATE TABLE Plain(n INTEGER); INSERT INTO Plain VALUES (3), (1), (2); CREATE INDEX PlainByN ON Plain(n);"
        "CREATE TABLE Named(n INTEGER, t CHAR(5)); INSERT INTO Named VALUES (2, 'b'), (1, 'z'), (2, 'a'), (1, 'y');"
        "CREATE INDEX NamedByN ON Named(n);"
        "INSERT INTO dd_tables VALUES ('named', 'namedbyn'), ('Plain', NULL)",
        database);
    EXPECT_EQ(ReadAll(OpenTable(connection, "MWOPT").get()), (Rows{{"30"}, {"28"}, {"27"}, {""}}));
    EXPECT_EQ(ReadAll(OpenTable(connection, "plain").get()), (Rows{{"3"}, {"1"}, {"2"}}));
    // Records equal in the index keep their natural order.
    EXPECT_EQ(ReadAll(OpenTable(connection, "NAMED").get()), (Rows{{"1", "z"}, {"1", "y"}, {"2", "b"}, {"2", "a"}}));
}

TEST_F(DictionaryTable, DefaultIndexThatDoesNotExistFailsNamingIt) {
    ace_connection* connection = Dictionary(
        "CREATE TABLE dd_tables(name TEXT PRIMARY KEY COLLATE NOCASE, default_index TEXT);"
        "INSERT INTO dd_tables VALUES ('MWOPT', 'GONE')");
    unique_table table;
    // A missing default index makes the open fail; the client does not fall back to natural order.
    // The text must name both the index and the table, since the caller passed only the table.
    EXPECT_EQ(AceOpenTable(connection, "MWOPT", ACE_TABLE_DEFAULT, table.put()), ACE_ERR_NOT_FOUND);
    EXPECT_NE(LastErrorText().find("the default index 'GONE' of the table 'MWOPT'"), std::string::npos)
        << LastErrorText();
}

TEST_F(DictionaryTable, ColumnKindsComeFromDeclaredTypes) {
    // The spellings vary on purpose: lower and mixed case, blanks around the parentheses, and
    // NUMERIC with one or two arguments must all be recognised.
    ace_connection* connection = Dictionary(
        "CREATE TABLE Kinds(a CHAR(10), b varchar(5), c CiChar ( 3 ), d INTEGER, e SHORTINT, f autoinc,"
        " g DOUBLE, h NUMERIC(10,2), i CURRENCY, j LOGICAL, k DATE, l TIME, m TIMESTAMP, n MEMO, o BLOB,"
        " p BINARY, q RAW, r numeric(8))");
    // Entry i belongs to the column named by the letter 'a' + i, so a new column needs its entry
    // at the same place. For example, entry 10 is column k, a DATE, and expects
    // ACE_FIELD_DATETIME.
    const ace_field_kind expected[] = {
        ACE_FIELD_CHARACTER, ACE_FIELD_CHARACTER, ACE_FIELD_CHARACTER, ACE_FIELD_INTEGER, ACE_FIELD_INTEGER,
        ACE_FIELD_INTEGER,   ACE_FIELD_NUMERIC,   ACE_FIELD_NUMERIC,   ACE_FIELD_NUMERIC, ACE_FIELD_LOGICAL,
        ACE_FIELD_DATETIME,  ACE_FIELD_DATETIME,  ACE_FIELD_DATETIME,  ACE_FIELD_MEMO,    ACE_FIELD_RAW,
        ACE_FIELD_RAW,       ACE_FIELD_RAW,       ACE_FIELD_NUMERIC};
    unique_table table = OpenTable(connection, "Kinds");
    uint32_t count = 0;
    ASSERT_EQ(AceGetFieldCount(table.get(), &count), ACE_OK);
    // This has to stop the test on a mismatch, because the loop below uses count as its bound when
    // indexing expected.
    ASSERT_EQ(count, std::size(expected));
    for (uint32_t i = 0; i < count; ++i) {
        char name[8];
        ace_field_kind kind{};
        ASSERT_EQ(AceGetFieldInfo(table.get(), i, name, sizeof name, &kind), ACE_OK);
        EXPECT_EQ(name, std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(kind, expected[i]) << "column " << name;
    }
}

TEST_F(DictionaryTable, UnknownDeclaredTypeFailsNamingTheColumn) {
    // SQLite accepts these as declared types, so the tables can be created and the refusal comes
    // from the client. They show that a type must match as a whole: VARCHAR2 is not taken for
    // VARCHAR, a negative length and an argument to LOGICAL are refused, and a blank inside CHAR
    // is not skipped.
    const char* declaredTypes[] = {"VARCHAR2(10)", "TEXT", "", "CHAR(-1)", "LOGICAL(1)", "CH AR(10)"};
    std::string script;
    // Each type gets a table of its own, T0, T1 and so on, so that each failure is seen by itself.
    // The valid column ok comes first, so the client has to look past it and name the second one.
    for (size_t i = 0; i < std::size(declaredTypes); ++i)
        script += "CREATE TABLE T" + std::to_string(i) + "(ok INTEGER, \"Odd One\" " + declaredTypes[i] + ");";
    ace_connection* connection = Dictionary(script);
    for (size_t i = 0; i < std::size(declaredTypes); ++i) {
        SCOPED_TRACE(declaredTypes[i]);
        unique_table table;
        std::string name = "T" + std::to_string(i);
        EXPECT_EQ(AceOpenTable(connection, name.c_str(), ACE_TABLE_DEFAULT, table.put()), ACE_ERR_TYPE);
        EXPECT_NE(LastErrorText().find("the column 'Odd One' of the table '" + name + "'"), std::string::npos)
            << LastErrorText();
    }
}

TEST_F(DictionaryTable, MissingTablesAndTheDictionarysOwnTablesAreNotFound) {
    ace_connection* connection = Dictionary();
    for (const char* name : {"NOSUCH", "dd_users", "DD_TABLES", ""}) {
        SCOPED_TRACE(name);
        unique_table table;
        EXPECT_EQ(AceOpenTable(connection, name, ACE_TABLE_DEFAULT, table.put()), ACE_ERR_NOT_FOUND);
        // The dictionary's own tables get the same code and wording as a name that is nowhere, and
        // the text repeats the name just as the caller wrote it.
        EXPECT_NE(LastErrorText().find("the table '" + std::string(name) + "' does not exist"), std::string::npos)
            << LastErrorText();
    }
}

TEST_F(DictionaryTable, ValuesByKindAndNull) {
    ace_connection* connection = Dictionary(
        "CREATE TABLE V(c CHAR(10), i INTEGER, d DOUBLE, l LOGICAL, m MEMO, r RAW);"
        "INSERT INTO V VALUES (' two  ', -7, 27.5, 1, 'long text', x'00FF41');"
        "INSERT INTO V VALUES (NULL, NULL, NULL, 0, NULL, NULL)");
    unique_table table = OpenTable(connection, "V");
    // The raw value is the bytes 00 FF 41. The length 3 is given because the string would
    // otherwise end at the leading zero byte, and the literal is split because "\xFFA" would be
    // read as a single hex escape.
    EXPECT_EQ(ReadAll(table.get()), (Rows{{" two  ", "-7", "27.5", "True", "long text", std::string("\0\xFF" "A", 3)},
                                          {"", "", "", "False", "", ""}}));
    // The getters work on the current record, so the table must be put back on the first one after
    // ReadAll.
    ASSERT_EQ(AceGotoFirst(table.get()), ACE_OK);
    int64_t integer = 0;
    double real = 0;
    // Starts at a value the call does not give, so the 0 expected below must have been written by
    // AceIsNull.
    int isNull = -1;
    EXPECT_EQ(AceGetInteger(table.get(), 1, &integer), ACE_OK);
    EXPECT_EQ(integer, -7);
    EXPECT_EQ(AceGetInteger(table.get(), 3, &integer), ACE_OK);
    EXPECT_EQ(integer, 1);
    EXPECT_EQ(AceGetDouble(table.get(), 2, &real), ACE_OK);
    EXPECT_EQ(real, 27.5);
    EXPECT_EQ(AceGetDouble(table.get(), 1, &real), ACE_OK);
    EXPECT_EQ(real, -7.0);
    EXPECT_EQ(AceIsNull(table.get(), 0, &isNull), ACE_OK);
    EXPECT_EQ(isNull, 0);
    // Only integer and logical columns give an integer. The DOUBLE in column 2 is refused rather
    // than cut from 27.5 to 27, while the opposite way, -7 read as -7.0 above, is allowed.
    for (uint32_t column : {0u, 2u, 4u, 5u}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(AceGetInteger(table.get(), column, &integer), ACE_ERR_TYPE);
        EXPECT_NE(LastErrorText().find("of the table 'V'"), std::string::npos) << LastErrorText();
    }
    // A logical column gives an integer but not a double, so the two getters accept different sets
    // of kinds.
    EXPECT_EQ(AceGetDouble(table.get(), 3, &real), ACE_ERR_TYPE);

    ASSERT_EQ(AceGotoNext(table.get()), ACE_OK);
    for (uint32_t column : {0u, 1u, 2u}) {
        EXPECT_EQ(AceIsNull(table.get(), column, &isNull), ACE_OK);
        EXPECT_EQ(isNull, 1);
    }
    // Both start away from zero, so the zeros expected for null must come from the calls.
    integer = real = 99;
    EXPECT_EQ(AceGetInteger(table.get(), 1, &integer), ACE_OK);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(AceGetDouble(table.get(), 2, &real), ACE_OK);
    EXPECT_EQ(real, 0.0);
}

// Stored text reaches the caller as it is stored or not at all: never as a look-alike of
// itself (a best fit) or with the code page's default character.
TEST_F(DictionaryTable, TextTheCodePageCantHoldFailsNamingTheColumn) {
    const std::string codePage = std::to_string(GetACP());
    SCOPED_TRACE("ANSI code page " + codePage);
    // The last case expects the bytes FC and 80 for its u with diaeresis and euro sign, as in code
    // page 1252, so it needs an ANSI code page that places them there.
    const struct {
        const char* what;
        const char* stored;    // the value, as an SQL expression
        const char* given;     // the text given in the ANSI code page; null when reading fails
        // Well-formed UTF-8 is shown by code point and malformed UTF-8 byte by byte. C5 8C decodes
        // to 0x05 * 64 + 0x0C = 0x14C, hence <U+014C>; F0 9D 90 80 is shown as the one code point
        // U+1D400, not as two surrogate halves. In C4 D6 the second byte can't continue the first,
        // so each appears as a byte.
        const char* shown;     // how the failure shows the stored text
    } cases[] = {
        {"a letter whose look-alike is O", "'C:\\CLINIC-\xC5\x8C'", nullptr, "C:\\CLINIC-<U+014C>"},
        {"full-width letters", "'\xEF\xBC\xA6\xEF\xBC\xB7\xEF\xBC\xA4\xEF\xBC\xA2'", nullptr,
         "<U+FF26><U+FF37><U+FF24><U+FF22>"},
        {"full-width digits", "'\xEF\xBC\x92\xEF\xBC\x98'", nullptr, "<U+FF12><U+FF18>"},
        {"full-width backslash and a division slash", "'..\xEF\xBC\xBC..\xE2\x88\x95'", nullptr,
         "..<U+FF3C>..<U+2215>"},
        {"Cyrillic letters", "'C:\\\xD0\x91\xD0\x90\xD0\x97\xD0\x90'", nullptr,
         "C:\\<U+0411><U+0410><U+0417><U+0410>"},
        {"a letter beyond 16 bits", "'\xF0\x9D\x90\x80'", nullptr, "<U+1D400>"},
        {"bytes of code page 1252, which are no UTF-8", "CAST(X'433A5CC4D6' AS TEXT)", nullptr, "C:\\<0xC4><0xD6>"},
        {"an overlong form of the slash", "CAST(X'2E2EC0AF' AS TEXT)", nullptr, "..<0xC0><0xAF>"},
        {"a surrogate half", "CAST(X'EDA080' AS TEXT)", nullptr, "<0xED><0xA0><0x80>"},
        {"letters that the code page holds", "'M\xC3\xBCller \xE2\x82\xAC'", "M\xFCller \x80", nullptr},
    };
    std::string script = "CREATE TABLE T(c CHAR(20));";
    // One record per case, in the order of the array. The table has no default index, so it is
    // read in that same order and the loop below can walk both in step.
    for (const auto& c : cases) script += "INSERT INTO T VALUES (" + std::string(c.stored) + ");";
    unique_table table = OpenTable(Dictionary(script), "T");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char text[64];
        uint32_t length = 0;
        ace_result result = AceGetText(table.get(), 0, text, sizeof text, &length);
        if (c.given) {
            EXPECT_EQ(result, ACE_OK) << LastErrorText();
            EXPECT_EQ(std::string(text, length), c.given);
        } else {
            EXPECT_EQ(result, ACE_ERR_CODE_PAGE) << (result == ACE_OK ? "given as " + std::string(text, length) : "");
            // The form of the SQL expression tells the two failures apart: quoted literals hold
            // valid UTF-8, while the CAST cases hold bytes that are not. A new case must keep to
            // this, or the wrong message is expected.
            bool utf8 = std::string(c.stored).starts_with("'");
            EXPECT_EQ(LastErrorText(), "Error 7011: the text of the column 'c' of the table 'T'" +
                                           std::string(utf8 ? "" : " is no UTF-8 and") +
                                           " can't be shown in this computer's code page " + codePage + ": '" +
                                           c.shown + "'");
        }
        // Runs after failed reads too, since a text that can't be given must not keep the table
        // from moving on. If the move fails, the test stops rather than compare later cases with
        // the wrong record.
        ASSERT_EQ(AceGotoNext(table.get()), ACE_OK);
    }
}

TEST_F(DictionaryTable, ColumnNameTheCodePageCantHoldFailsTheOpenNamingIt) {
    ace_connection* connection =
        Dictionary("CREATE TABLE Lookalike(\"Data Version Numb\xC4\x93r\" INTEGER);"
                   "CREATE TABLE Held(\"M\xC3\xBCller\" CHAR(5), \"Typ\" CHAR(1))");
    unique_table table;
    // A stored value fails only when it is read, but a column name fails the open itself. With
    // U+0113 replaced by a plain e, this column would pass for "Data Version Number".
    EXPECT_EQ(AceOpenTable(connection, "Lookalike", ACE_TABLE_DEFAULT, table.put()), ACE_ERR_CODE_PAGE);
    EXPECT_EQ(LastErrorText(), "Error 7011: the name of the column 'Data Version Numb<U+0113>r' of the table "
                               "'Lookalike' can't be shown in this computer's code page " +
                                   std::to_string(GetACP()));

    // The refusal concerns one table only: another table of the same dictionary still opens on the
    // same connection.
    unique_table held = OpenTable(connection, "Held");
    char name[16];
    ace_field_kind kind{};
    ASSERT_EQ(AceGetFieldInfo(held.get(), 0, name, sizeof name, &kind), ACE_OK) << LastErrorText();
    EXPECT_EQ(std::string(name), "M\xFCller");
}

TEST_F(DictionaryTable, EndOfDataAndTextBuffers) {
    ace_connection* connection = Dictionary("CREATE TABLE E(c CHAR(10)); CREATE TABLE One(c CHAR(10));"
                                            "INSERT INTO One VALUES ('abcdef')");
    unique_table empty = OpenTable(connection, "E");
    int atEnd = 0;
    ASSERT_EQ(AceAtEnd(empty.get(), &atEnd), ACE_OK);
    EXPECT_EQ(atEnd, 1);
    int isNull = 0;
    // Without a current record the column counts as null, and asking for it is no error.
    EXPECT_EQ(AceIsNull(empty.get(), 0, &isNull), ACE_OK);
    EXPECT_EQ(isNull, 1);

    unique_table one = OpenTable(connection, "One");
    ASSERT_EQ(AceAtEnd(one.get(), &atEnd), ACE_OK);
    EXPECT_EQ(atEnd, 0);
    // Exactly the six characters of 'abcdef', with no room for the terminating NUL. The call fails
    // because size <= length, 6 <= 6, but still reports the length 6, from which a caller knows
    // that 7 bytes are enough.
    char small[6];
    uint32_t length = 0;
    EXPECT_EQ(AceGetText(one.get(), 0, small, sizeof small, &length), ACE_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(AceGetText(one.get(), 1, small, sizeof small, &length), ACE_ERR_INVALID_ARGUMENT);
    // The first step leaves the only record; the second moves on from the end, which must succeed
    // and stay at the end.
    for (int step = 0; step < 2; ++step) {
        ASSERT_EQ(AceGotoNext(one.get()), ACE_OK);
        ASSERT_EQ(AceAtEnd(one.get(), &atEnd), ACE_OK);
        EXPECT_EQ(atEnd, 1);
    }
}

TEST_F(DictionaryTable, FirstRecordReadsTheTableAfresh) {
    ace_connection* connection = Dictionary();
    unique_table options = OpenTable(connection, "MWOPT");
    unique_statement update;
    ASSERT_EQ(AcePrepare(connection, "Update MWOPT Set [Data Version Number] = 31", update.put()), ACE_OK);
    ASSERT_EQ(AceExecute(update.get(), nullptr), ACE_OK) << LastErrorText();
    // The records were read when the table opened, so the current one still gives 28 although the
    // file now holds 31. The new value appears once ReadAll starts again from the first record.
    EXPECT_EQ(Text(options.get(), 0), "28");
    EXPECT_EQ(ReadAll(options.get()), (Rows{{"31"}}));
}

TEST(FreeTable, TableFileMissingOrForeignFailsNamingTheTable) {
    TempFolder folder("ace-free");
    installation::ExecuteScript(folder / "OTHER.ADT", "CREATE TABLE Something(a CHAR(1))");
    // Setting user_version makes SQLite write a real database that has no tables, so this case
    // differs from a missing file and from one that is no database.
    installation::ExecuteScript(folder / "EMPTY.ADT", "PRAGMA user_version = 3");
    installation::WriteBytes(folder / "TEXT.ADT",
                             "plain text, not a database, and long enough for a database header to be read");
    // A folder path makes this a connection to free tables, for which user and password are unused
    // and may be null.
    unique_connection connection = Connect(folder.Path(), nullptr, nullptr);
    const struct {
        const char* name;
        ace_result expected;
    } cases[] = {
        {"MWDBLIST", ACE_ERR_NOT_FOUND},
        {"OTHER", ACE_ERR_NOT_FOUND},
        {"EMPTY", ACE_ERR_NOT_FOUND},
        {"TEXT", ACE_ERR_NOT_A_DATABASE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unique_table table;
        EXPECT_EQ(AceOpenTable(connection.get(), c.name, ACE_TABLE_ADT, table.put()), c.expected);
        EXPECT_NE(LastErrorText().find("the table '" + std::string(c.name) + "'"), std::string::npos)
            << LastErrorText();
    }
    unique_table table;
    // OTHER gave ACE_ERR_NOT_FOUND above with a valid table type, so ACE_ERR_INVALID_ARGUMENT here
    // shows that a bad type takes precedence over a missing table.
    EXPECT_EQ(AceOpenTable(connection.get(), "OTHER", 7, table.put()), ACE_ERR_INVALID_ARGUMENT);
}

}  // namespace
