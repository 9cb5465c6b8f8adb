/*
 * Checks what a caller sees while another writer holds SQLite's lock on a file. The fixture
 * shortens the busy timeout, builds a dictionary and a root directory, and connects and prepares
 * an update while the files are still free. ExpectWaitThenFailure then runs an operation under the
 * lock, where it must wait and fail, and once more after the release, where it must succeed. The
 * last test turns this round and checks that the client's own calls leave no lock behind.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "client/AceTestSupport.h"
#include "installation/Installation.h"
#include "installation/OtherWriter.h"
#include "installation/TempFolder.h"

using namespace ace32_test;
using installation::OtherWriter;
using installation::TempFolder;

namespace {

// In milliseconds. With the margins used below, a measured wait from 100 up to just under 2150
// passes.
constexpr uint32_t busyTimeout = 150;

class Lock : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come before Connect, because OpenDatabaseFile gives SQLite the timeout at
        // the moment it opens the file.
        ASSERT_EQ(AceSetBusyTimeout(busyTimeout), ACE_OK);
        dictionary_ = installation::MakeDatabase(folder_ / "DB", {});
        installation::MakeRoot(folder_.Path(), {"DB"});
        connection_ = Connect(dictionary_);
        ASSERT_EQ(AcePrepare(connection_.get(), "Update MWPRO Set [Bill_Patient] = True", update_.put()), ACE_OK)
            << LastErrorText();
    }
    // 3000 is the value Engine.cpp starts with; without this, later tests in the same process
    // would keep the short wait.
    void TearDown() override { AceSetBusyTimeout(3000); }

    // Runs the operation while the other writer holds the lock: it waits for the busy
    // timeout and fails with the client's text, naming subject; afterwards it succeeds.
    void ExpectWaitThenFailure(const std::string& file, const char* begin, const std::string& subject,
                               const std::function<ace_result()>& operation) {
        {
            // The inner block sets how long the lock lasts: the writer goes at its end, before the
            // operation is run again. The operation therefore has to be repeatable.
            OtherWriter writer(file, begin);
            ULONGLONG start = GetTickCount64();
            EXPECT_EQ(operation(), ACE_ERR_LOCKED);
            ULONGLONG waited = GetTickCount64() - start;
            EXPECT_GE(waited, busyTimeout - 50);
            EXPECT_LT(waited, busyTimeout + 2000);
            std::string text = LastErrorText();
            // rfind with position 0 looks only at the start, so this asks whether the text begins
            // with the number and the subject.
            EXPECT_EQ(text.rfind("Error 7006: " + subject, 0), 0u) << text;
            EXPECT_NE(text.find(": locked by another user"), std::string::npos) << text;
        }
        EXPECT_EQ(operation(), ACE_OK) << LastErrorText();
    }

    // Members are destroyed in reverse order: the statement goes before the connection that owns
    // it, and the folder goes last, when its files are closed.
    TempFolder folder_{"ace-lock"};
    std::string dictionary_;
    unique_connection connection_;
    unique_statement update_;
};

TEST_F(Lock, ReadersWaitForAnExclusiveWriterThenFail) {
    ExpectWaitThenFailure(dictionary_, "BEGIN EXCLUSIVE", "the data dictionary '" + dictionary_ + "'", [&] {
        unique_connection connection;
        return AceConnect(dictionary_.c_str(), "VadoDaze", "secret", localAndRemote, connection.put());
    });
    ExpectWaitThenFailure(dictionary_, "BEGIN EXCLUSIVE", "the table 'MWOPT'", [&] {
        unique_table table;
        return AceOpenTable(connection_.get(), "MWOPT", ACE_TABLE_DEFAULT, table.put());
    });
    // The table is opened before the lock is taken, so the wait shows that AceGotoFirst goes back
    // to the file and doesn't just rewind to records already in memory.
    unique_table options = OpenTable(connection_.get(), "MWOPT");
    ExpectWaitThenFailure(dictionary_, "BEGIN EXCLUSIVE", "the table 'MWOPT'",
                          [&] { return AceGotoFirst(options.get()); });
    unique_connection root = Connect(folder_.Path(), nullptr, nullptr);
    ExpectWaitThenFailure(folder_ / "MWDBLIST.ADT", "BEGIN EXCLUSIVE", "the table 'MWDBLIST'", [&] {
        unique_table table;
        return AceOpenTable(root.get(), "MWDBLIST", ACE_TABLE_ADT, table.put());
    });
}

TEST_F(Lock, StatementWaitsForAnotherWriterThenFails) {
    // BEGIN IMMEDIATE reserves the right to write, which stops a second writer but not readers.
    ExpectWaitThenFailure(dictionary_, "BEGIN IMMEDIATE", "the statement",
                          [&] { return AceExecute(update_.get(), nullptr); });
    // A writer that has not yet written still lets readers in.
    OtherWriter writer(dictionary_, "BEGIN IMMEDIATE");
    EXPECT_TRUE(OpenTable(connection_.get(), "MWOPT"));
}

TEST_F(Lock, LoginsAndTableOpensLeaveNoLockBehindEvenWhenTheyFail) {
    // This connection and the table below stay open on purpose: handles that are merely open must
    // not hold a lock.
    unique_connection loggedIn = Connect(dictionary_);
    unique_table options = OpenTable(connection_.get(), "MWOPT");
    unique_table missing;
    EXPECT_EQ(AceOpenTable(connection_.get(), "NOSUCH", ACE_TABLE_DEFAULT, missing.put()), ACE_ERR_NOT_FOUND);
    unique_connection refused;
    EXPECT_EQ(AceConnect(dictionary_.c_str(), "VadoDaze", "wrong", localAndRemote, refused.put()), ACE_ERR_LOGIN_REFUSED);
    // Another writer, which does not wait, gets the whole file at once.
    OtherWriter writer(dictionary_, "BEGIN EXCLUSIVE");
}

}  // namespace
