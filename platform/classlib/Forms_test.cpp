/*
 * Drives a real probe window with posted clicks and keys and checks what a user would see: boxes,
 * activation, focus, closing and scaling. The fixture starts each of its tests with the window
 * active and Button1 focused. A test puts its behaviour in onButton and calls ClickButton, which
 * dispatches messages until the handler has run. Where a box may appear, a BoxWatcher has to exist
 * before the click, because the click does not return until the box is answered. The scaling test
 * works without the fixture and builds its own forms.
 */
#include "Forms.h"

#include <gtest/gtest.h>

#include <memory>

#include "Dialogs.h"
#include "window/ProbeForm.h"
#include "window/WindowTesting.h"

using namespace classlib;
using namespace classlib_testing;

namespace {

// A kind derived from EAbort, to show that descendants are silent too and not just the exact type.
CLASSLIB_DECLARE_EXCEPTION(EQuietStop, EAbort);

class ProbeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Application->CreateForm(form);
        // Fails if the application still held the form of an earlier test as its main window, so
        // TearDown has to delete each form.
        ASSERT_EQ(Application->MainForm(), form);
        form->Show();
        ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); })) << "the window never became active";
        // No control has been remembered yet, so the form gives the focus to its first tab stop,
        // expected to be Button1.
        ASSERT_TRUE(PumpUntil([&] { return FocusOf(GetCurrentThreadId()) == form->Button1->Handle(); }));
    }
    void TearDown() override { delete form; }

    // Clicks the button and dispatches until the click has been handled. A box that the
    // handler opens is modal: the click has been handled only once the box is gone.
    void ClickButton() {
        // Counting from the present value lets one test click several times. A failed assertion
        // below leaves only this helper, and the calling test goes on.
        int before = form->clicks;
        PostClick(form->Button1->Handle());
        ASSERT_TRUE(PumpUntil([&] { return form->clicks > before; })) << "the click never reached the handler";
    }

    TProbeForm* form = nullptr;
};

TEST_F(ProbeWindow, ErrorBoxShowsTheMessageWithAFullStopByItsLastCharacter) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // The endings that gain a full stop have character codes above that of the full stop itself,
    // 0x2E: the question mark is 0x3F, the colon 0x3A. The hyphen, 0x2D, and the closing
    // parenthesis, 0x29, lie below and gain none. The byte 0xE9 is negative where char is signed,
    // yet must count as above.
    const Case cases[] = {
        {"Disk full", "Disk full."}, {"Error 7", "Error 7."},    {"Done.", "Done."},
        {"(see above)", "(see above)"}, {"Stop!", "Stop!"},    {"Space ", "Space "},
        {"Ready?", "Ready?."},       {"Path:", "Path:."},      {"", ""},
        {"List [a]", "List [a]."},   {"Range 1-", "Range 1-"}, {"Caf\xE9", "Caf\xE9."},
    };
    BoxWatcher watcher(GetCurrentThreadId(), Answer::ClickOk, form->Handle());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("message \"") + c.message + "\"");
        // The watcher keeps the boxes of earlier cases, so a new one shows as growth of the list.
        size_t before = watcher.Seen().size();
        form->onButton = [&] { throw Exception(c.message); };
        ClickButton();
        ASSERT_TRUE(PumpUntil([&] { return watcher.Seen().size() > before; })) << "no error box";
        SeenBox box = watcher.Seen().back();
        EXPECT_EQ(box.text, c.shown);
        EXPECT_EQ(box.caption, Application->Title());
        EXPECT_TRUE(box.hasIcon) << "the box shows no icon";
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(box.owner, form->Handle()) << "the box is not owned by the active window";
        EXPECT_FALSE(box.watchedWindowEnabled) << "the window took input while the box was open";
    }
}

TEST_F(ProbeWindow, AnErrorOfNoStandardKindShowsAFixedText) {
    BoxWatcher watcher(GetCurrentThreadId(), Answer::ClickOk, form->Handle());
    // An int has no message to show, so the box must fall back on fixed words.
    form->onButton = [] { throw 42; };
    ClickButton();
    ASSERT_EQ(watcher.Seen().size(), 1u) << "no error box";
    SeenBox box = watcher.Seen().front();
    EXPECT_EQ(box.text, "An unknown error ended the action.");
    EXPECT_EQ(box.caption, Application->Title());
    EXPECT_TRUE(box.hasIcon) << "the box shows no icon";
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
}

TEST_F(ProbeWindow, AbortShowsNothing) {
    const std::function<void()> aborts[] = {[] { throw EAbort("quiet"); }, [] { throw EQuietStop("quieter"); }};
    BoxWatcher watcher(GetCurrentThreadId());
    for (const auto& abort : aborts) {
        form->onButton = abort;
        ClickButton();
    }
    // The text after the check is evaluated only when it fails, and then the list has a front
    // element.
    EXPECT_TRUE(watcher.Seen().empty()) << "a box appeared for an abort: " << watcher.Seen().front().text;
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    EXPECT_EQ(GetActiveWindow(), form->Handle());
}

TEST_F(ProbeWindow, WindowTakesInputAgainOnceTheErrorBoxIsDismissed) {
    BoxWatcher watcher(GetCurrentThreadId(), Answer::Enter);
    form->onButton = [] { throw Exception("Database not found"); };
    ClickButton();
    ASSERT_TRUE(PumpUntil([&] { return watcher.Seen().size() == 1; }));
    // The activation comes back through messages, so it is waited for before the focus is read.
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); })) << "the window did not get the activation back";
    EXPECT_EQ(FocusOf(GetCurrentThreadId()), form->Button1->Handle()) << "the focused control did not get the focus back";

    // A click that takes effect proves more than an enabled flag: the window really handles input
    // again.
    PostClick(form->CheckBox1->Handle());
    EXPECT_TRUE(PumpUntil([&] { return form->CheckBox1->Checked(); })) << "the check box took no click";
    // Without this the next click would throw and open the box again.
    form->onButton = nullptr;
    ClickButton();
    // The two are the click that threw and the plain one; the check box adds none.
    EXPECT_EQ(form->clicks, 2);
}

TEST_F(ProbeWindow, ABoxHoldsEveryOtherWindowOfTheProgramAndGivesThemBackWithTheFocus) {
    TProbeForm* second = nullptr;
    Application->CreateForm(second);
    // TearDown deletes only the first form, so this one needs an owner. It goes at the end of the
    // test, before TearDown.
    std::unique_ptr<TProbeForm> owned(second);
    // Shown without activation, so the first window stays active and is the one that must get the
    // activation back.
    second->ShowWithCommand(SW_SHOWNOACTIVATE);
    ASSERT_EQ(GetActiveWindow(), form->Handle());
    struct Case {
        const char* box;
        std::function<void()> handler;
    };
    const Case cases[] = {
        {"the error box", [] { throw Exception("Disk full"); }},
        {"the message dialog", [] { ShowMessage("Process finished."); }},
    };
    BoxWatcher watcher(GetCurrentThreadId());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        size_t before = watcher.Seen().size();
        form->onButton = c.handler;
        ClickButton();
        ASSERT_EQ(watcher.Seen().size(), before + 1) << "no box";
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // windows that were left enabled.
        EXPECT_EQ(watcher.Seen().back().enabledWindows, std::vector<std::string>{})
            << "windows that took input while the box was open";
        // The application's window is checked as well, since a modal scope disables it although it
        // has no size.
        for (auto [window, what] : {std::pair{form->Handle(), "the window"}, std::pair{second->Handle(), "the second window"},
                                    std::pair{Application->Handle(), "the application's window"}})
            EXPECT_TRUE(IsWindowEnabled(window)) << what << " takes no input after the box";
        EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); })) << "the window did not get the activation back";
        EXPECT_EQ(FocusOf(GetCurrentThreadId()), form->Button1->Handle()) << "the focused control did not get the focus back";
    }
}

TEST_F(ProbeWindow, EnterAndSpacePressTheFocusedButton) {
    // The two keys take different paths: Enter relies on the form's answer to DM_GETDEFID, while
    // Space is handled by the button itself.
    for (UINT key : {VK_RETURN, VK_SPACE}) {
        SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Space");
        int before = form->clicks;
        PostKey(form->Button1->Handle(), key);
        EXPECT_TRUE(PumpUntil([&] { return form->clicks == before + 1; })) << "clicks: " << form->clicks - before;
    }
}

TEST_F(ProbeWindow, ClosingTheMainWindowEndsTheLoopOnceTheHandlerHasReturned) {
    // The starting values are the failing ones, so a handler that never ran cannot pass the test.
    bool shownAfterClose = false, endedAtOnce = true;
    form->onButton = [&] {
        form->Close();
        shownAfterClose = IsWindowVisible(form->Handle());
        // Read inside the handler, where the quit request has been made but the loop has not yet
        // met it.
        endedAtOnce = Application->Terminated();
    };
    ClickButton();
    EXPECT_TRUE(shownAfterClose) << "closing hid the window";
    EXPECT_FALSE(endedAtOnce) << "the loop ended inside the handler";
    EXPECT_TRUE(PumpUntil([] { return Application->Terminated(); })) << "no quit message";
    EXPECT_TRUE(IsWindow(form->Handle())) << "closing destroyed the window";
}

TEST(WindowScaling, FollowsTheRatioOfTheFontsLineHeightHereToTextHeight) {
    // Tahoma at -11 is 13 pixels high here, at 96 pixels per inch.
    struct Case {
        int textHeight;
        RECT button;  // Left, Top, Width, Height as found
        SIZE client;
    };
    // At 13 the line height matches and nothing changes. At 26 everything halves with rounding: 75
    // gives 37.5 and so 38, 25 gives 12.5 and so 13, and the client area of 400 by 160 becomes 200
    // by 80.
    const Case cases[] = {{13, {16, 16, 75, 25}, {400, 160}}, {26, {8, 8, 38, 13}, {200, 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("TextHeight " + std::to_string(c.textHeight));
        TProbeForm form(nullptr);
        // PixelsPerInch 96 keeps the font at -11 on a screen of that density; on another one the
        // font would be scaled first and the expected numbers would not hold.
        ReadComponent(form,
                      "component P : TProbeForm\n ClientWidth = 400\n ClientHeight = 160\n Font.Name = \"Tahoma\"\n"
                      " Font.Height = -11\n PixelsPerInch = 96\n TextHeight = " + std::to_string(c.textHeight) +
                          "\n component Button1 : TButton\n  Left = 16\n  Top = 16\n  Width = 75\n  Height = 25\n end\nend",
                      TProbeForm::Published());
        RECT bounds;
        GetWindowRect(form.Button1->Handle(), &bounds);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, c.button.left);
        EXPECT_EQ(bounds.top, c.button.top);
        EXPECT_EQ(bounds.right - bounds.left, c.button.right);
        EXPECT_EQ(bounds.bottom - bounds.top, c.button.bottom);
        EXPECT_EQ(form.ClientWidth(), c.client.cx);
        EXPECT_EQ(form.ClientHeight(), c.client.cy);
    }
}

}  // namespace
