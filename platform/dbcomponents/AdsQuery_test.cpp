/*
 * Runs queries against a data dictionary built in a temporary folder and checks what they did to
 * its tables. The fixture makes the table NOTES with one record, binds the query to the connection
 * by name and the table by pointer, and connects nothing itself. Tests change NOTES through the
 * query and read it back with Note(), so a result shows what reached the database. The last test
 * points the same connection at another dictionary before its first connect.
 */
#include "AdsQuery.h"

#include <gtest/gtest.h>

#include "AdsConnection.h"
#include "AdsTable.h"
#include "components/ComponentTesting.h"
#include "installation/FixStatement.h"
#include "installation/TempFolder.h"

using classlib::TComponent;
using classlib::TPropertyValue;
using namespace component_testing;
using namespace dbcomponents;

namespace {

TPropertyValue Lines(std::vector<std::string> lines) { return ItemsSetting(TPropertyValue::Kind::StringList, lines); }

// A query on a data dictionary, with a table to look at what it did.
class QueryTest : public testing::Test {
protected:
    QueryTest() {
        std::string dictionary = installation::MakeDatabase(folder.Path(), {});
        installation::ExecuteScript(dictionary, "CREATE TABLE NOTES(N INTEGER, S VARCHAR(40)); "
                                                "INSERT INTO NOTES VALUES (0, NULL);");
        // The query's DatabaseName below refers to the connection by this name.
        connection->SetName("AdsConnection2");
        connection->SetConnectPath(dictionary);
        connection->SetUsername("VadoDaze");
        connection->SetPassword("secret");
        query->SetName("qryFix");
        query->SetProperty("DatabaseName", TextSetting("AdsConnection2"));
        table->SetName("tblNotes");
        table->SetAdsConnection(connection);
        table->SetTableName("NOTES");
    }

    // The one record of NOTES as "N|S".
    std::string Note() {
        // Opened anew for each look and closed again, so a later call reads the record afresh.
        table->Open();
        std::string note = table->FieldByName("N").AsString() + "|" + table->FieldByName("S").AsString();
        table->Close();
        return note;
    }

    // Members are destroyed in reverse order, so the folder with the database files goes last,
    // after owner.
    installation::TempFolder folder{"query"};
    TComponent owner{nullptr};
    TAdsConnection* connection = new TAdsConnection(&owner);
    TAdsQuery* query = new TAdsQuery(&owner);
    TAdsTable* table = new TAdsTable(&owner);
};

TEST_F(QueryTest, EachChangeOfTheTextIsScannedForParameters) {
    query->SetProperty("SQL", Lines({"Update NOTES Set N = :n"}));
    EXPECT_EQ(query->ParamCount(), 1) << "the description's text is scanned too";
    // The text now holds two parameters, :n and ?. The colons inside the quoted ':not' and the
    // bracketed name [S:x] must not count.
    query->SQL().Add("Where S = ? and S <> ':not' and [S:x] is null");
    EXPECT_EQ(query->ParamCount(), 2);
    query->SQL().Clear();
    EXPECT_EQ(query->ParamCount(), 0);
    // The count is 0 from the Clear above, so a scan of the next line would show as 1.
    query->SetParamCheck(false);
    query->SQL().Add("Update NOTES Set N = :n");
    EXPECT_EQ(query->ParamCount(), 0) << "no scan without ParamCheck";
    EXPECT_FALSE(connection->IsConnected()) << "the scan needs no connection";
}

TEST_F(QueryTest, ExecSqlSendsEachLineEndedWithCrLf) {
    // The string literal runs over the line break, so the CR LF that ends the first line becomes
    // part of the stored value.
    query->SQL().Add("Update NOTES Set S = 'first");
    query->SQL().Add("second' Where N = 0");
    query->ExecSQL();
    EXPECT_EQ(Note(), "0|first\r\nsecond");
}

TEST_F(QueryTest, StaysPreparedUntilItsTextChanges) {
    query->SQL().Add("Update NOTES Set N = N + 1");
    query->ExecSQL();
    // The second run uses the kept statement: N goes from 0 to 1 to 2. S is still NULL and reads
    // as empty text.
    query->ExecSQL();
    EXPECT_EQ(Note(), "2|");
    query->SQL().Clear();
    query->SQL().Add("Update NOTES Set N = N * 10");
    // 2 * 10 gives 20; had the old statement survived the change of text, N would be 3.
    query->ExecSQL();
    EXPECT_EQ(Note(), "20|");
}

TEST_F(QueryTest, ErrorsBeginWithTheComponentName) {
    query->SQL().Add("Update NOSUCH Set N = 1");
    std::string raised = Raised([&] { query->ExecSQL(); });
    // The expected text comes from the client itself, so the test fixes only the class and the
    // component's name in front.
    EXPECT_EQ(raised, "EADSDatabaseError: qryFix: " + AceErrorText());
    EXPECT_EQ(Raised([&] { query->Open(); }),
              "EADSDatabaseError: qryFix: A query returns no records here; execute it with ExecSQL");
    EXPECT_EQ(Raised([&] { query->SetProperty("ParamData", Lines({"x"})); }),
              "EReadError: Invalid property value for ParamData");
}

TEST_F(QueryTest, FixStatementChangesTheProcedureCodesOfADictionary) {
    installation::Database database;
    database.procedures = {{"P1", "A", std::nullopt}, {"P2", "D", std::nullopt}, {"P3", "H", false},
                           {"P4", "G", true},         {"P5", std::nullopt, std::nullopt}};
    connection->SetConnectPath(installation::MakeDatabase(folder / "db", database));
    query->SQL().Clear();
    // Each Add scans the text so far, so every beginning of the statement, cut at a line end, must
    // pass the client's parameter scan.
    for (const std::string& line : installation::FixStatementLines({.changeFalseToTrue = true})) query->SQL().Add(line);
    query->ExecSQL();
    // P1 with code A and no value becomes true, and P3 changes from false to true. P2 with code D
    // and P5 without a code keep their missing value, and P4 was true already.
    EXPECT_EQ(installation::ReadProcedures(connection->ConnectPath()),
              (std::vector<installation::Procedure>{{"P1", "A", true},
                                                    {"P2", "D", std::nullopt},
                                                    {"P3", "H", true},
                                                    {"P4", "G", true},
                                                    {"P5", std::nullopt, std::nullopt}}));
}

}  // namespace
