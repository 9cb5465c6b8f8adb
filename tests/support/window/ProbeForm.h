#pragma once
// A small window for the window layer's tests, built from the description ProbeForm.tform
// (resource TPROBEFORM): a button whose click runs whatever the test asks for, and a
// check box.

#include <functional>

#include "Forms.h"
#include "StdCtrls.h"

class TProbeForm : public classlib::TForm {
public:
    using TForm::TForm;
    const char* ClassName() const noexcept override { return "TProbeForm"; }
    static const classlib::TPublishedTable& Published();

    classlib::TButton* Button1 = nullptr;
    classlib::TCheckBox* CheckBox1 = nullptr;

    void Button1Click(classlib::TObject* sender);

    std::function<void()> onButton;
    int clicks = 0;
};
