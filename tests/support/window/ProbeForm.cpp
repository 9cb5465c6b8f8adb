/*
 * Ties the names of the form's controls and click handler to its C++ members through constant
 * tables.
 */
#include "ProbeForm.h"

const classlib::TPublishedTable& TProbeForm::Published() {
    static constexpr classlib::TPublishedMember members[] = {
        classlib::Published<&TProbeForm::Button1>("Button1", "TButton"),
        classlib::Published<&TProbeForm::CheckBox1>("CheckBox1", "TCheckBox"),
    };
    static constexpr classlib::TPublishedMethod methods[] = {
        classlib::PublishedMethod<&TProbeForm::Button1Click>("Button1Click"),
    };
    static constexpr classlib::TPublishedTable table{members, methods};
    return table;
}

void TProbeForm::Button1Click(classlib::TObject*) {
    // Counted first, so onButton already sees this click; an empty function would throw if called.
    ++clicks;
    if (onButton) onButton();
}
