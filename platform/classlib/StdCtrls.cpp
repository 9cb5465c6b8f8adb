/*
 * Carries clicks and the check mark between the system's BUTTON windows and the components. A
 * BN_CLICKED code reaches Notify, which calls Click, which runs the handler that SetEvent bound.
 */
#include "StdCtrls.h"

#include "PropertyValue.h"

namespace classlib {

void TButtonControl::SetEvent(const std::string& name, TNotifyEvent handler) {
    if (name != "OnClick") return TWinControl::SetEvent(name, std::move(handler));
    OnClick = std::move(handler);
}

void TButtonControl::Click() {
    if (OnClick) OnClick(this);
}

void TButtonControl::Notify(WORD code) {
    if (code == BN_CLICKED) Click();
}

void TCheckBox::SetProperty(const std::string& name, const TPropertyValue& value) {
    if (name != "Checked") return TButtonControl::SetProperty(name, value);
    SetChecked(ValueOfKind(name, value, TPropertyValue::Kind::Boolean).boolean);
}

bool TCheckBox::Checked() const noexcept {
    // A user's click toggles the window's own state and leaves checked_ as it was, so the window
    // is asked once there is one.
    return Handle() ? SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

void TCheckBox::SetChecked(bool checked) {
    // Stored even without a window, because WindowCreated passes checked_ on to the new one.
    checked_ = checked;
    if (Handle()) SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace classlib
