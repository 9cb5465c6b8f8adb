// Linked into a copy of the start-up for its test: takes the window class name
// "TApplication" for the program before the class library's modules initialise, so that
// the application object can't make its window, as when the system refuses it.

#include <windows.h>

namespace {

struct WindowClassTaken {
    WindowClassTaken() {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TApplication";
        RegisterClassExA(&windowClass);
    }
};

// Made before every static of the default order, the application object among them.
__attribute__((init_priority(101))) WindowClassTaken taken;

}  // namespace
