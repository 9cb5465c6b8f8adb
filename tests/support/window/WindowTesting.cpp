/*
 * Drives windows with posted messages and answers modal boxes from a second thread. The test's
 * thread posts input and pumps messages, while the watcher polls for new windows, because a modal
 * box can hold the test's thread in a loop of its own. For a new box the watcher reads it, records
 * it and only then posts the answer, so the record exists before the answer can close the box.
 * Both threads use the list of boxes, which a mutex guards.
 */
#include "WindowTesting.h"

#include <algorithm>

#include "Forms.h"

namespace classlib_testing {
namespace {

std::string WindowText(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
    // TRUE keeps the enumeration going; FALSE would end it after this window.
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

std::vector<HWND> ThreadWindows(DWORD threadId) {
    std::vector<HWND> windows;
    EnumThreadWindows(threadId, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> ChildWindows(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&children));
    return children;
}

LPARAM KeyData(UINT virtualKey, bool release) {
    UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    // Bit 0 is a repeat count of 1, the scan code starts at bit 16, and bits 30 and 31 mark a
    // release. With scan code 0x1C a press gives 0x001C0001 and a release 0xC01C0001.
    return 1 | (static_cast<LPARAM>(scanCode) << 16) | (release ? (3LL << 30) : 0);
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps to 0. The last call of
        // done() counts what the final round achieved.
        if (GetTickCount() - start > timeoutMs) return done();
        classlib::Application->ProcessMessages();
        // Wakes after 10 ms even without a message, since another thread, such as the watcher, may
        // have made done() true.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    // The timeout is a second longer than ms, so the condition ends the wait.
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
}

void PostKey(HWND window, UINT virtualKey) {
    PostMessageA(window, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false));
    PostMessageA(window, WM_KEYUP, virtualKey, KeyData(virtualKey, true));
}

void PostClick(HWND window) {
    // The button's own click: press and release in one message, so that another
    // program's window taking the foreground in between can't cancel it.
    PostMessageA(window, BM_CLICK, 0, 0);
}

HWND FocusOf(DWORD threadId) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set.
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

SeenBox ReadBox(HWND window) {
    SeenBox box;
    box.className = ClassOf(window);
    box.caption = WindowText(window);
    box.owner = GetWindow(window, GW_OWNER);
    GetWindowRect(window, &box.bounds);
    DWORD threadId = GetWindowThreadProcessId(window, nullptr);
    for (HWND other : ThreadWindows(threadId))
        if (other != window && (IsWindowVisible(other) || ClassOf(other) == "TApplication") && IsWindowEnabled(other))
            box.enabledWindows.push_back(ClassOf(other) + " \"" + WindowText(other) + "\"");
    for (HWND child : ChildWindows(window)) {
        std::string childClass = ClassOf(child);
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (_stricmp(childClass.c_str(), "Static") == 0) {
            // The type is a number, not a set of flags: SS_SIMPLE (11) contains both bits of
            // SS_ICON (3), so the masked value must be compared whole.
            if ((style & SS_TYPEMASK) == SS_ICON) {
                if (HICON icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0))) {
                    box.hasIcon = true;
                    box.icon = icon;
                }
            } else {
                box.text += (box.text.empty() ? "" : "|") + WindowText(child);
            }
        } else if (_stricmp(childClass.c_str(), "Button") == 0) {
            box.buttons.push_back(WindowText(child));
        }
    }
    return box;
}

// Members are initialised in declaration order and thread_ comes last, so Watch starts with known_
// filled and the mutex and flag ready. Hidden windows count as known too, and are skipped if shown
// later.
BoxWatcher::BoxWatcher(DWORD threadId, Answer answer, HWND watchedWindow)
    : threadId_(threadId), answer_(answer), watchedWindow_(watchedWindow), known_(ThreadWindows(threadId)),
      thread_([this] { Watch(); }) {}

BoxWatcher::~BoxWatcher() {
    // Watch tests the flag once a round, so the join waits for the current round to end before the
    // members it uses are destroyed.
    stop_ = true;
    thread_.join();
}

std::vector<SeenBox> BoxWatcher::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void BoxWatcher::Watch() {
    struct Answered {
        HWND window;
        DWORD at;
    };
    std::vector<Answered> answered;
    while (!stop_) {
        Sleep(10);
        // Forgets boxes that have closed, so a window shown again under the same handle counts as
        // a new box.
        std::erase_if(answered, [](const Answered& a) { return !IsWindowVisible(a.window); });
        for (HWND window : ThreadWindows(threadId_)) {
            if (std::find(known_.begin(), known_.end(), window) != known_.end()) continue;
            if (!IsWindowVisible(window) || !IsWindowEnabled(window)) continue;
            // Wait until the box has taken the focus, so that keys reach it.
            HWND focus = FocusOf(threadId_);
            if (!focus || (focus != window && !IsChild(window, focus))) continue;
            auto earlier = std::find_if(answered.begin(), answered.end(), [&](const Answered& a) { return a.window == window; });
            // A box still open a while after its answer missed it: answer again.
            if (earlier != answered.end() && GetTickCount() - earlier->at < 250) continue;
            SeenBox box = ReadBox(window);
            box.watchedWindowEnabled = !watchedWindow_ || IsWindowEnabled(watchedWindow_);
            HWND ok = GetDlgItem(window, IDOK);
            // Only the first answer is recorded. A box answered at tick 1000 and still open at
            // 1260 is answered again, but stays one entry in seen_.
            if (earlier == answered.end()) {
                answered.push_back({window, GetTickCount()});
                std::lock_guard lock(mutex_);
                seen_.push_back(box);
            } else {
                earlier->at = GetTickCount();
            }
            switch (answer_) {
            case Answer::Enter: PostKey(focus, VK_RETURN); break;
            case Answer::Escape: PostKey(focus, VK_ESCAPE); break;
            // When the box has no control with the ID IDOK, the click goes to the control with the
            // focus.
            case Answer::ClickOk: PostMessageA(ok ? ok : focus, BM_CLICK, 0, 0); break;
            }
        }
    }
}

}  // namespace classlib_testing
