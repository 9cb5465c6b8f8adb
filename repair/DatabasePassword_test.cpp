/*
 * Checks the way of the database password from the Windows Credential Manager to the login at a
 * data dictionary. Some tests store it by running the setup command as a separate process, others
 * write the credential's bytes directly to get contents that the command wouldn't produce.
 * ConnectAs then connects with ReadDatabasePassword as the source and returns "connected" or the
 * error message. The tests use the real credential of the current user: running them deletes a
 * password stored there, and two runs at once for one user would disturb each other.
 */
#include "DatabasePassword.h"

#include <windows.h>
#include <wincred.h>

#include <gtest/gtest.h>

#include "AdsConnection.h"
#include "installation/Installation.h"
#include "installation/TempFolder.h"
#include "program/ProgramTesting.h"

using namespace repair_testing;

namespace {

bool PasswordStored() {
    PCREDENTIALA credential = nullptr;
    if (!CredReadA(repair::passwordTarget, CRED_TYPE_GENERIC, 0, &credential)) return false;
    // CredReadA allocates the credential, and the caller has to free it with CredFree.
    CredFree(credential);
    return true;
}

std::string StoreCommand() { return ProgramFolder() + "\\StoreDatabasePassword.exe"; }

// The outcome of connecting, as the user would see it.
std::string Connecting(dbcomponents::TAdsConnection& connection) {
    try {
        // Only class library errors become text; another exception would fail the test.
        connection.Connect();
    } catch (const classlib::Exception& error) {
        return error.Message();
    }
    return "connected";
}

// Each test starts and ends with no password stored for the current user.
class DatabasePassword : public ::testing::Test {
protected:
    // The result is ignored, because the call fails when there is nothing to delete, which is the
    // usual case.
    void SetUp() override { CredDeleteA(repair::passwordTarget, CRED_TYPE_GENERIC, 0); }
    void TearDown() override { CredDeleteA(repair::passwordTarget, CRED_TYPE_GENERIC, 0); }

    // A connection set up as the window's AdsConnection2, pointed at a dictionary.
    std::string ConnectAs(const std::string& dictionary) {
        // A new connection for each call, gone on return, so no case finds one still connected
        // from the case before.
        dbcomponents::TAdsConnection connection(nullptr);
        connection.SetUsername("VadoDaze");
        // Passed as a function and not called here: its errors must come out of Connect, where
        // Connecting turns them into the outcome.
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
    // A line end after the password is dropped, whether CR LF or LF, and may be missing, while the
    // blank inside a password stays. The byte E9 is stored as UTF-16 and must come back as the
    // same byte of the ANSI code page. The last password is stored without complaint, but the
    // login refuses it.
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
        // c is a reference into cases, so the difference is the case's index and each case gets a
        // folder of its own, 0 to 3.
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

// Stored by another tool than the setup command: a secret that is not exactly a password
// the login can take is refused with a message that says so, and never cut or guessed at.
TEST_F(DatabasePassword, StoredSecretThatIsNotAWholePasswordIsRefusedSayingWhy) {
    const std::string unreadable = "can't be read and must be stored again";
    const std::string outsideCodePage = "has characters outside this computer's ANSI code page";
    struct Case {
        const char* what;
        std::string secret;         // the credential's bytes
        const char* dictionaries;   // the password that the dictionary holds
        std::string outcome;        // "connected", or a part of the message
    };
    // Gives the text's bytes without a terminator: the five letters of "Qz7kW" become 10 bytes,
    // and one more "x" makes an odd 11.
    auto utf16 = [](std::wstring_view text) {
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    };
    using namespace std::string_view_literals;
    // In the refused cases the dictionary holds what a careless reading would produce: the text
    // without its odd byte, the part before the NUL, or a question mark for the lost letter. Such
    // a reading would log in and fail the test. The sv suffix keeps the NULs, at which a plain
    // literal would end. U+0416 is Cyrillic, so its case counts on an ANSI code page without that
    // letter.
    const Case cases[] = {
        {"whole UTF-16", utf16(L"Qz7kW"), "Qz7kW", "connected"},
        {"an odd number of bytes", utf16(L"Qz7kW") + "x", "Qz7kW", unreadable},
        {"a NUL inside", utf16(L"Qz7\0kW"sv), "Qz7", unreadable},
        {"a NUL at its end", utf16(L"Qz7kW\0"sv), "Qz7kW", unreadable},
        {"a letter outside the code page", utf16(L"Qz7\u0416kW"), "Qz7?kW", outsideCodePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CREDENTIALA credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = const_cast<char*>(repair::passwordTarget);
        credential.UserName = const_cast<char*>(repair::passwordUser);
        // The size is given in bytes, so the odd length reaches the store as it is;
        // StoreDatabasePassword takes whole UTF-16 units and couldn't write it.
        credential.CredentialBlobSize = static_cast<DWORD>(c.secret.size());
        credential.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<char*>(c.secret.data()));
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        ASSERT_TRUE(CredWriteA(&credential, 0)) << GetLastError();

        installation::Database database;
        database.users = {{"VadoDaze", c.dictionaries}};
        std::string outcome = ConnectAs(installation::MakeDatabase(folder / std::to_string(&c - cases), database));
        EXPECT_NE(outcome.find(c.outcome), std::string::npos) << outcome;
        // Only this message carries the command; the one about the code page asks for a password
        // without such characters instead.
        if (c.outcome == unreadable) {
            EXPECT_NE(outcome.find("cmdkey /generic:Zizuzadu/VadoDaze /user:VadoDaze /pass"), std::string::npos)
                << "does not say how to store it again: " << outcome;
        }
        // Each secret here begins with "Qz7", so even the first part of one in a message is
        // noticed.
        EXPECT_EQ(outcome.find("Qz7"), std::string::npos) << "the error shows the password: " << outcome;
    }
}

TEST_F(DatabasePassword, SetupCommandStoresNothingWithoutAPassword) {
    // Empty input and a bare line end both amount to no password. SetUp has removed an earlier
    // credential, so one found afterwards could only come from the command.
    for (const char* typed : {"", "\r\n"}) {
        Finished stored = RunWithInput(StoreCommand(), typed);
        EXPECT_EQ(stored.exitCode, 1u) << stored.output;
        EXPECT_FALSE(PasswordStored());
    }
}

}  // namespace
