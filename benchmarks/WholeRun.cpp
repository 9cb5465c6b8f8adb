#include "WholeRun.h"

#include <windows.h>

#include <stdexcept>

#include "BenchInstallation.h"
#include "DatabasePassword.h"
#include "Forms.h"
#include "Unit1.h"
#include "WinHandles.h"
#include "registry/RootDataPath.h"
#include "window/WindowTesting.h"

namespace benchmark {
namespace {

constexpr DWORD longestRunMs = 10 * 60 * 1000;
constexpr const char* finished = "Process finished.";

// The box that ends the run, as the activation hook found it. Nothing watches the windows
// while the run goes on: a watcher's polling would be timed with the run.
struct EndingBox {
    HWND repairWindow = nullptr;
    double activatedAt = 0;
    std::string text;  // its static texts, joined by "|"
};
EndingBox endingBox;

BOOL CALLBACK NoteStaticText(HWND child, LPARAM) {
    char className[16];
    if (GetClassNameA(child, className, sizeof className) && lstrcmpiA(className, "Static") == 0 &&
        (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
        char text[512];
        GetWindowTextA(child, text, sizeof text);
        endingBox.text += (endingBox.text.empty() ? "" : "|") + std::string(text);
    }
    return TRUE;
}

// Notes the time at which the first window other than the repair window becomes active
// on this thread, reads its text and answers it with OK, which the box's own loop then
// handles.
LRESULT CALLBACK AnswerEndingBox(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && endingBox.activatedAt == 0 && window != endingBox.repairWindow) {
        endingBox.activatedAt = Now();
        EnumChildWindows(window, NoteStaticText, 0);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

Measurement MeasureWholeRun(const std::string& root) {
    using namespace classlib_testing;
    registry_test::RecordRootDataPath(root);
    std::string password = installationPassword;
    repair::StoreDatabasePassword(std::wstring(password.begin(), password.end()));

    classlib::Application->Initialize();
    TForm1* form = nullptr;
    classlib::Application->CreateForm(form);
    form->Show();
    if (!PumpUntil([&] { return GetActiveWindow() == form->Handle(); }))
        throw std::runtime_error("the repair window never became active");
    endingBox = EndingBox{};
    endingBox.repairWindow = form->Handle();
    platform::unique_hhook hook(SetWindowsHookExA(WH_CBT, AnswerEndingBox, nullptr, GetCurrentThreadId()));
    if (!hook) throw std::runtime_error("can't watch for the box that ends the run");

    double pressed = Now();
    PostClick(form->Button1->Handle());
    // The click runs the whole repair in the button's handler, so this loop only starts it
    // and, once the box has been answered, sees the program end or the window stay open.
    bool ended = PumpUntil(
        [&] { return classlib::Application->Terminated() || (endingBox.activatedAt != 0 && endingBox.text != finished); },
        longestRunMs);
    if (!ended || endingBox.text != finished)
        throw std::runtime_error("the run did not finish: " + (endingBox.activatedAt == 0
                                                                    ? std::string("no box appeared")
                                                                    : "it showed \"" + endingBox.text + "\""));
    return MeasuredNow(endingBox.activatedAt - pressed);
}

}  // namespace benchmark
