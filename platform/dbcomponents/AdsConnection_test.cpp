/*
 * Exercises the connection together with a table and a query bound to it, against databases made
 * in a folder of the test's own. Most connecting happens indirectly, when the table opens or the
 * query executes, so the tests also cover the path from a data set through its connection to the
 * client. Raised turns an exception into text of the form "class: message", or "no error", which
 * the tests compare. Several steps depend on a disconnect in between, since Connect does nothing
 * while a handle is held.
 */
#include "AdsConnection.h"

#include <gtest/gtest.h>

#include <optional>

#include "AdsErrors.h"
#include "AdsQuery.h"
#include "AdsTable.h"
#include "components/ComponentTesting.h"
#include "installation/FixStatement.h"
#include "installation/TempFolder.h"

using classlib::TComponent;
using classlib::TPropertyValue;
using namespace component_testing;
using namespace dbcomponents;

namespace {

// The database side of the window: a connection with its table and query.
class ConnectionTest : public testing::Test {
protected:
    // Leaves the connect path empty, so a test must set one before anything can open or execute.
    // User name and password are set here but reach the client only when the path names a
    // dictionary.
    ConnectionTest() {
        connection->SetName("AdsConnection2");
        connection->SetUsername("VadoDaze");
        connection->SetPassword("secret");
        options->SetName("tblOptions");
        options->SetAdsConnection(connection);
        options->SetTableName("MWOPT");
        fix->SetName("qryFix");
        fix->SetAdsConnection(connection);
        for (const std::string& line : installation::FixStatementLines({})) fix->SQL().Add(line);
    }

    // Members are destroyed in reverse order, so owner goes while folder still exists. The three
    // components take the address of owner and must therefore be declared after it.
    installation::TempFolder folder{"connection"};
    TComponent owner{nullptr};
    TAdsConnection* connection = new TAdsConnection(&owner);
    TAdsTable* options = new TAdsTable(&owner);
    TAdsQuery* fix = new TAdsQuery(&owner);
};

TEST_F(ConnectionTest, ConnectPathChangesOnlyWhileDisconnected) {
    connection->SetConnectPath(folder.Path());
    connection->SetIsConnected(true);
    // The refused change must also leave the old path in place, which the next check confirms.
    EXPECT_EQ(Raised([&] { connection->SetConnectPath(folder / "other"); }),
              "AdsConnectionError: The TAdsConnection.ConnectPath may not be changed when IsConnected is TRUE");
    EXPECT_EQ(connection->ConnectPath(), folder.Path());
    connection->SetIsConnected(false);
    connection->SetConnectPath(folder / "other");
    EXPECT_EQ(connection->ConnectPath(), folder / "other");
}

// Runs the same query object against two databases with a disconnect in between. A statement still
// prepared for the first database would show up as a change there instead of in the second.
TEST_F(ConnectionTest, DisconnectClosesBoundDataSetsAndForgetsThePreparedStatement) {
    installation::Database database;
    database.procedures = {{"P1", "A", std::nullopt}};
    std::string first = installation::MakeDatabase(folder / "first", database);
    std::string second = installation::MakeDatabase(folder / "second", database);

    connection->SetConnectPath(first);
    options->Open();
    fix->ExecSQL();
    ASSERT_EQ(installation::ReadProcedures(first)[0].billPatient, true);
    // Puts the value back to null, so that a second execution on the first database would be
    // visible at the end of the test.
    installation::ExecuteScript(first, "UPDATE MWPRO SET Bill_Patient = NULL");

    connection->SetIsConnected(false);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_FALSE(options->Active());
    connection->SetIsConnected(false);  // nothing happens on a disconnected connection
    connection->SetConnectPath(second);
    // No explicit connect is needed: executing connects the bound connection to the new path.
    fix->ExecSQL();
    EXPECT_EQ(installation::ReadProcedures(second)[0].billPatient, true) << "executed on the new database";
    EXPECT_EQ(installation::ReadProcedures(first)[0].billPatient, std::nullopt) << "not on the old one";
}

// Covers a missing dictionary, a refused password and a missing directory. The message has no
// component name in front, unlike the errors that a data set raises for itself.
TEST_F(ConnectionTest, ConnectingErrorsCarryTheClientTextAlone) {
    installation::Database database;
    database.users = {{"VadoDaze", "right"}};
    std::string dictionary = installation::MakeDatabase(folder / "db", database);
    struct Case {
        std::string path;
        std::string password;
    };
    for (const Case& c : {Case{folder / "missing\\MWDDF.ADD", "secret"}, Case{dictionary, "wrong-password"},
                          Case{folder / "no such directory", "secret"}}) {
        SCOPED_TRACE(c.path);
        connection->SetConnectPath(c.path);
        connection->SetPassword(c.password);
        std::string raised = Raised([&] { options->Open(); });
        // Read straight after the failure, because the client keeps only the calling thread's last
        // error and another call could replace it.
        std::string clientText = AceErrorText();
        EXPECT_FALSE(clientText.empty());
        EXPECT_EQ(raised, "EADSDatabaseError: " + clientText);
        EXPECT_EQ(raised.find(c.password), std::string::npos) << "the password shows in no message";
        EXPECT_FALSE(connection->IsConnected());
    }
}

// Follows one password source through a missing setting, a directory login, a good password and a
// changed one, with asked counting the calls.
TEST_F(ConnectionTest, PasswordSourceIsAskedAtEachDictionaryLoginAndItsErrorComesBeforeTheClientIsCalled) {
    std::string dictionary = installation::MakeDatabase(folder / "db", {});
    connection->SetConnectPath(folder / "missing\\MWDDF.ADD");
    // Fails on purpose to leave a known text as the client's last error. If that text is unchanged
    // after the source throws, the client was not called in the meantime.
    Raised([&] { connection->Connect(); });
    std::string lastClientText = AceErrorText();
    ASSERT_FALSE(lastClientText.empty());

    // What the setting holds at each login; none: it is missing.
    std::optional<std::string> stored;
    int asked = 0;
    connection->SetPassword("not this one");
    // The lambda captures stored and asked by reference, so assigning to stored later changes what
    // the next login gets.
    connection->SetPasswordSource([&] {
        ++asked;
        if (!stored) throw EADSDatabaseError("The database password has not been set up.");
        return platform::SecretText(*stored);
    });
    connection->SetConnectPath(dictionary);
    EXPECT_EQ(Raised([&] { options->Open(); }), "EADSDatabaseError: The database password has not been set up.");
    EXPECT_EQ(AceErrorText(), lastClientText) << "the client was not called";

    connection->SetConnectPath(folder.Path());
    EXPECT_EQ(Raised([&] { connection->Connect(); }), "no error") << "a directory needs no password";
    connection->Disconnect();
    // The one call so far is the dictionary login that failed; the directory login in between
    // added none.
    EXPECT_EQ(asked, 1) << "the source was asked for a directory";

    connection->SetConnectPath(dictionary);
    stored = "secret";
    EXPECT_EQ(Raised([&] { options->Open(); }), "no error") << "the source's password in place of Password";
    // Without this the next Open would reuse the held connection and the changed password would
    // not be tried.
    connection->Disconnect();
    stored = "changed";
    EXPECT_NE(Raised([&] { options->Open(); }), "no error") << "a changed setting counts from the next login";
    // The three dictionary logins were made with no password, with "secret" and with "changed".
    EXPECT_EQ(asked, 3);

    // The login with "changed" failed, so the connection is already disconnected and the last Open
    // logs in afresh.
    connection->SetPasswordSource(nullptr);
    connection->SetPassword("secret");
    EXPECT_EQ(Raised([&] { options->Open(); }), "no error") << "without a source the Password counts again";
}

TEST_F(ConnectionTest, OnlyTheFirst254CharactersOfTheConnectPathCount) {
    std::string directory = folder.Path() + "\\";
    // Pads the directory so that the dictionary's path is exactly 254 characters. The file part
    // "\MWDDF.ADD" takes 10, so the directory must reach 244: a folder path of 44 with its
    // backslash gets 200 letters D. A folder path already longer than 244 would make the unsigned
    // subtraction wrap.
    directory.append(254 - directory.size() - std::string("\\MWDDF.ADD").size(), 'D');
    std::string dictionary = installation::MakeDatabase(directory, {});
    ASSERT_EQ(dictionary.size(), 254u);
    // The seven characters added make 261. Cut back to 254 the path ends in ".ADD" again and logs
    // in as a dictionary; uncut it would be taken for a directory.
    connection->SetConnectPath(dictionary + "\\beyond");
    options->Open();
    EXPECT_EQ(options->FieldByName("Data Version Number").AsInteger(), 28) << "logged in to the dictionary";
}

// The table is destroyed before its connection and the query after it, so both orders are covered.
TEST_F(ConnectionTest, DestroyingEitherSideUnbindsTheOther) {
    installation::MakeDatabase(folder.Path(), {});
    connection->SetConnectPath(folder / "MWDDF.ADD");
    options->Open();
    fix->ExecSQL();
    delete options;
    // Walks the list of bound data sets, which must no longer hold the deleted table.
    connection->Disconnect();
    EXPECT_FALSE(connection->IsConnected());

    fix->ExecSQL();
    delete connection;
    EXPECT_EQ(fix->AdsConnection(), nullptr);
    // With the pointer null and no DatabaseName to look up, the query has nothing to connect
    // through.
    EXPECT_EQ(Raised([&] { fix->ExecSQL(); }),
              "EADSDatabaseError: qryFix: One of the DatabaseName property or the AdsConnection property must have a value.");
}

TEST_F(ConnectionTest, TakesTheDescriptionsSettings) {
    auto set = [](std::vector<std::string> items) { return ItemsSetting(TPropertyValue::Kind::Set, items); };
    TAdsConnection& described = *new TAdsConnection(&owner);
    described.SetProperty("AdsServerTypes", set({"stADS_REMOTE", "stADS_LOCAL"}));
    described.SetProperty("LoginPrompt", BooleanSetting(false));
    described.SetProperty("Username", TextSetting("VadoDaze"));
    described.SetProperty("Password", TextSetting("secret"));
    // Not in the connection's own table of setters, so it is passed on to TComponent, which
    // accepts it.
    described.SetProperty("Left", IntegerSetting(24));
    EXPECT_EQ(described.AdsServerTypes(), stADS_REMOTE | stADS_LOCAL);
    EXPECT_FALSE(described.LoginPrompt());
    EXPECT_EQ(described.Username(), "VadoDaze");
    EXPECT_STREQ(described.ClassName(), "TAdsConnection");

    // The refused set leaves the earlier remote and local types in force, and the connect further
    // down relies on them.
    EXPECT_EQ(Raised([&] { described.SetProperty("AdsServerTypes", set({"stADS_NONE"})); }),
              "EReadError: Invalid property value for AdsServerTypes: stADS_NONE");
    EXPECT_EQ(Raised([&] { described.SetProperty("LoginPrompt", TextSetting("False")); }),
              "EReadError: Invalid property value for LoginPrompt");
    EXPECT_EQ(Raised([&] { described.SetProperty("ConnectTimeout", TextSetting("5")); }),
              "EReadError: Property ConnectTimeout does not exist");

    installation::MakeDatabase(folder.Path(), {});
    described.SetConnectPath(folder / "MWDDF.ADD");
    described.Connect();
    described.Disconnect();
    // The same path has just connected with local allowed, so the failure that follows comes from
    // the narrower set alone.
    described.SetProperty("AdsServerTypes", set({"stADS_REMOTE"}));
    std::string raised = Raised([&] { described.Connect(); });
    EXPECT_EQ(raised, "EADSDatabaseError: " + AceErrorText()) << "the client is told which server types it may use";
}

}  // namespace
