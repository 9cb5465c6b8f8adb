/*
 * Checks the repair window as a user first meets it, without pressing Run Fix. The fixture creates
 * the form through the application, shows it and waits for the focus to reach the button, and each
 * test then starts from that state. Some tests compare the real Win32 windows and the database
 * components with the values expected of the window's description. The others post keys and clicks
 * and pump messages until the effect shows, because posted input is handled only when the thread's
 * message loop runs.
 */
#include "Unit1.h"

#include <gtest/gtest.h>

#include "WinHandles.h"
#include "installation/FixStatement.h"
#include "window/WindowTesting.h"

using namespace classlib_testing;

namespace {

// The window rectangle comes in screen coordinates. Mapping from a null window, which stands for
// the screen, to the parent turns it into the parent's client coordinates. The RECT is passed as
// two points, its top left and bottom right corners.
RECT ClientBounds(HWND control) {
    RECT bounds;
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// Holds up to 255 characters and cuts off longer text. The buffer starts empty, so a window
// without text gives an empty string.
std::string TextOf(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool HasUserSection() {
    platform::unique_hkey key;
    // Opens the key without creating it, so asking does not itself bring the section into being.
    return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zizuzadu", 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// The repair window as the start-up makes it, shown, with no root data path recorded.
class RepairWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes what earlier runs left, so that a section found later must have been written
        // since this point.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zizuzadu");
        classlib::Application->CreateForm(Form1);
        Form1->Show();
        // The Tab test counts its steps from the button, so no test may start before the focus is
        // there.
        ASSERT_TRUE(PumpUntil([] { return FocusOf(GetCurrentThreadId()) == Form1->Button1->Handle(); }))
            << "the window did not open with the focus on its button";
    }
    void TearDown() override {
        delete Form1;
        // GoogleTest calls TearDown even after a failed assertion in SetUp. Clearing the global
        // keeps it from pointing at the deleted form until the next SetUp fills it.
        Form1 = nullptr;
    }
};

TEST_F(RepairWindow, OpensCentredWithItsCaptionClientAreaAndFrame) {
    HWND window = Form1->Handle();
    EXPECT_EQ(TextOf(window), "Update Procedure Code Bill Patient to True");
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    EXPECT_EQ(client.right, 378);
    EXPECT_EQ(client.bottom, 106);
    RECT frame;
    GetWindowRect(window, &frame);
    // The tolerance of one pixel absorbs the integer halving: a frame of odd width cannot sit
    // exactly in the middle of a screen of even width.
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    LONG style = GetWindowLongA(window, GWL_STYLE);
    for (LONG part : {WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(style & part, part) << "style " << std::hex << style << " lacks " << part;
    EXPECT_EQ(GetMenu(window), nullptr);
    // A window with an owner gets no taskbar button by default, so the application's window has to
    // be the owner.
    EXPECT_EQ(GetWindow(window, GW_OWNER), classlib::Application->Handle()) << "the window has a taskbar entry of its own";
    EXPECT_EQ(classlib::Application->MainForm(), Form1);
}

TEST_F(RepairWindow, HoldsTheButtonAndBoxesAsDescribed) {
    struct Control {
        classlib::TWinControl* control;
        const char* caption;
        RECT bounds;
        LONG kind;
    };
    const Control controls[] = {
        {Form1->Button1, "Run Fix", {16, 16, 16 + 75, 16 + 25}, BS_PUSHBUTTON},
        {Form1->CheckBox1, "Change False to True", {16, 56, 16 + 137, 56 + 17}, BS_AUTOCHECKBOX},
        {Form1->CheckBox2, "Include Outside Lab Charges", {16, 80, 16 + 161, 80 + 17}, BS_AUTOCHECKBOX},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.caption);
        // Fatal, unlike the checks after it, because the next line calls through the pointer.
        ASSERT_NE(c.control, nullptr);
        HWND window = c.control->Handle();
        EXPECT_EQ(GetParent(window), Form1->Handle());
        EXPECT_EQ(TextOf(window), c.caption);
        RECT bounds = ClientBounds(window);
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
        LONG style = GetWindowLongA(window, GWL_STYLE);
        // The button kinds are numbers within the type bits, not separate flags, so the bits are
        // masked out and compared whole.
        EXPECT_EQ(style & BS_TYPEMASK, c.kind);
        EXPECT_TRUE(style & WS_TABSTOP);
        EXPECT_TRUE(IsWindowEnabled(window));
        // Zeroed so that a control without a font of its own leaves an empty face name and fails
        // the comparison below.
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, "Tahoma");
        // A negative height is the character height without internal leading, in pixels: 8 points
        // at 96 dots per inch are 8 * 96 / 72, rounded to 11.
        EXPECT_EQ(font.lfHeight, -11);
        if (c.kind == BS_AUTOCHECKBOX) {
            EXPECT_EQ(SendMessageA(window, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        }
    }
    EXPECT_TRUE(Form1->Button1->OnClick) << "Run Fix is not bound to Button1Click";
}

TEST_F(RepairWindow, HoldsTheDatabaseComponentsAndConnectsNothing) {
    std::vector<std::pair<std::string, std::string>> components;
    for (classlib::TComponent* component : Form1->Components()) components.emplace_back(component->Name(), component->ClassName());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Button1", "TButton"},         {"CheckBox1", "TCheckBox"},          {"CheckBox2", "TCheckBox"},
        {"AdsConnection1", "TAdsConnection"}, {"dbList", "TAdsTable"},      {"AdsConnection2", "TAdsConnection"},
        {"qryFix", "TAdsQuery"},        {"tblOptions", "TAdsTable"}};
    // Compares the lists in order, so a component created in another place fails just as a missing
    // one does.
    EXPECT_EQ(components, expected) << "names, classes or creation order differ";

    using namespace dbcomponents;
    EXPECT_EQ(Form1->AdsConnection1->AdsServerTypes(), TAdsServerTypes{stADS_REMOTE | stADS_LOCAL});
    EXPECT_EQ(Form1->AdsConnection2->AdsServerTypes(), TAdsServerTypes{stADS_REMOTE | stADS_LOCAL});
    EXPECT_TRUE(Form1->AdsConnection1->LoginPrompt());
    EXPECT_FALSE(Form1->AdsConnection2->LoginPrompt());
    EXPECT_EQ(Form1->AdsConnection1->Username(), "");
    EXPECT_EQ(Form1->AdsConnection2->Username(), "VadoDaze");
    EXPECT_EQ(Form1->dbList->AdsConnection(), Form1->AdsConnection1);
    EXPECT_EQ(Form1->qryFix->AdsConnection(), Form1->AdsConnection2);
    EXPECT_EQ(Form1->tblOptions->AdsConnection(), Form1->AdsConnection2);
    EXPECT_EQ(Form1->dbList->TableName(), "MWDBLIST");
    EXPECT_EQ(Form1->tblOptions->TableName(), "MWOPT");
    // The description holds only the first line of the statement. Button1Click clears the list and
    // adds all three lines anew on each run. The count is fatal because the next line reads
    // element 0.
    ASSERT_EQ(Form1->qryFix->SQL().Count(), 1);
    EXPECT_EQ(Form1->qryFix->SQL()[0], installation::FixStatementLines({})[0]);

    for (TAdsConnection* connection : {Form1->AdsConnection1, Form1->AdsConnection2}) {
        EXPECT_FALSE(connection->IsConnected()) << connection->Name();
        EXPECT_EQ(connection->ConnectPath(), "") << connection->Name();
    }
    // The element type is spelled out because the pointers are of different classes and share only
    // the base TAdsDataSet.
    for (TAdsDataSet* dataSet : std::initializer_list<TAdsDataSet*>{Form1->dbList, Form1->qryFix, Form1->tblOptions})
        EXPECT_FALSE(dataSet->Active()) << dataSet->Name();
    EXPECT_FALSE(HasUserSection()) << "building the window wrote to the registry";
}

TEST_F(RepairWindow, TabMovesFromTheButtonThroughBothBoxesAndBack) {
    const HWND order[] = {Form1->CheckBox1->Handle(), Form1->CheckBox2->Handle(), Form1->Button1->Handle()};
    // The focus starts on the button, so the third Tab must wrap round to it. Each key goes to
    // whichever window has the focus at that moment.
    for (HWND next : order) {
        PostKey(FocusOf(GetCurrentThreadId()), VK_TAB);
        EXPECT_TRUE(PumpUntil([&] { return FocusOf(GetCurrentThreadId()) == next; }))
            << "Tab went to \"" << TextOf(FocusOf(GetCurrentThreadId())) << "\", not \"" << TextOf(next) << "\"";
    }
}

TEST_F(RepairWindow, TwoClicksBringABoxBackToUnchecked) {
    for (classlib::TCheckBox* box : {Form1->CheckBox1, Form1->CheckBox2}) {
        SCOPED_TRACE(box->Name());
        for (bool checked : {true, false}) {
            PostClick(box->Handle());
            EXPECT_TRUE(PumpUntil([&] { return box->Checked() == checked; })) << "not " << (checked ? "checked" : "unchecked");
            // Asks the control itself, since Checked gives only two values and a box with a third,
            // greyed state would not show there.
            EXPECT_NE(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
        }
    }
    EXPECT_TRUE(IsWindowEnabled(Form1->Button1->Handle()));
}

}  // namespace
