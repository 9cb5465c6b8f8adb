// The program as a person starts and ends it: copies of the built Orvessa_Brantix.exe,
// started under other names and with the show commands of shortcuts.

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "WinHandles.h"
#include "installation/Installation.h"
#include "installation/TempFolder.h"
#include "program/ProgramTesting.h"
#include "registry/RootDataPath.h"
#include "window/WindowTesting.h"

using namespace repair_testing;

namespace {

// The buffer starts as an empty string, so a call that fails gives "" instead of stray bytes. For
// a window of another process the system hands over the caption it keeps and sends no WM_GETTEXT,
// so a program that has stopped answering can't hold the test up here.
std::string TextOf(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// FALSE lets the copy replace an existing file. The title test needs that: its three cases share
// one folder, so ACE32.DLL is already there from the second case on.
bool CopyFromBuild(const std::string& name, const std::string& to) {
    return CopyFileA((ProgramFolder() + "\\" + name).c_str(), to.c_str(), FALSE);
}

// Every file under folder with its size and time of last change.
using FileState = std::map<std::string, std::tuple<DWORD, DWORD, ULONGLONG>>;
// Walks the tree depth first and adds to state, so one map holds all levels under their full
// paths. A folder that can't be listed adds nothing.
void AddFiles(const std::string& folder, FileState& state) {
    WIN32_FIND_DATAA entry;
    platform::unique_hfind search(FindFirstFileA((folder + "\\*").c_str(), &entry));
    if (!search) return;
    do {
        std::string name = entry.cFileName;
        // Without this the walk would enter the same folder through "." again and again and climb
        // out of it through "..".
        if (name == "." || name == "..") continue;
        // The two halves of the file time become one number that can be compared: a high half of 1
        // and a low half of 5 give 4294967301.
        ULONGLONG changed = (ULONGLONG(entry.ftLastWriteTime.dwHighDateTime) << 32) | entry.ftLastWriteTime.dwLowDateTime;
        state[folder + "\\" + name] = {entry.nFileSizeHigh, entry.nFileSizeLow, changed};
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) AddFiles(folder + "\\" + name, state);
    } while (FindNextFileA(search.get(), &entry));
}

// Every value of the billing system's registry section, with its type and data.
std::map<std::string, std::pair<DWORD, std::string>> SectionValues() {
    std::map<std::string, std::pair<DWORD, std::string>> values;
    platform::unique_hkey key;
    // A missing section gives an empty map, so a section that the program created between two
    // calls shows up as a difference.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zizuzadu", 0, KEY_READ, key.put()) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
        char name[256];
        BYTE data[1024];
        // RegEnumValueA takes the buffer sizes in these variables and writes the lengths found
        // back, so they must be set anew for each value. A length left over from a short name
        // would make the next longer one fail and end the listing early.
        DWORD nameLength = sizeof name, dataLength = sizeof data, type = 0;
        if (RegEnumValueA(key.get(), index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
        values[std::string(name, nameLength)] = {type, std::string(reinterpret_cast<char*>(data), dataLength)};
    }
    return values;
}

class Program : public ::testing::Test {
protected:
    // A copy of the program under name, with ACE32.DLL beside it or not.
    std::string Copy(const std::string& name, bool withClientLibrary = true) {
        // The checks are EXPECT and not ASSERT because ASSERT can't be used in a function that
        // returns a value. The path comes back even when a copy failed.
        std::string program = folder / name;
        EXPECT_TRUE(CopyFromBuild("Orvessa_Brantix.exe", program));
        if (withClientLibrary) {
            EXPECT_TRUE(CopyFromBuild("ACE32.DLL", folder / "ACE32.DLL"));
        }
        return program;
    }

    installation::TempFolder folder{"program"};
};

TEST_F(Program, TakesItsTitleFromTheExecutableName) {
    struct Case {
        const char* name;
        const char* title;
    };
    // The title is the file name up to its first dot, with the first letter kept and the others
    // lower-cased: "REPAIR.V2.EXE" gives "Repair" and "fixAll.exe" gives "fixall". "FIXALL" shows
    // that no extension is needed.
    for (Case c : {Case{"REPAIR.V2.EXE", "Repair"}, Case{"FIXALL", "Fixall"}, Case{"fixAll.exe", "fixall"}}) {
        SCOPED_TRACE(c.name);
        StartedProgram program(Copy(c.name));
        HWND application = program.WaitForWindow("TApplication");
        HWND window = program.WaitForWindow("TForm", true);
        ASSERT_TRUE(application && window) << "the program showed no window: " << program.State();
        EXPECT_EQ(TextOf(application), c.title) << "the taskbar entry's caption";
        EXPECT_EQ(TextOf(window), "Update Procedure Code Bill Patient to True");
        // The message is posted, not sent, so the test goes straight on to the wait, and a program
        // that doesn't close fails there.
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

// Closing before any run, with an installation recorded for the user.
class ProgramWithInstallation : public Program {
protected:
    void SetUp() override {
        // The root and its database both lie under "data", so a single walk by AddFiles covers the
        // whole installation.
        installation::MakeRoot(folder / "data", {folder / "data\\db1"});
        installation::MakeDatabase(folder / "data\\db1", {});
        registry_test::RecordRootDataPath(folder / "data");
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zizuzadu"); }
};

TEST_F(ProgramWithInstallation, ClosedBeforeAnyRunEndsWithExitCodeZeroAndTouchesNothing) {
    std::string executable = Copy("Orvessa_Brantix.exe");
    // Both snapshots are taken once the installation stands and before the first start. They are
    // compared after all three closings, so a difference may come from any of them.
    FileState filesBefore;
    AddFiles(folder / "data", filesBefore);
    auto valuesBefore = SectionValues();

    struct Way {
        const char* what;
        void (*close)(HWND application, HWND window);
    };
    // The first two ways go to the form, the third to the application window, which owns the
    // taskbar entry. For Alt+F4 the low bits give a repeat count of 1, and bit 29 says that Alt is
    // held down.
    const Way ways[] = {
        {"the close button", [](HWND, HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [](HWND, HWND window) { PostMessageA(window, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29)); }},
        {"Close on the taskbar entry", [](HWND application, HWND) { PostMessageA(application, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        StartedProgram program(executable);
        HWND application = program.WaitForWindow("TApplication");
        HWND window = program.WaitForWindow("TForm", true);
        ASSERT_TRUE(window) << "the window was not shown: " << program.State();
        way.close(application, window);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
    FileState filesAfter;
    AddFiles(folder / "data", filesAfter);
    EXPECT_TRUE(filesAfter == filesBefore) << "a file of the installation changed, appeared or went";
    EXPECT_TRUE(SectionValues() == valuesBefore) << "a registry value changed";
}

TEST_F(Program, ShowsItsWindowAsTheShortcutAsks) {
    struct Case {
        const char* what;
        WORD showCommand;
        bool windowVisible, maximised, entryMinimised;
    };
    // A minimised start leaves the form hidden and makes the application window iconic instead, so
    // the last two flags describe different windows.
    const Case cases[] = {
        {"normal", SW_SHOWNORMAL, true, false, false},
        {"maximised", SW_SHOWMAXIMIZED, true, true, false},
        {"minimised", SW_SHOWMINNOACTIVE, false, false, true},
    };
    std::string executable = Copy("Orvessa_Brantix.exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedProgram program(executable, c.showCommand);
        HWND application = program.WaitForWindow("TApplication");
        HWND window = program.WaitForWindow("TForm", c.windowVisible);
        ASSERT_TRUE(application && window) << "the program showed no window: " << program.State();
        if (!c.windowVisible) Sleep(200);  // time for a window that ought not to show to show
        EXPECT_EQ(bool(IsWindowVisible(window)), c.windowVisible);
        EXPECT_EQ(bool(IsZoomed(window)), c.maximised);
        EXPECT_EQ(bool(IsIconic(application)), c.entryMinimised);
        PostMessageA(application, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

TEST_F(Program, ConsentsToTheEndOfTheSessionAndEndsWithExitCodeZero) {
    StartedProgram program(Copy("Orvessa_Brantix.exe"));
    HWND application = program.WaitForWindow("TApplication");
    ASSERT_TRUE(program.WaitForWindow("TForm", true)) << "the window was not shown: " << program.State();
    DWORD_PTR consent = 0;
    ASSERT_TRUE(SendMessageTimeoutA(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 3000, &consent));
    EXPECT_TRUE(consent);
    // The system sends this message after the consent. The result isn't checked, as the program
    // may end while it handles the message; the exit code decides.
    SendMessageTimeoutA(application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 3000, nullptr);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(Program, DoesNotStartWithoutTheClientLibrary) {
    std::string executable = Copy("Orvessa_Brantix.exe", false);
    StartedProgram program(executable);
    DWORD start = GetTickCount(), exitCode = STILL_ACTIVE;
    bool windowShown = false;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. STILL_ACTIVE as the first value lets the loop start.
    while (exitCode == STILL_ACTIVE && GetTickCount() - start < 5000) {
        // One sighting is enough: the flag stays true even if the window is gone at the next look.
        windowShown = windowShown || program.AnyWindow();
        exitCode = program.WaitForExit(10);
    }
    EXPECT_EQ(exitCode, static_cast<DWORD>(0xC0000135)) << "not the loader's missing-library status";
    EXPECT_FALSE(windowShown);
}

TEST(Startup, AnErrorWhileTheApplicationObjectIsMadeShowsTheLastResortBoxAndGivesExitCodeOne) {
    StartedProgram program(ProgramFolder() + "\\StartupWithoutApplicationWindow.exe");
    HWND box = program.WaitForWindow("#32770", true);
    ASSERT_TRUE(box) << "no box; the program's exit code: " << program.WaitForExit(0);
    classlib_testing::SeenBox seen = classlib_testing::ReadBox(box);
    EXPECT_EQ(seen.caption, "Application Error");
    EXPECT_EQ(seen.text, "EWindowError: Can't register the window class TApplication: Class already exists");
    EXPECT_TRUE(seen.hasIcon) << "not shown as an error";
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(program.WaitForWindow("TForm", false, 0), nullptr) << "the window was made";
    // This is the message that a click on OK sends to the box.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.WaitForExit(), 1u);
}

}  // namespace
