#include "Controls.h"

#include <set>

#include "SysUtils.h"

namespace classlib {
namespace {

LRESULT CALLBACK BoundWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* object = reinterpret_cast<TWindowObject*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) have no object yet.
    if (!object) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    try {
        return object->WindowMessage(window, message, wParam, lParam);
    } catch (...) {
        // An exception must not unwind through the system's code that called us.
        HandleEscapedException();
        return 0;
    }
}

int ExpectInteger(const std::string& name, const TPropertyValue& value) {
    if (value.kind != TPropertyValue::Kind::Integer)
        throw EReadError("Invalid property value for " + name);
    return static_cast<int>(value.number);
}

bool ExpectBoolean(const std::string& name, const TPropertyValue& value) {
    if (value.kind != TPropertyValue::Kind::Boolean)
        throw EReadError("Invalid property value for " + name);
    return value.boolean;
}

}  // namespace

void RegisterWindowClass(const char* className, HICON icon) {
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

HWND CreateBoundWindow(TWindowObject& object, const char* className, DWORD exStyle,
                       const std::string& caption, DWORD style, RECT bounds, HWND parent) {
    HWND window = CreateWindowExA(exStyle, className, caption.c_str(), style, bounds.left, bounds.top,
                                  bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                                  nullptr, GetModuleHandleA(nullptr), &object);
    if (!window) throw EWindowError("Error creating window: " + SystemErrorText(GetLastError()));
    return window;
}

bool IsBoundWindow(HWND window) noexcept {
    return window && reinterpret_cast<WNDPROC>(GetClassLongPtrA(window, GCLP_WNDPROC)) == BoundWindowProcedure;
}

TWinControl::TWinControl(TComponent* owner) : TComponent(owner) {}

TWinControl::~TWinControl() = default;

void TWinControl::SetProperty(const std::string& name, const TPropertyValue& value) {
    if (name == "Left") {
        SetBounds(ExpectInteger(name, value), Top(), Width(), Height());
    } else if (name == "Top") {
        SetBounds(Left(), ExpectInteger(name, value), Width(), Height());
    } else if (name == "Width") {
        SetBounds(Left(), Top(), ExpectInteger(name, value), Height());
    } else if (name == "Height") {
        SetBounds(Left(), Top(), Width(), ExpectInteger(name, value));
    } else if (name == "Caption") {
        if (value.kind != TPropertyValue::Kind::String) throw EReadError("Invalid property value for " + name);
        SetCaption(value.text);
    } else if (name == "Enabled") {
        SetEnabled(ExpectBoolean(name, value));
    } else if (name == "TabStop") {
        SetTabStop(ExpectBoolean(name, value));
    } else if (name == "TabOrder") {
        SetTabOrder(ExpectInteger(name, value));
    } else {
        TComponent::SetProperty(name, value);
    }
}

DWORD TWinControl::ChildStyle() const noexcept {
    return WS_CHILD | WS_VISIBLE | WindowStyle() | (tabStop_ ? WS_TABSTOP : 0) | (enabled_ ? 0 : WS_DISABLED);
}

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
    bounds_ = {left, top, left + width, top + height};
    if (handle_) MoveWindow(handle_.get(), left, top, width, height, TRUE);
}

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
    SetWindowLongPtrA(handle_.get(), GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

HFONT TWinControl::Font() const noexcept { return parent_ ? parent_->Font() : nullptr; }

}  // namespace classlib
