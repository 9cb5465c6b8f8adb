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

constexpr DWORD kLongestRunMs = 10 * 60 * 1000;
constexpr const char* kFinished = "Process finished.";

// When the first window other than the repair window became active on this thread: the
// box that ends the run. Noted by a hook, so that the time is the box's own and not that
// of the watcher's next look.
HWND repairWindow = nullptr;
double boxActivatedAt = 0;

LRESULT CALLBACK NoteBoxActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && boxActivatedAt == 0 && reinterpret_cast<HWND>(wParam) != repairWindow)
        boxActivatedAt = Now();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

Measurement MeasureWholeRun(const std::string& root) {
    using namespace classlib_testing;
    registry_test::RecordRootDataPath(root);
    std::string password = kPassword;
    repair::StoreDatabasePassword(std::wstring(password.begin(), password.end()));

    classlib::Application->Initialize();
    TForm1* form = nullptr;
    classlib::Application->CreateForm(form);
    form->Show();
    if (!PumpUntil([&] { return GetActiveWindow() == form->Handle(); }))
        throw std::runtime_error("the repair window never became active");
    repairWindow = form->Handle();
    platform::unique_hhook hook(SetWindowsHookExA(WH_CBT, NoteBoxActivation, nullptr, GetCurrentThreadId()));
    if (!hook) throw std::runtime_error("can't watch for the box that ends the run");
    BoxWatcher watcher(GetCurrentThreadId(), Answer::ClickOk, form->Handle());

    double pressed = Now();
    PostClick(form->Button1->Handle());
    auto failed = [&] {
        std::vector<SeenBox> seen = watcher.Seen();
        return !seen.empty() && seen.front().text != kFinished;
    };
    bool ended = PumpUntil([&] { return classlib::Application->Terminated() || failed(); }, kLongestRunMs);
    std::vector<SeenBox> seen = watcher.Seen();
    if (!ended || seen.empty() || seen.front().text != kFinished)
        throw std::runtime_error("the run did not finish: " +
                                 (seen.empty() ? std::string("no box appeared") : "it showed \"" + seen.front().text + "\""));
    return MeasuredNow(boxActivatedAt - pressed);
}

}  // namespace benchmark
