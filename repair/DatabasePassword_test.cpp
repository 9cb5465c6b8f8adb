#include "DatabasePassword.h"

#include <windows.h>
#include <wincred.h>

#include <gtest/gtest.h>

#include "AdsConnection.h"
#include "Installation.h"
#include "ProgramTesting.h"
#include "TempFolder.h"

using namespace repair_testing;

namespace {

bool PasswordStored() {
    PCREDENTIALA credential = nullptr;
    if (!CredReadA(repair::passwordTarget, CRED_TYPE_GENERIC, 0, &credential)) return false;
    CredFree(credential);
    return true;
}

std::string StoreCommand() { return ProgramFolder() + "\\StoreDatabasePassword.exe"; }

// The outcome of connecting, as the user would see it.
std::string Connecting(dbcomponents::TAdsConnection& connection) {
    try {
        connection.Connect();
    } catch (const classlib::Exception& error) {
        return error.Message();
    }
    return "connected";
}

// Each test starts and ends with no password stored for the current user.
class DatabasePassword : public ::testing::Test {
protected:
    void SetUp() override { CredDeleteA(repair::passwordTarget, CRED_TYPE_GENERIC, 0); }
    void TearDown() override { CredDeleteA(repair::passwordTarget, CRED_TYPE_GENERIC, 0); }

    // A connection set up as the window's AdsConnection2, pointed at a dictionary.
    std::string ConnectAs(const std::string& dictionary) {
        dbcomponents::TAdsConnection connection(nullptr);
        connection.SetUsername("VadoDaze");
        connection.SetPasswordSource(repair::ReadDatabasePassword);
        connection.SetConnectPath(dictionary);
        return Connecting(connection);
    }

    installation::TempFolder folder{"password"};
};

TEST_F(DatabasePassword, StoredWithTheSetupCommandItLogsInToTheDictionary) {
    struct Case {
        const char* typed;         // as piped into the setup command
        const char* dictionaries;  // the password that the dictionary holds
        bool connects;
    };
    const Case cases[] = {
        {"secret\r\n", "secret", true},
        {"p\xE9ss w0rd!\n", "p\xE9ss w0rd!", true},
        {"no line end", "no line end", true},
        {"wrong\r\n", "secret", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Finished stored = RunWithInput(StoreCommand(), c.typed);
        ASSERT_EQ(stored.exitCode, 0u) << stored.output;
        EXPECT_NE(stored.output.find("Zizuzadu/VadoDaze"), std::string::npos) << stored.output;
        EXPECT_EQ(stored.output.find(c.dictionaries), std::string::npos) << "the command showed the password";

        installation::Database database;
        database.users = {{"VadoDaze", c.dictionaries}};
        std::string dictionary = installation::MakeDatabase(folder / std::to_string(&c - cases), database);
        std::string outcome = ConnectAs(dictionary);
        if (c.connects) {
            EXPECT_EQ(outcome, "connected");
        } else {
            EXPECT_NE(outcome, "connected");
            EXPECT_EQ(outcome.find("wrong"), std::string::npos) << "the error shows the password: " << outcome;
        }
    }
}

TEST_F(DatabasePassword, MissingFailsTheDictionaryConnectionBeforeTheClientIsAskedAndSaysHowToStoreIt) {
    // The dictionary does not exist: the client would say so, were it asked.
    EXPECT_EQ(ConnectAs(folder / "MWDDF.ADD"),
              "The database password for the user VadoDaze is not stored on this computer. An administrator "
              "stores it for this Windows user as the generic credential Zizuzadu/VadoDaze with the command: "
              "cmdkey /generic:Zizuzadu/VadoDaze /user:VadoDaze /pass");
}

TEST_F(DatabasePassword, SetupCommandStoresNothingWithoutAPassword) {
    for (const char* typed : {"", "\r\n"}) {
        Finished stored = RunWithInput(StoreCommand(), typed);
        EXPECT_EQ(stored.exitCode, 1u) << stored.output;
        EXPECT_FALSE(PasswordStored());
    }
}

}  // namespace
