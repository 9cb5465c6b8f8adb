#pragma once
// Modal boxes and dialogs over the program's windows.

#include <windows.h>

#include <vector>

namespace classlib {

// Makes a box or dialog modal while it lives: every other top-level window of the thread
// that takes input (the visible ones, and the application's window, which has no size)
// takes none; when it goes, each of them takes input again, and the window that was
// active gets the activation and its focused control back.
class TModalScope {
public:
    // Disables those windows but modalWindow: the box's own window, or the owner of a
    // system box, which disables and enables its owner itself.
    explicit TModalScope(HWND modalWindow);
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

private:
    std::vector<HWND> disabled_;
    HWND active_;
    HWND focus_;
};

}  // namespace classlib
