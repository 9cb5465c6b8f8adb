/*
 * Checks how fields convert and how a data set moves over its records, using real tables rather
 * than substitutes. MakeFreeTable writes a table into the test's folder, Open puts a TAdsTable on
 * it through a directory connection, and the test then reads values back through FieldByName.
 * Since the folder is the connect path, no login takes part. The expected texts fix the exact
 * messages as well as the values.
 */
#include "DB.h"

#include <gtest/gtest.h>

#include "AdsConnection.h"
#include "AdsTable.h"
#include "components/ComponentTesting.h"
#include "installation/TempFolder.h"

using classlib::TComponent;
using component_testing::MakeFreeTable;
using component_testing::Raised;
using dbcomponents::TAdsConnection;
using dbcomponents::TAdsTable;

namespace {

// Free tables in a folder of the test's own, read through a directory connection.
class FieldTest : public testing::Test {
protected:
    // Only the path is set here; the connection itself is made when the first table opens.
    FieldTest() { connection->SetConnectPath(folder.Path()); }

    // Opens the table name on its first record.
    TAdsTable& Open(const std::string& name) {
        // Made for owner and not deleted here, so in a test that calls this repeatedly the earlier
        // tables stay open on the same connection.
        auto* table = new TAdsTable(&owner);
        table->SetName("tblOptions");
        table->SetAdsConnection(connection);
        table->SetTableName(name);
        table->Open();
        return *table;
    }

    installation::TempFolder folder{"fields"};
    TComponent owner{nullptr};
    TAdsConnection* connection = new TAdsConnection(&owner);
};

// Numeric columns read null or no record as 0 and round halves to the even neighbour, while text
// columns must hold a complete integer and refuse an empty text. Logical, date, time, memo and
// blob columns refuse the conversion whatever they hold.
TEST_F(FieldTest, IntegerValueFollowsTheColumnKind) {
    struct Case {
        const char* type;
        const char* value;  // an SQL value; null: a table without records
        std::string expected;
    };
    // Ends in the opening quote, so that a case adds the offending text and the rest of the
    // message.
    const std::string notValid = "EConvertError: '";
    const std::string noAccess = "EDatabaseError: Cannot access field 'Data Version Number' as type Integer";
    // Some values sit on an edge. 4294967324 is 2 to the 32nd plus 28, so a conversion that
    // dropped the high bits would wrongly give 28. 27.5 and 28.5 both give 28, as each goes to the
    // even neighbour. $80000000 is 2147483648, one above the largest 32-bit integer, and is
    // refused rather than read as a negative number.
    const Case cases[] = {
        {"INTEGER", "28", "28"},
        {"INTEGER", "-5", "-5"},
        {"SHORTINT", "27", "27"},
        {"INTEGER", "NULL", "0"},
        {"INTEGER", nullptr, "0"},
        {"INTEGER", "4294967324", notValid + "4294967324' is not a valid integer value"},
        {"DOUBLE", "27.5", "28"},
        {"DOUBLE", "28.5", "28"},
        {"DOUBLE", "27.4", "27"},
        {"DOUBLE", "28.6", "29"},
        {"DOUBLE", "-27.5", "-28"},
        {"DOUBLE", "-28.5", "-28"},
        {"NUMERIC(5,1)", "29.5", "30"},
        {"CURRENCY", "30.5", "30"},
        {"DOUBLE", "NULL", "0"},
        {"DOUBLE", nullptr, "0"},
        {"DOUBLE", "1e12", notValid + "1e+12' is not a valid integer value"},
        {"CHAR(10)", "' 28'", "28"},
        {"CHAR(10)", "'28'", "28"},
        {"CHAR(10)", "'+28'", "28"},
        {"CHAR(10)", "'-5'", "-5"},
        {"CHAR(10)", "'$1C'", "28"},
        {"CHAR(10)", "'x1c'", "28"},
        {"CHAR(10)", "'X1C'", "28"},
        {"CHAR(10)", "'0x1C'", "28"},
        {"CHAR(10)", "'0X1c'", "28"},
        {"CHAR(10)", "' 0x1C'", "28"},
        {"CHAR(10)", "'-$1C'", "-28"},
        {"CHAR(10)", "'28 '", "28"},
        {"VARCHAR(12)", "'2147483647'", "2147483647"},
        {"VARCHAR(12)", "'-2147483648'", "-2147483648"},
        {"VARCHAR(12)", "'2147483648'", notValid + "2147483648' is not a valid integer value"},
        {"VARCHAR(12)", "'$80000000'", notValid + "$80000000' is not a valid integer value"},
        {"CHAR(10)", "'abc'", notValid + "abc' is not a valid integer value"},
        {"CHAR(10)", "''", notValid + "' is not a valid integer value"},
        {"CHAR(10)", "'28.0'", notValid + "28.0' is not a valid integer value"},
        {"CHAR(10)", "'28x'", notValid + "28x' is not a valid integer value"},
        {"CHAR(10)", "'2 8'", notValid + "2 8' is not a valid integer value"},
        {"CHAR(10)", "'+-28'", notValid + "+-28' is not a valid integer value"},
        {"CHAR(10)", "'$'", notValid + "$' is not a valid integer value"},
        {"CHAR(10)", "'0x'", notValid + "0x' is not a valid integer value"},
        {"CHAR(10)", "'$1G'", notValid + "$1G' is not a valid integer value"},
        {"CICHAR(10)", "NULL", notValid + "' is not a valid integer value"},
        {"CHAR(10)", nullptr, notValid + "' is not a valid integer value"},
        {"LOGICAL", "1", noAccess},
        {"LOGICAL", "NULL", noAccess},
        {"DATE", "'2024-05-01'", noAccess},
        {"TIMESTAMP", "'2024-05-01 10:00:00'", noAccess},
        {"MEMO", "'28'", noAccess},
        {"BLOB", "x'1C'", noAccess},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + (c.value ? c.value : "without records"));
        // A new name for each case, T0, T1 and so on, because the tables share one folder and the
        // earlier ones are still open.
        std::string name = "T" + std::to_string(number++);
        // A null value gives an empty list of rows, so the field is read with no current record.
        MakeFreeTable(folder.Path(), name, std::string("\"Data Version Number\" ") + c.type,
                      c.value ? std::vector<std::string>{c.value} : std::vector<std::string>{});
        TAdsTable& table = Open(name);
        std::string got;
        std::string raised = Raised([&] { got = std::to_string(table.FieldByName("Data Version Number").AsInteger()); });
        // One comparison serves both outcomes: the number when nothing was raised, otherwise the
        // error text.
        EXPECT_EQ(raised == "no error" ? got : raised, c.expected);
    }
}

// Leading blanks and a final tab are kept, null reads as an empty text, and a text of blanks alone
// becomes empty. The field is asked for in other letter case than the column was created with.
TEST_F(FieldTest, TextLosesOnlyTrailingBlanks) {
    MakeFreeTable(folder.Path(), "PATHS", "\"Data Path\" CHAR(40)",
                  {"'  C:\\DATA\\  '", "NULL", "'tab' || char(9)", "'   '"});
    TAdsTable& table = Open("paths");
    std::vector<std::string> texts;
    for (table.First(); !table.Eof(); table.Next()) texts.push_back(table.FieldByName("data path").AsString());
    EXPECT_EQ(texts, (std::vector<std::string>{"  C:\\DATA\\", "", "tab\t", ""}));
}

TEST_F(FieldTest, WalksEveryRecordOnceInNaturalOrder) {
    MakeFreeTable(folder.Path(), "ORDERED", "N INTEGER", {});
    // Inserted as 3, 1, 2, so reading in the order of insertion would give 30, 10, 20; the walk
    // must follow rowid and give 10, 20, 30.
    installation::ExecuteScript(folder / "ORDERED.ADT",
                                "INSERT INTO ORDERED(rowid, N) VALUES (3, 30), (1, 10), (2, 20);");
    MakeFreeTable(folder.Path(), "EMPTY", "N INTEGER", {});
    struct Case {
        const char* table;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{"ORDERED", {10, 20, 30}}, Case{"EMPTY", {}}}) {
        SCOPED_TRACE(c.table);
        TAdsTable& table = Open(c.table);
        std::vector<int> got;
        for (table.First(); !table.Eof(); table.Next()) got.push_back(table.FieldByName("N").AsInteger());
        EXPECT_EQ(got, c.expected);
        table.Next();
        EXPECT_TRUE(table.Eof()) << "moving on at the end of data stays there";
        table.First();
        // In the empty table First has no record to return to, so Eof stays true there.
        EXPECT_EQ(table.Eof(), c.expected.empty()) << "First comes back to the first record";
    }
}

// A field name matches without regard to case but only as a whole: "Data Version" is a prefix of
// the column's name and is still not found.
TEST_F(FieldTest, MissingFieldAndClosedDataSetNameTheDataSet) {
    MakeFreeTable(folder.Path(), "MWOPT", "\"Data Version Number\" INTEGER", {"28"});
    TAdsTable& table = Open("MWOPT");
    EXPECT_EQ(table.FieldByName("DATA VERSION NUMBER").AsInteger(), 28);
    EXPECT_EQ(Raised([&] { table.FieldByName("Data Version"); }),
              "EDatabaseError: tblOptions: Field 'Data Version' not found");
    table.Close();
    // Closing also empties the field list, so fields have to be looked up again after the next
    // Open.
    EXPECT_TRUE(table.Fields().empty());
    EXPECT_EQ(Raised([&] { table.First(); }),
              "EDatabaseError: tblOptions: Cannot perform this operation on a closed dataset");
}

}  // namespace
