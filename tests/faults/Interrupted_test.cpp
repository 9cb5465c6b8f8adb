// The program killed while a database's fix statement runs: the statement is atomic, so
// that database is wholly fixed or untouched, and the next run completes the work.

#include "WinHandles.h"
#include "program/ProgramTesting.h"
#include "repair/FaultTesting.h"

using namespace faults;
using namespace repair_testing;

namespace {

std::string Program() { return repair_testing::ProgramFolder() + "\\Orvessa_Brantix.exe"; }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

ULONGLONG LastWritten(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Waits until the engine has begun to write a statement's changes into the database file
// at path, which it does only once the statement's journal is in force: its header, the
// engine completes once the journal is safely on disk, begins with non-zero bytes. False
// when that does not happen within timeoutMs.
bool WaitUntilWriting(const std::string& database, DWORD timeoutMs) {
    const ULONGLONG unchanged = LastWritten(database);
    for (ULONGLONG start = GetTickCount64(); GetTickCount64() - start <= timeoutMs;) {
        // Shared in every way, so that the engine goes on writing and deleting it.
        platform::unique_hfile journal(CreateFileA((database + "-journal").c_str(), GENERIC_READ,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                   OPEN_EXISTING, 0, nullptr));
        char header[8] = {};
        DWORD read = 0;
        if (journal && ReadFile(journal.get(), header, sizeof header, &read, nullptr) && read == sizeof header &&
            std::string(header, sizeof header) != std::string(sizeof header, '\0') && LastWritten(database) != unchanged)
            return true;
    }
    return false;
}

// The program's window, once shown.
HWND ShownWindow(const StartedProgram& program) {
    HWND window = program.WaitForWindow("TForm", true);
    EXPECT_NE(window, nullptr) << "the window did not open: " << program.State();
    return window;
}

// Clicks "Run Fix" in the window, as the mouse would.
void PressRunFix(HWND window) {
    HWND button = FindWindowExA(window, nullptr, "BUTTON", "Run Fix");
    ASSERT_NE(button, nullptr) << "no button \"Run Fix\"";
    classlib_testing::PostClick(button);
}

class KilledRun : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetUserSettings();
        StorePassword("secret");
    }
    void TearDown() override {
        ForgetUserSettings();
    }
    installation::TempFolder folder{"killed"};
};

TEST_F(KilledRun, LeavesTheDatabaseWhollyFixedOrUntouchedAndTheNextRunCompletesIt) {
    installation::Database small, large;
    small.procedures = EveryKindOfProcedure();
    // Large enough that the statement runs for a while and spills changed pages to the
    // file before it commits.
    for (int copy = 0; copy < 10'000; ++copy)
        for (const Procedure& procedure : small.procedures) large.procedures.push_back(procedure);
    std::string first = installation::MakeDatabase(folder / "DB1", small);
    std::string second = installation::MakeDatabase(folder / "DB2", large);
    installation::MakeRoot(folder.Path(), {folder / "DB1", folder / "DB2"});
    RecordRootDataPath(folder.Path());

    {
        StartedProgram program(Program());
        HWND window = ShownWindow(program);
        PressRunFix(window);
        // Killed while DB2's file holds some of the statement's changes, not yet all.
        ASSERT_TRUE(WaitUntilWriting(second, 20000)) << "the fix statement was not caught writing DB2";
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        platform::unique_handle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
        ASSERT_TRUE(process);
        EXPECT_TRUE(TerminateProcess(process.get(), 9));
        EXPECT_EQ(program.WaitForExit(), 9u);
    }
    EXPECT_EQ(installation::ReadProcedures(first), Fixed(small.procedures)) << "DB1, fixed before the kill";
    // The next connection that opens DB2 rolls back whatever the killed statement left.
    installation::ExecuteScript(second, "SELECT count(*) FROM MWPRO");
    std::vector<Procedure> afterKill = installation::ReadProcedures(second);
    EXPECT_TRUE(afterKill == large.procedures || afterKill == Fixed(large.procedures))
        << "DB2 was left part-way through the fix";
    EXPECT_FALSE(Exists(second + "-journal")) << "the journal of the killed statement is still there";

    StartedProgram program(Program());
    HWND window = ShownWindow(program);
    classlib_testing::BoxWatcher watcher(GetWindowThreadProcessId(window, nullptr));
    PressRunFix(window);
    EXPECT_EQ(program.WaitForExit(20000), 0u) << "the new run did not end the program";
    std::vector<SeenBox> seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Process finished.");
    EXPECT_EQ(installation::ReadProcedures(first), Fixed(small.procedures));
    EXPECT_TRUE(installation::ReadProcedures(second) == Fixed(large.procedures)) << "DB2 not completed";
}

}  // namespace
