#pragma once
// What the window tests share: driving windows as a person would (keys and clicks posted
// to the real windows, which the real message loop then handles) and a watcher that
// reads and answers the modal boxes that the program opens.

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace classlib_testing {

// Dispatches messages through the application's loop until done() holds or timeout
// passes; returns done(). The default is generous: a loaded test machine can stall a
// window for seconds, and a wait that succeeds costs only the time it takes.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// Dispatches the messages that arrive within ms.
void PumpFor(DWORD ms);

// Posts a key press and release of virtual key to window, as the keyboard would.
void PostKey(HWND window, UINT virtualKey);
// Posts a click to a button or check box: pressed and released with the mouse.
void PostClick(HWND window);

// The window that has the keyboard focus in thread's input queue.
HWND FocusOf(DWORD threadId);

// A modal box as the watcher found it.
struct SeenBox {
    std::string className;
    std::string caption;
    std::string text;        // the texts of its static controls that aren't icons, joined by "|"
    bool hasIcon = false;     // a static control showing an icon
    HICON icon = nullptr;     // that icon: in the watcher's own process, comparable with LoadIconA's
    std::vector<std::string> buttons;
    HWND owner = nullptr;
    RECT bounds{};
    bool watchedWindowEnabled = true;  // the state of the watched window while the box was open
    // The thread's other top-level windows that took input while the box was open (the
    // visible ones, and the application's window, class "TApplication", visible or not),
    // each as its class and caption: "TForm \"Probe\"".
    std::vector<std::string> enabledWindows;
};

// Reads a box that is open, as the watcher records it (the watched window's state aside).
SeenBox ReadBox(HWND box);

// How the watcher answers a box.
enum class Answer { Enter, Escape, ClickOk };

// Watches the thread threadId for modal boxes (a visible, enabled top-level window
// other than those there at the start), records each one and answers it.
class BoxWatcher {
public:
    explicit BoxWatcher(DWORD threadId, Answer answer = Answer::ClickOk, HWND watchedWindow = nullptr);
    ~BoxWatcher();
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    // The boxes seen so far, in order.
    std::vector<SeenBox> Seen() const;

private:
    void Watch();

    DWORD threadId_;
    Answer answer_;
    HWND watchedWindow_;
    std::vector<HWND> known_;
    mutable std::mutex mutex_;
    std::vector<SeenBox> seen_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace classlib_testing
