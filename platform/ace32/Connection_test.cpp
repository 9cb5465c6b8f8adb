/*
 * Drives AceConnect and AceDisconnect from the caller's side, on real files built in a temp
 * folder. A path to a dictionary file goes through the login with user and password, while a path
 * to a directory needs neither and opens the table files lying in it. Refusals are checked by
 * result code and by the wording of LastErrorText, so a changed message breaks these tests too.
 * Two tests move the process's current directory and must put it back, because the whole process
 * shares it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "AnsiText.h"
#include "client/AceTestSupport.h"
#include "installation/Installation.h"
#include "installation/TempFolder.h"

using namespace ace32_test;
using installation::TempFolder;

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(Connection, DirectoryConnectionOpensItsFreeTables) {
    TempFolder folder("ace-dir");
    // The three records cover a plain path, a missing value and trailing blanks. They must read
    // back as the path, an empty string and "two  " with both blanks kept.
    installation::MakeRoot(folder.Path(), {"C:\\DATA\\ONE\\", std::nullopt, "two  "});
    unique_connection connection = Connect(folder.Path(), nullptr, nullptr);
    // Starting from -1, which is neither answer, shows that the call really wrote the 0.
    int isDictionary = -1;
    ASSERT_EQ(AceIsDictionaryConnection(connection.get(), &isDictionary), ACE_OK);
    EXPECT_EQ(isDictionary, 0);
    // The table is asked for in lower case on purpose: the lookup has to find it whatever the
    // case.
    unique_table table = OpenTable(connection.get(), "mwdblist");
    ASSERT_TRUE(table);
    char name[64];
    ace_field_kind kind{};
    ASSERT_EQ(AceGetFieldInfo(table.get(), 0, name, sizeof name, &kind), ACE_OK);
    EXPECT_STREQ(name, "Data Path");
    EXPECT_EQ(kind, ACE_FIELD_CHARACTER);
    EXPECT_EQ(ReadAll(table.get()), (Rows{{"C:\\DATA\\ONE\\"}, {""}, {"two  "}}));
}

TEST(Connection, DictionaryConnectionLogsInWithTheUserInAnyCase) {
    TempFolder folder("ace-dict");
    installation::MakeDatabase(folder.Path(), {});
    // Neither the spelling of the file name nor that of the user may matter. FindUser compares
    // names with COLLATE NOCASE, so "vadodaze" finds the user that other tests log in as
    // "VadoDaze".
    for (const char* path : {"\\MWDDF.ADD", "\\mwddf.add", "\\MwDdF.aDd"}) {
        SCOPED_TRACE(path);
        unique_connection connection = Connect(folder.Path() + path, "vadodaze", "secret");
        int isDictionary = -1;
        ASSERT_EQ(AceIsDictionaryConnection(connection.get(), &isDictionary), ACE_OK);
        EXPECT_EQ(isDictionary, 1);
        unique_table options = OpenTable(connection.get(), "MWOPT");
        // Field 0 is read straight after opening, without a move to the first record, so an opened
        // table must already stand on one.
        int64_t version = 0;
        ASSERT_EQ(AceGetInteger(options.get(), 0, &version), ACE_OK) << LastErrorText();
        EXPECT_EQ(version, 28);
    }
}

TEST(Connection, RefusedLoginNamesTheUserAndNeverThePassword) {
    TempFolder folder("ace-login");
    installation::Database withUser;
    withUser.users = {{"VadoDaze", "right-one"}};
    std::string dictionary = installation::MakeDatabase(folder / "users", withUser);
    installation::Database withoutUsers;
    // Without dd_users, CheckLogin never looks for the user, and the refusal must still be the
    // ordinary one instead of an SQL error about a missing table.
    withoutUsers.withUsersTable = false;
    std::string noUsers = installation::MakeDatabase(folder / "nousers", withoutUsers);
    struct Case {
        const char* what;
        std::string path;
        // Null is handed to AceConnect as it is; the refusal is then expected to show an empty
        // name, ''.
        const char* user;
        const char* password;
    } cases[] = {
        {"wrong password", dictionary, "VadoDaze", "wrong-one"},
        {"password in another case", dictionary, "VadoDaze", "RIGHT-ONE"},
        {"empty password", dictionary, "VadoDaze", ""},
        {"unknown user", dictionary, "Somebody", "right-one"},
        {"no user at all", dictionary, nullptr, nullptr},
        {"dictionary without users", noUsers, "VadoDaze", "right-one"},
    };
    // The cases share one expected code and one form of text, so a caller can't tell an unknown
    // user from a wrong password or a missing users table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unique_connection connection;
        EXPECT_EQ(AceConnect(c.path.c_str(), c.user, c.password, localAndRemote, connection.put()),
                  ACE_ERR_LOGIN_REFUSED);
        EXPECT_FALSE(connection);
        std::string text = LastErrorText();
        EXPECT_NE(text.find("Error 7005: "), std::string::npos) << text;
        EXPECT_NE(text.find("'" + std::string(c.user ? c.user : "") + "'"), std::string::npos) << text;
        // An empty password has to be left out here: find("") matches at position 0 of any text,
        // so the check would fail without a leak.
        if (c.password && *c.password) {
            EXPECT_EQ(text.find(c.password), std::string::npos) << text;
        }
    }
}

TEST(Connection, MissingOrForeignFilesFailWithTheClientsText) {
    TempFolder folder("ace-missing");
    // The name only begins like the dictionary's, so MWDDF.ADD itself still doesn't exist.
    installation::MakeDirectory(folder / "MWDDF.ADD.dir");
    // A directory that bears a dictionary's name must count as a missing file, not as something to
    // open.
    CreateDirectoryA((folder / "DIRECTORY.ADD").c_str(), nullptr);
    // Setting user_version makes SQLite write a valid file that has no tables. It opens as a
    // database, and the login then fails for want of dd_users.
    installation::ExecuteScript(folder / "EMPTYDB.ADD", "PRAGMA user_version = 1");
    installation::WriteBytes(folder / "TEXT.ADD",
                             "this file is plain text and no database at all, long enough to be read as a header");
    struct Case {
        std::string path;
        ace_result expected;
        const char* inText;
    } cases[] = {
        {folder / "MWDDF.ADD", ACE_ERR_NOT_FOUND, "does not exist"},
        {folder / "DIRECTORY.ADD", ACE_ERR_NOT_FOUND, "does not exist"},
        {folder / "TEXT.ADD", ACE_ERR_NOT_A_DATABASE, "is not a database"},
        {folder / "EMPTYDB.ADD", ACE_ERR_LOGIN_REFUSED, "refused the login"},
        {folder / "no such directory", ACE_ERR_NOT_FOUND, "does not exist"},
    };
    // The four failures stay distinct: nothing there, a directory in the file's place, a file
    // SQLite can't read, and a database that lets nobody in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        unique_connection connection;
        EXPECT_EQ(AceConnect(c.path.c_str(), "VadoDaze", "secret", localAndRemote, connection.put()), c.expected);
        std::string text = LastErrorText();
        EXPECT_NE(text.find(c.inText), std::string::npos) << text;
    }
}

TEST(Connection, OnlyTheLocalServerIsProvided) {
    TempFolder folder("ace-server");
    // The types are a bit mask. Any mask with the local bit connects, whatever else is set; remote
    // or internet without it, and 0, are refused.
    const struct {
        uint32_t types;
        ace_result expected;
    } cases[] = {
        {ACE_SERVER_LOCAL, ACE_OK},
        {ACE_SERVER_LOCAL | ACE_SERVER_REMOTE | ACE_SERVER_INTERNET, ACE_OK},
        {ACE_SERVER_REMOTE, ACE_ERR_SERVER_TYPE},
        {ACE_SERVER_REMOTE | ACE_SERVER_INTERNET, ACE_ERR_SERVER_TYPE},
        {0, ACE_ERR_SERVER_TYPE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types);
        unique_connection connection;
        EXPECT_EQ(AceConnect(folder.Path().c_str(), nullptr, nullptr, c.types, connection.put()), c.expected)
            << LastErrorText();
        // The handle must be filled exactly when the call succeeds, so a refused connect leaves
        // nothing to close.
        EXPECT_EQ(static_cast<bool>(connection), c.expected == ACE_OK);
        if (c.expected != ACE_OK) {
            EXPECT_NE(LastErrorText().find("local server"), std::string::npos) << LastErrorText();
        }
    }
}

TEST(Connection, OnlyTheFirst254BytesOfTheConnectPathCount) {
    TempFolder folder("ace-cut");
    // A directory whose dictionary path is exactly 254 bytes long.
    std::string directory = folder.Path() + "\\";
    // The padding fills the path up to the limit: "\MWDDF.ADD" takes 10 bytes, so the directory
    // gets 254 - 10 = 244, counting the temp folder and its backslash. The temp folder's own path
    // must be short enough to leave room, since the subtraction is unsigned.
    directory += std::string(254 - directory.size() - std::string("\\MWDDF.ADD").size(), 'd');
    std::string dictionary = installation::MakeDatabase(directory, {});
    ASSERT_EQ(dictionary.size(), 254u);
    // The first 254 bytes are the whole dictionary path, so the tail has to be dropped for this to
    // connect at all.
    unique_connection connection = Connect(dictionary + "IGNORED\\BEYOND.TXT");
    int isDictionary = 0;
    ASSERT_EQ(AceIsDictionaryConnection(connection.get(), &isDictionary), ACE_OK);
    EXPECT_EQ(isDictionary, 1);
    // Two bytes longer, the cut leaves "...\\MWDDF.A": a directory that does not exist.
    std::string longer = directory + "dd\\MWDDF.ADD";
    unique_connection cutShort;
    EXPECT_EQ(AceConnect(longer.c_str(), "VadoDaze", "secret", localAndRemote, cutShort.put()), ACE_ERR_NOT_FOUND);
    // The message must quote the path as cut, not as the caller passed it, and must call it a
    // directory.
    EXPECT_NE(LastErrorText().find("the directory '" + longer.substr(0, 254) + "'"), std::string::npos)
        << LastErrorText();
}

TEST(Connection, RelativePathsAreResolvedAgainstTheCurrentDirectory) {
    TempFolder folder("ace-relative");
    installation::MakeDatabase(folder / "DB", {});
    installation::MakeRoot(folder.Path(), {"DB"});
    // The old directory is kept to be restored at the end. Windows doesn't remove a directory
    // while it is a process's current one, and later tests would inherit it.
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(SetCurrentDirectoryA((folder / "DB").c_str()));
    {
        // Both kinds of path are resolved from DB: the bare file name is the dictionary inside it,
        // and ".." is the folder above, where MakeRoot put MWDBLIST.
        unique_connection dictionary = Connect("MWDDF.ADD");
        EXPECT_TRUE(OpenTable(dictionary.get(), "MWOPT"));
        unique_connection root = Connect("..", nullptr, nullptr);
        EXPECT_EQ(ReadAll(OpenTable(root.get(), "MWDBLIST").get()), (Rows{{"DB"}}));
    }
    SetCurrentDirectoryA(previous);
}

// The ANSI form of "CLINIC-\u014C" would be the look-alike "CLINIC-O", which exists beside it.
TEST(Connection, RelativePathInADirectoryTheCodePageCantNameFailsInsteadOfOpeningALookAlike) {
    TempFolder folder("ace-relative");
    installation::MakeDatabase(folder / "CLINIC-O", {});
    // The directory is created and entered through the wide API, because the ANSI calls can't pass
    // on a name that the code page lacks.
    std::wstring current = platform::AnsiToWide(folder.Path()) + L"\\CLINIC-\u014C";
    ASSERT_TRUE(CreateDirectoryW(current.c_str(), nullptr)) << GetLastError();
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
    unique_connection connection;
    EXPECT_EQ(AceConnect("MWDDF.ADD", "VadoDaze", "secret", localAndRemote, connection.put()), ACE_ERR_CODE_PAGE);
    // The whole text is compared. The character that can't be shown appears as <U+014C>, and the
    // number at the end is the code page in force on the machine running the test.
    EXPECT_EQ(LastErrorText(), "Error 7011: the connect path 'MWDDF.ADD' stands for '" + folder.Path() +
                                   "\\CLINIC-<U+014C>\\MWDDF.ADD', which can't be shown in this computer's code page " +
                                   std::to_string(GetACP()));
    SetCurrentDirectoryW(previous);
}

TEST(Connection, PathsWithBytesAbove0x7FOpenTheFilesTheyName) {
    TempFolder folder("ace-ansi");
    // SQLite takes its file names in UTF-8, so OpenDatabaseFile has to convert these bytes; passed
    // on raw they would name another file or none.
    std::string directory = folder / "Daten \xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\xFF\xA3";
    std::string dictionary = installation::MakeDatabase(directory, {});
    // One directory holds the dictionary and also serves as a root, so both kinds of connection
    // are tried on the same name. The record repeats that name, which checks the bytes on their
    // way through the stored text as well.
    installation::MakeRoot(directory, {directory + "\\"});
    // The file is where the ANSI name says, not under a name made of the raw bytes.
    EXPECT_NE(GetFileAttributesA(dictionary.c_str()), INVALID_FILE_ATTRIBUTES);
    unique_connection byDictionary = Connect(dictionary);
    EXPECT_TRUE(OpenTable(byDictionary.get(), "MWOPT"));
    unique_connection byDirectory = Connect(directory, nullptr, nullptr);
    EXPECT_EQ(ReadAll(OpenTable(byDirectory.get(), "MWDBLIST").get()), (Rows{{directory + "\\"}}));
}

TEST(Connection, DisconnectingClosesTablesAndStatementsAndReleasesTheFile) {
    TempFolder folder("ace-disconnect");
    std::string dictionary = installation::MakeDatabase(folder.Path(), {});
    // Plain pointers are used because the connection owns its table and statement. Wrappers would
    // close them a second time after AceDisconnect has already done so.
    ace_connection* connection = nullptr;
    ASSERT_EQ(AceConnect(dictionary.c_str(), "VadoDaze", "secret", localAndRemote, &connection), ACE_OK);
    ace_table* table = nullptr;
    ace_statement* statement = nullptr;
    ASSERT_EQ(AceOpenTable(connection, "MWOPT", ACE_TABLE_DEFAULT, &table), ACE_OK);
    ASSERT_EQ(AcePrepare(connection, "Update MWPRO Set [Bill_Patient] = True", &statement), ACE_OK);
    EXPECT_EQ(AceDisconnect(connection), ACE_OK);
    // SQLite opens its files without sharing them for deletion, so this succeeds only when no
    // handle to the dictionary is left open.
    EXPECT_TRUE(DeleteFileA(dictionary.c_str())) << GetLastError();
    // Disconnecting null is allowed and reports success, so cleanup code needs no test of its own.
    EXPECT_EQ(AceDisconnect(nullptr), ACE_OK);
}

TEST(Connection, NullArgumentsAreRefused) {
    ace_connection* connection = nullptr;
    // A null path, a null place for the result and an empty path are each refused as a bad
    // argument, before any question of whether a file exists.
    EXPECT_EQ(AceConnect(nullptr, nullptr, nullptr, localAndRemote, &connection), ACE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(AceConnect("C:\\", nullptr, nullptr, localAndRemote, nullptr), ACE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(AceConnect("", nullptr, nullptr, localAndRemote, &connection), ACE_ERR_INVALID_ARGUMENT);
    EXPECT_NE(LastErrorText().find("no connect path"), std::string::npos) << LastErrorText();
}

}  // namespace
