/*
 * Opens tables through TAdsTable on databases made in a temporary folder: free tables in a root
 * folder and tables of a data dictionary. The fixture names the connection and binds the list to
 * it both by name and by reference, but leaves the connect path empty for each test to set. The
 * tests cover finding the connection, connecting on demand, the order of records and the wording
 * of errors.
 */
#include "AdsTable.h"

#include <gtest/gtest.h>

#include "AdsConnection.h"
#include "components/ComponentTesting.h"
#include "installation/TempFolder.h"

using classlib::TComponent;
using namespace component_testing;
using namespace dbcomponents;

namespace {

// A window's root connection and its list of databases, made as the description makes them.
class TableTest : public testing::Test {
protected:
    TableTest() {
        connection->SetName("AdsConnection1");
        list->SetName("dbList");
        list->SetProperty("DatabaseName", TextSetting("AdsConnection1"));
        // The identifier is looked up among the components when it is set, so the connection must
        // have its name by now; an unknown name raises EReadError.
        list->SetProperty("AdsConnection", IdentifierSetting("AdsConnection1"));
        list->SetProperty("TableName", TextSetting("MWDBLIST"));
    }

    installation::TempFolder folder{"table"};
    TComponent owner{nullptr};
    TAdsConnection* connection = new TAdsConnection(&owner);
    TAdsTable* list = new TAdsTable(&owner);
};

TEST_F(TableTest, OpensItsTableThroughTheConnectionItConnects) {
    // The first path is stored with two trailing blanks and the second is NULL; they read back as
    // "C:\ONE" and as empty text.
    installation::MakeRoot(folder.Path(), {"C:\\ONE  ", std::nullopt});
    connection->SetConnectPath(folder.Path());
    list->SetActive(true);
    EXPECT_TRUE(connection->IsConnected());
    std::vector<std::string> paths;
    for (list->First(); !list->Eof(); list->Next()) paths.push_back(list->FieldByName("Data Path").AsString());
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\ONE", ""}));
    EXPECT_STREQ(list->ClassName(), "TAdsTable");
    EXPECT_EQ(list->TableType(), ttAdsADT);
}

TEST_F(TableTest, EmptyConnectPathIsRefusedBeforeConnecting) {
    const std::string refused =
        "EADSDatabaseError: dbList: One of the DatabaseName property or the AdsConnection property must have a value.";
    EXPECT_EQ(Raised([&] { list->Open(); }), refused);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_FALSE(list->Active());
    // With the reference and the name both cleared there is no connection to find, and the message
    // is the same as for an empty path.
    list->SetAdsConnection(nullptr);
    list->SetDatabaseName("");
    EXPECT_EQ(Raised([&] { list->Open(); }), refused) << "without any connection";
}

TEST_F(TableTest, DatabaseNameFindsTheConnectionOfTheSameOwnerInAnyCase) {
    // Two connections carry the same name under different owners, each with its own path, so the
    // record read tells which one was used.
    installation::MakeRoot(folder / "mine", {"C:\\MINE"});
    installation::MakeRoot(folder / "theirs", {"C:\\THEIRS"});
    TComponent otherOwner{nullptr};
    auto* theirs = new TAdsConnection(&otherOwner);
    theirs->SetName("AdsConnection1");
    theirs->SetConnectPath(folder / "theirs");
    connection->SetConnectPath(folder / "mine");

    // Clearing the reference leaves only the name to find the connection by, here in different
    // case.
    list->SetAdsConnection(nullptr);
    list->SetDatabaseName("adsCONNECTION1");
    list->Open();
    // Opening has filled in the connection that the name led to.
    EXPECT_EQ(list->AdsConnection(), connection);
    EXPECT_EQ(list->FieldByName("Data Path").AsString(), "C:\\MINE");
    connection->Disconnect();
    EXPECT_FALSE(list->Active()) << "bound by name, closed by the connection's disconnect";
}

TEST_F(TableTest, TableErrorsBeginWithTheComponentName) {
    // The folder holds no MWDBLIST, so connecting succeeds and only opening the table fails.
    connection->SetConnectPath(folder.Path());
    std::string raised = Raised([&] { list->Open(); });
    EXPECT_EQ(raised, "EADSDatabaseError: dbList: " + AceErrorText());
    EXPECT_TRUE(connection->IsConnected()) << "the connection itself succeeded";
    EXPECT_EQ(Raised([&] { list->SetProperty("AdsConnection", IdentifierSetting("AdsConnection9")); }),
              "EReadError: Invalid property value for AdsConnection: AdsConnection9");
}

TEST_F(TableTest, DictionaryTableOpensOnTheFirstRecordOfItsDefaultIndex) {
    struct Case {
        const char* what;
        std::optional<std::string> defaultIndex;
        std::vector<int> expected;
    };
    // The records are written as 27, 30, 28. The descending index gives 30, 28, 27, while without
    // a default index they come in the order written.
    const Case cases[] = {
        {"default index", "\"Data Version Number\" DESC", {30, 28, 27}},
        {"natural order", std::nullopt, {27, 30, 28}},
    };
    connection->SetUsername("VadoDaze");
    connection->SetPassword("secret");
    list->SetTableName("MWOPT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installation::Database database;
        database.versions = {std::int64_t{27}, std::int64_t{30}, std::int64_t{28}};
        database.optionsDefaultIndex = c.defaultIndex;
        // Ends the previous case before the path changes, and closes the list with it, so that
        // Open below reads the new dictionary.
        connection->Disconnect();
        connection->SetConnectPath(installation::MakeDatabase(folder / c.what, database));
        list->Open();
        std::vector<int> versions;
        // There is no First() before the loop: Open itself must leave the table on the first
        // record.
        for (; !list->Eof(); list->Next()) versions.push_back(list->FieldByName("Data Version Number").AsInteger());
        EXPECT_EQ(versions, c.expected);
    }
}

}  // namespace
