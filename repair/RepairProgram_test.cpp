// The repair run in the built program, as a person runs it: the program started as a
// shortcut starts it on an installation made for the test, the boxes and "Run Fix"
// clicked in its window, the box that the run ends with read and answered, the exit code
// and every database's rows checked afterwards.

#include <windows.h>
#include <wincred.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "DatabasePassword.h"
#include "Quorvane.h"
#include "program/ProgramTesting.h"
#include "repair/RepairTesting.h"
#include "window/WindowTesting.h"

using namespace repair_testing;
using classlib_testing::SeenBox;

namespace {

const char* const programTitle = "Orvessa_brantix";

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    for (DWORD start = GetTickCount(); !done();) {
        if (GetTickCount() - start > timeoutMs) return done();
        Sleep(10);
    }
    return true;
}

// The program's window, found once it is shown, and its controls found by their captions.
class RepairProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetUserSettings();
        StoreWithTheSetupCommand("secret");
    }
    void TearDown() override { ForgetUserSettings(); }

    // Stores password as an administrator does under Wine.
    static void StoreWithTheSetupCommand(const std::string& password) {
        Finished stored = RunWithInput(ProgramFolder() + "\\StoreDatabasePassword.exe", password + "\r\n");
        ASSERT_EQ(stored.exitCode, 0u) << stored.output;
    }

    // Starts the program and waits for its window.
    void Start() {
        program.emplace(ProgramFolder() + "\\Orvessa_Brantix.exe");
        window = program->WaitForWindow("TForm", true);
        ASSERT_TRUE(window) << "the window was not shown: " << program->State();
        runFix = FindWindowExA(window, nullptr, nullptr, "Run Fix");
        ASSERT_TRUE(runFix) << "no button \"Run Fix\"";
    }

    // Clicks the boxes whose state differs from choices and waits until they show it.
    void Choose(Choices choices) {
        for (auto [caption, wanted] : {std::pair{"Change False to True", choices.changeFalseToTrue},
                                       std::pair{"Include Outside Lab Charges", choices.includeOutsideLabCharges}}) {
            HWND box = FindWindowExA(window, nullptr, nullptr, caption);
            ASSERT_TRUE(box) << "no box \"" << caption << "\"";
            auto checked = [&] { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; };
            if (checked() == wanted) continue;
            classlib_testing::PostClick(box);
            ASSERT_TRUE(WaitUntil([&] { return checked() == wanted; })) << "\"" << caption << "\" took no click";
        }
    }

    // Presses "Run Fix", answers the box that the run ends with and waits until it is
    // gone; the box as it was shown.
    SeenBox PressRunFix(classlib_testing::Answer answer) {
        classlib_testing::BoxWatcher watcher(GetWindowThreadProcessId(window, nullptr), answer, window);
        classlib_testing::PostClick(runFix);
        WaitUntil([&] { return !watcher.Seen().empty() && (!IsWindow(window) || IsWindowEnabled(window)); });
        std::vector<SeenBox> seen = watcher.Seen();
        EXPECT_EQ(seen.size(), 1u) << "not one box at the end of the run";
        return seen.empty() ? SeenBox{} : seen.front();
    }

    // The error of a dictionary that refuses the password, as the run shows it.
    std::string RefusedLogin(const std::string& database) const {
        return "Error 7005: the data dictionary '" + NormalizeDataPath(installation / database) +
               "MWDDF.ADD' refused the login of user 'VadoDaze'";
    }

    TestInstallation installation{"program-run"};
    std::optional<StartedProgram> program;
    HWND window = nullptr;
    HWND runFix = nullptr;
};

class EveryChoice : public RepairProgram, public ::testing::WithParamInterface<Choices> {};

TEST_P(EveryChoice, FixesTheDatabasesThatQualifyReportsItAndEnds) {
    installation::Database below;
    below.versions = {std::int64_t{27}};
    installation::Database newer;
    newer.versions = {std::int64_t{30}};
    installation.AddDatabase("DB1");
    installation.AddDatabase("DB2", below);
    installation.AddDatabase("DB4", newer);
    installation.ListAndRecord({installation / "DB1", installation / "DB2", installation / "DB3", installation / "DB4"});

    Start();
    Choose(GetParam());
    SeenBox box = PressRunFix(classlib_testing::Answer::Enter);
    EXPECT_EQ(box.caption, programTitle);
    EXPECT_EQ(box.text, "Process finished.");
    EXPECT_FALSE(box.hasIcon);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(box.watchedWindowEnabled) << "the window took input while the message was open";
    EXPECT_EQ(box.enabledWindows, std::vector<std::string>{}) << "windows that took input while the message was open";
    EXPECT_EQ(program->WaitForExit(), 0u);
    installation.ExpectFixed({"DB1", "DB4"}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Boxes, EveryChoice,
                         ::testing::Values(Choices{false, false}, Choices{false, true}, Choices{true, false},
                                           Choices{true, true}),
                         [](const auto& info) { return NameOf(info.param); });

TEST_F(RepairProgram, ShowsTheErrorKeepsTheWindowOpenAndEndsWhenClosed) {
    installation.AddDatabase("DB1");
    // Made aside from the installation's databases, as its rows can't be read.
    installation::ExecuteScript(installation::MakeDatabase(installation / "DB2", {}), "DROP TABLE MWPRO");
    installation.AddDatabase("DB3");
    installation.ListAndRecord({installation / "DB1", installation / "DB2", installation / "DB3"});

    Start();
    SeenBox box = PressRunFix(classlib_testing::Answer::ClickOk);
    EXPECT_EQ(box.caption, programTitle);
    EXPECT_EQ(box.text, "qryFix: Error 7007: the statement failed: no such table: MWPRO.");
    EXPECT_TRUE(box.hasIcon) << "not shown as an error";
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(box.enabledWindows, std::vector<std::string>{}) << "windows that took input while the box was open";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(runFix); })) << "the button was not enabled again";
    EXPECT_TRUE(IsWindowVisible(window)) << "the window closed";
    EXPECT_EQ(program->WaitForExit(100), STILL_ACTIVE) << "the program ended";
    installation.ExpectFixed({"DB1"});

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program->WaitForExit(), 0u);
    installation.ExpectFixed({});
}

// The password is read at each press, so that one stored or changed while the program is
// open counts from the next run.
TEST_F(RepairProgram, APasswordStoredWhileTheProgramRunsCountsFromTheNextPress) {
    installation.AddDatabase("DB1");
    installation.ListAndRecord({installation / "DB1"});
    CredDeleteA(repair::passwordTarget, CRED_TYPE_GENERIC, 0);

    Start();
    EXPECT_EQ(PressRunFix(classlib_testing::Answer::ClickOk).text,
              "The database password for the user VadoDaze is not stored on this computer. An administrator "
              "stores it for this Windows user as the generic credential Zizuzadu/VadoDaze with the command: "
              "cmdkey /generic:Zizuzadu/VadoDaze /user:VadoDaze /pass.");
    StoreWithTheSetupCommand("wrong");
    EXPECT_EQ(PressRunFix(classlib_testing::Answer::ClickOk).text, RefusedLogin("DB1"));
    StoreWithTheSetupCommand("secret");
    EXPECT_EQ(PressRunFix(classlib_testing::Answer::Enter).text, "Process finished.");
    EXPECT_EQ(program->WaitForExit(), 0u);
    installation.ExpectFixed({"DB1"});
}

TEST_F(RepairProgram, APasswordChangedWhileTheProgramRunsCountsFromTheNextPress) {
    installation.AddDatabase("DB1");
    installation.ListAndRecord({installation / "DB1"});

    Start();
    StoreWithTheSetupCommand("wrong");
    EXPECT_EQ(PressRunFix(classlib_testing::Answer::ClickOk).text, RefusedLogin("DB1"));
    EXPECT_EQ(program->WaitForExit(100), STILL_ACTIVE) << "the program ended";
    installation.ExpectFixed({});
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program->WaitForExit(), 0u);
}

// MWDBLIST lists ...\CLINIC-\u014C alone; beside it stands ...\CLINIC-O, the look-alike that
// the system's best fit makes of that name in code page 1252. The run must fix neither.
TEST_F(RepairProgram, ListedPathThatTheCodePageCantHoldEndsTheRunNamingTheFieldAndChangesNothing) {
    installation.AddDatabase("CLINIC-O");
    // Made under a name of the code page, then moved to the listed one.
    installation.AddDatabase("LISTED");
    std::string listed = installation::EngineFileName(installation / "CLINIC-") + "\xC5\x8C";
    installation::MoveUtf8(installation::EngineFileName(installation / "LISTED"), listed);
    installation::AddStoredDataPath(installation.ListAndRecord({}), listed);

    Start();
    SeenBox box = PressRunFix(classlib_testing::Answer::ClickOk);
    EXPECT_EQ(box.text, "dbList: Error 7011: the text of the column 'Data Path' of the table 'MWDBLIST' can't be "
                        "shown in this computer's code page " +
                            std::to_string(GetACP()) + ": '" + installation / "CLINIC-<U+014C>'");
    EXPECT_TRUE(box.hasIcon) << "not shown as an error";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(runFix); })) << "the button was not enabled again";
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program->WaitForExit(), 0u);

    installation::MoveUtf8(listed, installation::EngineFileName(installation / "LISTED"));
    installation.ExpectFixed({});
}

}  // namespace
