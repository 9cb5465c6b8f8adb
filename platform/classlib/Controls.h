#pragma once
// Windowed controls: a component that has a window of its own, placed in its parent's
// client area. The class library's own window classes bind their object to the window
// when it is created and pass every message to it.

#include <windows.h>

#include <exception>
#include <string>

#include "Classes.h"
#include "WinHandles.h"

namespace classlib {

// An object that receives the messages of a window of one of the class library's own
// window classes.
class TWindowObject {
public:
    // Handles one message of the bound window; unhandled ones go to DefWindowProcA.
    virtual LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~TWindowObject() = default;
};

// A window that the system can't create; the message gives the system's reason.
CLASSLIB_DECLARE_EXCEPTION(EWindowError, Exception);

// Registers, once per name, a window class whose procedure passes each message to the
// TWindowObject bound to the window; its windows show icon (none when null).
void RegisterWindowClass(const char* className, HICON icon);
// Creates a window of a class registered above, bound to object from WM_NCCREATE on.
// Raises EWindowError when the system can't make it.
HWND CreateBoundWindow(TWindowObject& object, const char* className, DWORD exStyle,
                       const std::string& caption, DWORD style, RECT bounds, HWND parent);
// True when window belongs to a class registered above.
bool IsBoundWindow(HWND window) noexcept;
// Sends each exception that escapes a bound window's message handler to handler (the
// application registers its error display); while it is null, such an exception is dropped.
void SetEscapedExceptionHandler(void (*handler)(std::exception_ptr error) noexcept) noexcept;

// A control with a window of the system's own classes, a child of its parent's window.
class TWinControl : public TComponent {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    const char* ClassName() const noexcept override { return "TWinControl"; }
    // Takes Left, Top, Width, Height, Caption, Enabled, TabOrder and TabStop.
    void SetProperty(const std::string& name, const TPropertyValue& value) override;

    // The control's window; null until it has a parent.
    HWND Handle() const noexcept { return handle_.get(); }
    TWinControl* Parent() const noexcept { return parent_; }
    // Makes the control a child of parent, creating its window there on the first call.
    void SetParent(TWinControl* parent);

    int Left() const noexcept { return bounds_.left; }
    int Top() const noexcept { return bounds_.top; }
    int Width() const noexcept { return bounds_.right - bounds_.left; }
    int Height() const noexcept { return bounds_.bottom - bounds_.top; }
    // Places the control, in its parent's client coordinates.
    void SetBounds(int left, int top, int width, int height);
    // Multiplies position and size by numerator / denominator.
    virtual void ScaleBy(int numerator, int denominator);

    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(std::string caption);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // The control's place among its siblings when Tab moves the focus, from 0.
    int TabOrder() const noexcept { return tabOrder_; }
    void SetTabOrder(int order) noexcept { tabOrder_ = order; }
    bool TabStop() const noexcept { return tabStop_; }
    void SetTabStop(bool tabStop);

    // The font the control's text is drawn in: its parent's.
    virtual HFONT Font() const noexcept;
    // Told by the parent's window of a WM_COMMAND notification from this control.
    virtual void Notify(WORD /*code*/) {}

protected:
    // The system window class and the styles of the control's window.
    virtual const char* WindowClass() const noexcept = 0;
    virtual DWORD WindowStyle() const noexcept { return 0; }
    // Told once the control's window exists, to give it what was set before.
    virtual void WindowCreated() {}

    // Windows of the class library's own classes (the window) set their handle here.
    void AdoptHandle(HWND window) noexcept { handle_.reset(window); }
    // Forgets a window that the system has already destroyed.
    void ForgetHandle() noexcept { handle_.release(); }
    RECT bounds_{};
    std::string caption_;

private:
    DWORD ChildStyle() const noexcept;

    platform::unique_hwnd handle_;
    TWinControl* parent_ = nullptr;
    bool enabled_ = true;
    bool tabStop_ = true;
    int tabOrder_ = -1;
};

}  // namespace classlib
