#pragma once
// The repair window: one button, two check boxes and the five database components that
// the repair run works with, built from the window's description, Unit1.tform1 (the
// resource TFORM1).

#include "AdsConnection.h"
#include "AdsQuery.h"
#include "AdsTable.h"
#include "Forms.h"
#include "StdCtrls.h"

class TForm1 : public classlib::TForm {
public:
    using TForm::TForm;

    const char* ClassName() const noexcept override { return "TForm1"; }
    // The members and the method that the description sets and binds by name.
    static const classlib::TPublishedTable& Published();
    // Completes the window as every window is completed, then has AdsConnection2 read the
    // installation's database password afresh at each dictionary login, so that one
    // stored or changed while the window is open counts from the next run.
    void Loaded() override;

    dbcomponents::TAdsConnection* AdsConnection1 = nullptr;
    dbcomponents::TAdsTable* dbList = nullptr;
    dbcomponents::TAdsConnection* AdsConnection2 = nullptr;
    dbcomponents::TAdsQuery* qryFix = nullptr;
    dbcomponents::TAdsTable* tblOptions = nullptr;
    classlib::TButton* Button1 = nullptr;
    classlib::TCheckBox* CheckBox1 = nullptr;
    classlib::TCheckBox* CheckBox2 = nullptr;

    // The click of "Run Fix": the repair run.
    void Button1Click(classlib::TObject* sender);
};

// The program's one window, once the start-up has made it.
extern TForm1* Form1;
