/*
 * Runs statements through the client's C interface against small databases made for each test, and
 * checks the result codes, the error texts and the rows left behind. The Statement fixture makes
 * the dictionary and the connection: a test calls Dictionary first and then Execute. Tests that
 * need other databases, a directory connection or no connection at all set up their own. The last
 * two tests cover the parameter scan, which works on the text alone.
 */
#include <gtest/gtest.h>

#include "client/AceTestSupport.h"
#include "installation/FixStatement.h"
#include "installation/Installation.h"
#include "installation/ProcedureCodes.h"
#include "installation/TempFolder.h"

using namespace ace32_test;
using installation::EveryKindOfProcedure;
using installation::Procedure;
using installation::TempFolder;

namespace {

class Statement : public ::testing::Test {
protected:
    // The script runs on the finished database before the client connects, so its tables are there
    // from the connection's start. Execute relies on the connection_ set here.
    ace_connection* Dictionary(const std::string& script = {}) {
        installation::Database database;
        database.procedures = EveryKindOfProcedure();
        dictionary_ = installation::MakeDatabase(folder_.Path(), database);
        if (!script.empty()) installation::ExecuteScript(dictionary_, script);
        connection_ = Connect(dictionary_);
        return connection_.get();
    }

    // Prepares and executes the text; returns the result and the number of rows changed.
    std::pair<ace_result, uint64_t> Execute(const std::string& text) {
        // Lives only for this call, so each Execute prepares its text anew. When preparing fails,
        // the row count stays 0.
        unique_statement statement;
        ace_result result = AcePrepare(connection_.get(), text.c_str(), statement.put());
        uint64_t changed = 0;
        if (result == ACE_OK) result = AceExecute(statement.get(), &changed);
        return {result, changed};
    }

    // Members are destroyed in reverse order, so the connection goes before the folder object that
    // holds its files.
    TempFolder folder_{"ace-statement"};
    std::string dictionary_;
    unique_connection connection_;
};

// Runs the four variants of the statement, each on a fresh database because the one before has
// changed its rows. The expected rows come from installation::Fixed, which works out the same
// change in C++, so the SQL and that function have to agree row by row.
TEST_F(Statement, FixStatementsChangeExactlyTheRowsTheyName) {
    struct Case {
        installation::FixChoices choices;
        size_t length;
    } cases[] = {
        {{false, false}, 109},
        {{false, true}, 110},
        {{true, false}, 137},
        {{true, true}, 138},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "false to true " << c.choices.changeFalseToTrue << ", outside lab "
                                        << c.choices.includeOutsideLabCharges);
        TempFolder folder("ace-fix");
        installation::Database database;
        database.procedures = EveryKindOfProcedure();
        std::string dictionary = installation::MakeDatabase(folder.Path(), database);
        std::string text = installation::FixStatementText(c.choices);
        // The exact length pins the text down: choosing false to true adds 28 characters,
        // including charges outside the lab adds 1.
        ASSERT_EQ(text.size(), c.length);
        unique_connection connection = Connect(dictionary);
        unique_statement statement;
        ASSERT_EQ(AcePrepare(connection.get(), text.c_str(), statement.put()), ACE_OK) << LastErrorText();
        uint64_t changed = 0;
        ASSERT_EQ(AceExecute(statement.get(), &changed), ACE_OK) << LastErrorText();

        std::vector<Procedure> before = EveryKindOfProcedure();
        std::vector<Procedure> expected = installation::Fixed(before, c.choices);
        std::vector<Procedure> after = installation::ReadProcedures(dictionary);
        // Has to hold before the loop, which uses the same index for all three lists.
        ASSERT_EQ(after.size(), before.size());
        uint64_t expectedChanges = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const Procedure& row = before[i];
            SCOPED_TRACE(testing::Message() << row.code << " type " << row.type.value_or("null") << " flag "
                                            << (row.billPatient ? (*row.billPatient ? "True" : "False") : "null"));
            if (expected[i] != row) ++expectedChanges;
            EXPECT_EQ(after[i], expected[i]);
        }
        // SQLite counts each row an UPDATE visits, even when the new value equals the old. Equal
        // counts therefore show that the statement's condition left out the rows that were right
        // already.
        EXPECT_EQ(changed, expectedChanges);
        // Executed again, it finds nothing more to change.
        ASSERT_EQ(AceExecute(statement.get(), &changed), ACE_OK) << LastErrorText();
        EXPECT_EQ(changed, 0u);
    }
}

TEST_F(Statement, DialectTranslatesPositionOnlyWhereItIsCode) {
    // The table has one row, with t = 'y' and a column itself called Position that holds 7. So
    // [Position] + 1 must give 8, and t is found at 2 in 'xyz'.
    Dictionary("CREATE TABLE R(v INTEGER, t CHAR(30), Position INTEGER); INSERT INTO R VALUES (NULL, 'y', 7)");
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"Position('C' in 'ABC')", "3"},
        {"position('Z' in 'ABC')", "0"},
        {"POSITION ( 'B'\r\nIN\r\n'ABC' )", "2"},
        {"Position([t] in 'xyz')", "2"},
        {"Position(t in 'x' || 'y')", "2"},
        {"Position('(' in 'a(b')", "2"},
        {"Position('in' in 'xin')", "2"},
        {"Position(\"t\" in 'zzy')", "3"},
        {"Position(Position('B' in 'AB') in '0123')", "3"},
        {"Position(NULL in 'ABC')", ""},
        {"Position('A' in NULL)", ""},
        {"[Position] + 1", "8"},
        {"(Position('H' in 'ABCGH') > 0)", "1"},
        // Which types the fix finds, as the README gives them.
        {"Position('a' in 'ABCGH')", "0"},
        {"Position('' in 'ABCGH')", "1"},
        {"Position(' ' in 'ABCGH')", "0"},
        {"Position('BC' in 'ABCGH')", "2"},
        {"Position('AC' in 'ABCGH')", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        ASSERT_EQ(Execute(std::string("Update R Set v = ") + c.expression).first, ACE_OK) << LastErrorText();
        // The table is opened anew for each case, as an open one keeps the records it has read.
        // Row 0, column 0 is v; a null reads as an empty text.
        EXPECT_EQ(ReadAll(OpenTable(connection_.get(), "R").get())[0][0], c.expected);
    }
    // Here Position stands inside a literal and, behind it, in a comment; neither may be
    // rewritten.
    for (const char* text : {"Position(1 in 2)", "[x] -- Position(1 in 2)", "it''s Position(a in b)"}) {
        SCOPED_TRACE(text);
        std::string literal = "'" + std::string(text) + "'";
        ASSERT_EQ(Execute("Update R Set t = " + literal + " -- Position(x in y)\r\n").first, ACE_OK) << LastErrorText();
        std::string expected = text;
        // The doubled quote is stored as one, so the third text is expected back as "it's
        // Position(a in b)".
        if (size_t quotes = expected.find("''"); quotes != std::string::npos) expected.erase(quotes, 1);
        EXPECT_EQ(ReadAll(OpenTable(connection_.get(), "R").get())[0][1], expected);
    }
}

// Covers errors of the engine as well as the client's own refusals of empty texts and of a second
// statement. The case Position('a' in) is translated to instr(,'a' ), which the engine then
// rejects.
TEST_F(Statement, StatementsThatCantBePreparedFailWithTheClientsText) {
    Dictionary("CREATE TABLE R(v INTEGER)");
    const struct {
        const char* text;
        const char* inText;
    } cases[] = {
        {"Update NOSUCH Set v = 1", "NOSUCH"},
        {"Update MWPRO Set", "the statement failed"},
        {"Update R Set v = 1; Update R Set v = 2", "more than one statement"},
        {"Update R Set v = 1;\r\n;\r\n-- next\r\nUpdate R Set v = 2\r\n", "more than one statement"},
        {"", "is empty"},
        {" \r\n ", "is empty"},
        {"Update R Set v = Position('a' in)", "the statement failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Execute(c.text).first, ACE_ERR_SQL);
        EXPECT_NE(LastErrorText().find(c.inText), std::string::npos) << LastErrorText();
        // rfind from position 0 can only match at the very start, so this checks the prefix of the
        // message.
        EXPECT_EQ(LastErrorText().rfind("Error 7007: ", 0), 0u) << LastErrorText();
    }
    // Semicolons, white space and comments behind the one statement don't count as another
    // statement.
    for (const char* text : {"Update R Set v = 1;", "Update R Set v = 1 -- done", "Update R Set v = 1 /* done */;\r\n",
                             "Update R Set v = 1\r\n", "Update R Set v = 1;\r\n;\r\n ; \r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Execute(text).first, ACE_OK) << LastErrorText();
    }
}

TEST_F(Statement, EachStatementIsAtomic) {
    Dictionary("CREATE TABLE U(k INTEGER UNIQUE); INSERT INTO U VALUES (1), (2), (3)");
    // The first row can become 5, the second then collides with it. The first change must be
    // undone too, which leaves 1, 2, 3.
    EXPECT_EQ(Execute("Update U Set k = 5 Where k >= 1").first, ACE_ERR_SQL);
    EXPECT_NE(LastErrorText().find("UNIQUE"), std::string::npos) << LastErrorText();
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(ReadAll(OpenTable(connection_.get(), "U").get()), (Rows{{"1"}, {"2"}, {"3"}}));
}

TEST_F(Statement, ReturnedCursorIsClosed) {
    Dictionary("CREATE TABLE R(v INTEGER); INSERT INTO R VALUES (1), (2)");
    // The query has two rows although AceExecute has no way to hand them out; it must succeed all
    // the same.
    EXPECT_EQ(Execute("Select * From R").first, ACE_OK) << LastErrorText();
    // An open cursor on R would keep the table from being dropped.
    EXPECT_EQ(Execute("Drop Table R").first, ACE_OK) << LastErrorText();
}

TEST(StatementOnDirectory, IsRefusedWithTheClientsText) {
    TempFolder folder("ace-statement-dir");
    installation::MakeRoot(folder.Path(), {});
    unique_connection connection = Connect(folder.Path(), nullptr, nullptr);
    unique_statement statement;
    // The refusal depends on the kind of connection, not on the text, which is an ordinary query.
    EXPECT_EQ(AcePrepare(connection.get(), "Select * From MWDBLIST", statement.put()), ACE_ERR_SQL);
    EXPECT_NE(LastErrorText().find("data-dictionary connection"), std::string::npos) << LastErrorText();
}

// A colon counts only with a word character right behind it, so "a: From" holds no parameter while
// ":2nd" is one. The comment starting with -- ends at its line, so the question mark on the next
// line counts.
TEST(ParameterScan, CountsParametersOutsideQuotesBracketsAndComments) {
    const struct {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"Select * From T Where a = ?", 1},
        {"Select * From T Where a = :first and b = :2nd and c = ?", 3},
        {"Select ':a', '?', 'it''s ?' From T", 0},
        {"Select [a?b], [c:d], \"e:f\" From T", 0},
        {"Select 1 -- what about ?\r\n, ? /* or :this */", 1},
        {"Select a: From T Where b = ? ?", 2},
        {"Select 'unterminated ?", 0},
        {"Select [unterminated ?", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at 99 so that a call that returns without writing the count is noticed, also
        // where 0 is expected.
        uint32_t count = 99;
        EXPECT_EQ(AceScanParameters(c.text, &count), ACE_OK) << LastErrorText();
        EXPECT_EQ(count, c.expected);
    }
    uint32_t count = 0;
    EXPECT_EQ(AceScanParameters(nullptr, &count), ACE_ERR_INVALID_ARGUMENT);
}

// Many prefixes end inside a quoted text or name, which then runs to the end unterminated and must
// still hide its contents. With lengths 109, 110, 137 and 138, and the empty prefix of each, this
// makes 498 scans.
TEST(ParameterScan, EveryPrefixOfTheFixStatementsHoldsNoParameter) {
    for (bool falseToTrue : {false, true}) {
        for (bool outsideLab : {false, true}) {
            std::string text = installation::FixStatementText({falseToTrue, outsideLab});
            for (size_t length = 0; length <= text.size(); ++length) {
                std::string prefix = text.substr(0, length);
                SCOPED_TRACE(prefix);
                uint32_t count = 99;
                ASSERT_EQ(AceScanParameters(prefix.c_str(), &count), ACE_OK) << LastErrorText();
                ASSERT_EQ(count, 0u);
            }
        }
    }
}

}  // namespace
