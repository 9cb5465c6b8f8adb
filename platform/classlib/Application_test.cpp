/*
 * Checks the title rule, the application window and the last-resort error box on real windows. The
 * tests share the one global Application, so each must leave it as it was.
 */
#include "Application.h"

#include <gtest/gtest.h>

#include "window/ProbeForm.h"
#include "window/WindowTesting.h"

using namespace classlib;
using namespace classlib_testing;

namespace {

TEST(ProgramTitle, DropsTheFolderAndLowersAccentedLettersToo) {
    struct Case {
        const char* path;
        const char* title;
    };
    // The plain names are tried on real copies of the program; here the rest of the rule.
    const Case cases[] = {
        {"C:\\Fix.Dir\\TOOL", "Tool"},
        {"C:\\Tools\\\xC9TAPE.EXE", "\xC9tape"},
        {"C:\\Tools\\REPAR\xC9.EXE", "Repar\xE9"},
        {"TOOL.EXE", "Tool"},
    };
    // The leading \xC9 stays because the first character is kept; the final one becomes \xE9,
    // which holds under a code page such as Windows-1252.
    for (const Case& c : cases) EXPECT_EQ(ProgramTitle(c.path), c.title) << c.path;
}

TEST(ApplicationWindow, CarriesTheTitleAndOwnsTheMainWindow) {
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    char caption[256] = "";
    GetWindowTextA(Application->Handle(), caption, sizeof caption);
    EXPECT_EQ(caption, Application->Title());
    EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), Application->Handle());
    RECT bounds;
    GetWindowRect(Application->Handle(), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 0);
    EXPECT_EQ(bounds.bottom - bounds.top, 0);
    // CreateForm may have made this form the main window, and later tests share that state.
    delete form;
}

TEST(Startup, AnErrorThatEscapesItShowsTheLastResortBoxAndGivesExitCodeOne) {
    // Made before RunProgram, which does not return until its message box is closed.
    BoxWatcher watcher(GetCurrentThreadId());
    int exitCode = RunProgram([] { throw EReadError("Line 3: Property Colour does not exist"); });
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    SeenBox box = watcher.Seen().front();
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.text, "EReadError: Line 3: Property Colour does not exist");
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(RunProgram([] {}), 0);
}

}  // namespace
