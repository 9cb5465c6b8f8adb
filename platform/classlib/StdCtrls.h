#pragma once
// The push button and the check box, as the system's own BUTTON controls, so that
// keyboard, focus, tab order and screen readers work as users expect.

#include "Controls.h"

namespace classlib {

// What the push button and the check box share: the BUTTON class and the click event.
class TButtonControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Binds OnClick.
    void SetEvent(const std::string& name, TNotifyEvent handler) override;
    // Runs OnClick, if bound, with the control as sender.
    void Click();
    void Notify(WORD code) override;

    TNotifyEvent OnClick;

protected:
    const char* WindowClass() const noexcept override { return "BUTTON"; }
};

class TButton : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
    const char* ClassName() const noexcept override { return "TButton"; }

protected:
    DWORD WindowStyle() const noexcept override { return BS_PUSHBUTTON; }
};

// A box with its caption to the right; a click toggles between unchecked and checked.
class TCheckBox : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
    const char* ClassName() const noexcept override { return "TCheckBox"; }
    // Takes Checked, and what every control takes.
    void SetProperty(const std::string& name, const TPropertyValue& value) override;

    // True when the box shows its check mark.
    bool Checked() const noexcept;
    void SetChecked(bool checked);

protected:
    DWORD WindowStyle() const noexcept override { return BS_AUTOCHECKBOX; }
    void WindowCreated() override { SetChecked(checked_); }

private:
    bool checked_ = false;  // until the window exists
};

}  // namespace classlib
