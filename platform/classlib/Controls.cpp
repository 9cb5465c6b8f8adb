/*
 * Ties Win32 windows to C++ objects and makes the windows of child controls. CreateBoundWindow
 * hands its object to BoundWindowProcedure, which forwards messages to WindowMessage and passes
 * any exception to the installed handler. TWinControl keeps its place, caption and flags in
 * fields: a setter changes the field, then the window if there is one, and SetParent makes the
 * window from the fields. Properties can therefore be set before the window exists.
 */
#include "Controls.h"

#include <set>

#include "PropertyValue.h"
#include "SysUtils.h"

namespace classlib {
namespace {

// Constant-initialised, so a static object in another file can set it before main. While it is
// null, escaped exceptions are dropped.
void (*escapedExceptionHandler)(std::exception_ptr) noexcept = nullptr;

LRESULT CALLBACK BoundWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* object = reinterpret_cast<TWindowObject*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) have no object yet.
    if (!object) return DefWindowProcA(window, message, wParam, lParam);
    // Cleared first, so a message arriving after this one finds no object; the local pointer still
    // delivers WM_NCDESTROY itself.
    if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    try {
        return object->WindowMessage(window, message, wParam, lParam);
    } catch (...) {
        // An exception must not unwind through the system's code that called us.
        if (escapedExceptionHandler) escapedExceptionHandler(std::current_exception());
        // As the answer to WM_NCCREATE, 0 also makes the window's creation fail.
        return 0;
    }
}

}  // namespace

void SetEscapedExceptionHandler(void (*handler)(std::exception_ptr error) noexcept) noexcept {
    escapedExceptionHandler = handler;
}

void RegisterWindowClass(const char* className, HICON icon) {
    // Local to the function, so it is ready even when a static object registers a class before
    // main. A repeated name returns at once, and the icon of the first call stands.
    static std::set<std::string> registered;
    if (!registered.insert(className).second) return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = BoundWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    if (!RegisterClassExA(&windowClass)) {
        registered.erase(className);
        throw EWindowError("Can't register the window class " + std::string(className) + ": " +
                           SystemErrorText(GetLastError()));
    }
}

// The object travels as a TWindowObject pointer and is read back as exactly that type. Passing a
// derived pointer instead would give a wrong address where TWindowObject is not the first base, as
// in TApplication.
HWND CreateBoundWindow(TWindowObject& object, const char* className, DWORD exStyle,
                       const std::string& caption, DWORD style, RECT bounds, HWND parent) {
    HWND window = CreateWindowExA(exStyle, className, caption.c_str(), style, bounds.left, bounds.top,
                                  bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                                  nullptr, GetModuleHandleA(nullptr), &object);
    if (!window) throw EWindowError("Error creating window: " + SystemErrorText(GetLastError()));
    return window;
}

// Compares the procedure of the class, so windows of any class made by RegisterWindowClass match,
// while system controls such as buttons do not.
bool IsBoundWindow(HWND window) noexcept {
    return window && reinterpret_cast<WNDPROC>(GetClassLongPtrA(window, GCLP_WNDPROC)) == BoundWindowProcedure;
}

TWinControl::TWinControl(TComponent* owner) : TComponent(owner) {}

TWinControl::~TWinControl() = default;

void TWinControl::SetProperty(const std::string& name, const TPropertyValue& value) {
    using Kind = TPropertyValue::Kind;
    static constexpr TPropertySetter<TWinControl> setters[] = {
        {"Left", Kind::Integer,
         [](TWinControl& c, auto&, auto& v) { c.SetBounds(IntegerOf(v), c.Top(), c.Width(), c.Height()); }},
        {"Top", Kind::Integer,
         [](TWinControl& c, auto&, auto& v) { c.SetBounds(c.Left(), IntegerOf(v), c.Width(), c.Height()); }},
        {"Width", Kind::Integer,
         [](TWinControl& c, auto&, auto& v) { c.SetBounds(c.Left(), c.Top(), IntegerOf(v), c.Height()); }},
        {"Height", Kind::Integer,
         [](TWinControl& c, auto&, auto& v) { c.SetBounds(c.Left(), c.Top(), c.Width(), IntegerOf(v)); }},
        {"Caption", Kind::String, [](TWinControl& c, auto&, auto& v) { c.SetCaption(v.text); }},
        {"Enabled", Kind::Boolean, [](TWinControl& c, auto&, auto& v) { c.SetEnabled(v.boolean); }},
        {"TabStop", Kind::Boolean, [](TWinControl& c, auto&, auto& v) { c.SetTabStop(v.boolean); }},
        {"TabOrder", Kind::Integer, [](TWinControl& c, auto&, auto& v) { c.SetTabOrder(IntegerOf(v)); }},
    };
    // What the table does not take goes to the base, which raises EReadError for all but an
    // integer Left or Top.
    if (!SetPropertyFromTable(setters, *this, name, value)) TComponent::SetProperty(name, value);
}

DWORD TWinControl::ChildStyle() const noexcept {
    return WS_CHILD | WS_VISIBLE | WindowStyle() | (tabStop_ ? WS_TABSTOP : 0) | (enabled_ ? 0 : WS_DISABLED);
}

// An existing window is moved to the new parent, not remade. When the parent has no window yet,
// only parent_ is recorded, and SetParent must be called again once it has one. The parent is
// stored first because Font() looks it up for the new window.
void TWinControl::SetParent(TWinControl* parent) {
    parent_ = parent;
    if (handle_) {
        ::SetParent(handle_.get(), parent ? parent->Handle() : nullptr);
        return;
    }
    if (!parent || !parent->Handle()) return;
    // The control's id among its siblings; kept clear of IDOK and IDCANCEL, which the
    // dialog keys send.
    auto id = static_cast<UINT_PTR>(100 + parent->Components().size());
    HWND window = CreateWindowExA(0, WindowClass(), caption_.c_str(), ChildStyle(), Left(), Top(), Width(),
                                  Height(), parent->Handle(), reinterpret_cast<HMENU>(id),
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) throw EWindowError("Error creating window: " + SystemErrorText(GetLastError()));
    handle_.reset(window);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    WindowCreated();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // Stored as edges, not as a size: left 10 and width 75 give a right edge of 85.
    bounds_ = {left, top, left + width, top + height};
    if (handle_) MoveWindow(handle_.get(), left, top, width, height, TRUE);
}

// MulDiv rounds to the nearest whole number: a width of 75 scaled by 120/96 is 93.75 and becomes
// 94. The current bounds are the input, so repeated calls compound.
void TWinControl::ScaleBy(int numerator, int denominator) {
    SetBounds(MulDiv(Left(), numerator, denominator), MulDiv(Top(), numerator, denominator),
              MulDiv(Width(), numerator, denominator), MulDiv(Height(), numerator, denominator));
}

void TWinControl::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    if (handle_) SetWindowTextA(handle_.get(), caption_.c_str());
}

void TWinControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (handle_) EnableWindow(handle_.get(), enabled);
}

void TWinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    if (!handle_) return;
    LONG_PTR style = GetWindowLongPtrA(handle_.get(), GWL_STYLE);
    // Changes the one bit and keeps the rest of the style, which the window may have altered since
    // its creation.
    SetWindowLongPtrA(handle_.get(), GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

// Climbs the parents until a class overrides this; with no parent the result is null, which
// WM_SETFONT takes as the system font.
HFONT TWinControl::Font() const noexcept { return parent_ ? parent_->Font() : nullptr; }

}  // namespace classlib
