/*
 * Checks ShowMessage once for each way of answering it. The call blocks, so it runs inside a
 * button handler while the test pumps messages, and a BoxWatcher set up beforehand records the
 * dialog and answers it. The test then compares the record with what is expected and looks at the
 * form's state after the dialog.
 */
#include "Dialogs.h"

#include <gtest/gtest.h>

#include "window/ProbeForm.h"
#include "window/WindowTesting.h"

using namespace classlib;
using namespace classlib_testing;

namespace {

class MessageDialog : public ::testing::TestWithParam<Answer> {};

TEST_P(MessageDialog, ShowsTheTextCentredAndModalUntilAnswered) {
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    // The form must be active first, or the last check could not show that the activation came
    // back.
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    bool returned = false;
    form->onButton = [&] {
        ShowMessage("Process finished.");
        returned = true;
    };

    BoxWatcher watcher(GetCurrentThreadId(), GetParam(), form->Handle());
    PostClick(form->Button1->Handle());
    ASSERT_TRUE(PumpUntil([&] { return returned; })) << "the dialog was not closed by its answer";

    // Stops the test here when nothing was seen, as front() needs an element.
    ASSERT_EQ(watcher.Seen().size(), 1u);
    SeenBox box = watcher.Seen().front();
    EXPECT_EQ(box.className, "TMessageForm");
    EXPECT_EQ(box.caption, Application->Title());
    EXPECT_EQ(box.text, "Process finished.");
    EXPECT_FALSE(box.hasIcon);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(box.watchedWindowEnabled) << "the window took input while the dialog was open";
    int centreX = (box.bounds.left + box.bounds.right) / 2, centreY = (box.bounds.top + box.bounds.bottom) / 2;
    // Halving whole pixels can shift the centre by one.
    EXPECT_NEAR(centreX, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR(centreY, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); })) << "the window did not get the activation back";
    delete form;
}

// GoogleTest puts these into the test names, so they must be unique and made of letters, digits or
// underscores.
std::string AnswerName(const ::testing::TestParamInfo<Answer>& info) {
    switch (info.param) {
    case Answer::Enter: return "Enter";
    case Answer::Escape: return "Escape";
    case Answer::ClickOk: return "ClickOk";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(ByEachAnswer, MessageDialog, ::testing::Values(Answer::Enter, Answer::Escape, Answer::ClickOk),
                         AnswerName);

}  // namespace
