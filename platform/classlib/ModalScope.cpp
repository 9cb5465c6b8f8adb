/*
 * Takes input away from the thread's other windows while a box is up and gives it back afterwards.
 * The active window and the focus are noted before the disabling, which can take the focus away.
 */
#include "ModalScope.h"

#include "Application.h"

namespace classlib {
namespace {

struct ModalWindows {
    HWND modalWindow;
    std::vector<HWND>* toDisable;
};

BOOL CALLBACK CollectWindowTakingInput(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ModalWindows*>(parameter);
    bool application = Application && window == Application->Handle();
    // Windows already disabled are left out, so an inner scope does not enable what an outer one
    // disabled.
    if (window != search->modalWindow && (IsWindowVisible(window) || application) && IsWindowEnabled(window))
        search->toDisable->push_back(window);
    return TRUE;
}

}  // namespace

TModalScope::TModalScope(HWND modalWindow) : active_(GetActiveWindow()), focus_(GetFocus()) {
    ModalWindows search{modalWindow, &disabled_};
    EnumThreadWindows(GetCurrentThreadId(), CollectWindowTakingInput, reinterpret_cast<LPARAM>(&search));
    for (HWND window : disabled_) EnableWindow(window, FALSE);
}

TModalScope::~TModalScope() {
    for (HWND window : disabled_)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    if (active_ && IsWindow(active_)) SetActiveWindow(active_);
    // SetFocus would also activate the control's top-level window, so it is skipped when another
    // window is active.
    if (focus_ && IsWindow(focus_) && IsWindowVisible(focus_) && IsWindowEnabled(focus_) &&
        GetAncestor(focus_, GA_ROOT) == GetActiveWindow())
        SetFocus(focus_);
}

}  // namespace classlib
