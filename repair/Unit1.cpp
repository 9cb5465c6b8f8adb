#include "Unit1.h"

#include "DatabasePassword.h"
#include "Dialogs.h"
#include "Quorvane.h"
#include "SysUtils.h"
#include "UniqueAny.h"

namespace {

// A database takes the fix from this data version on.
constexpr int minimumDataVersion = 28;

}  // namespace

TForm1* Form1 = nullptr;

const classlib::TPublishedTable& TForm1::Published() {
    using classlib::Published;
    static constexpr classlib::TPublishedMember members[] = {
        Published<&TForm1::AdsConnection1>("AdsConnection1", "TAdsConnection"),
        Published<&TForm1::dbList>("dbList", "TAdsTable"),
        Published<&TForm1::AdsConnection2>("AdsConnection2", "TAdsConnection"),
        Published<&TForm1::qryFix>("qryFix", "TAdsQuery"),
        Published<&TForm1::tblOptions>("tblOptions", "TAdsTable"),
        Published<&TForm1::Button1>("Button1", "TButton"),
        Published<&TForm1::CheckBox1>("CheckBox1", "TCheckBox"),
        Published<&TForm1::CheckBox2>("CheckBox2", "TCheckBox"),
    };
    static constexpr classlib::TPublishedMethod methods[] = {
        classlib::PublishedMethod<&TForm1::Button1Click>("Button1Click"),
    };
    static constexpr classlib::TPublishedTable table{members, methods};
    return table;
}

void TForm1::Loaded() {
    TForm::Loaded();
    AdsConnection2->SetPasswordSource(repair::ReadDatabasePassword);
}

// The repair run: builds the fix statement from the two boxes and executes it in every
// listed database whose data dictionary exists and whose data version is high enough.
// It catches nothing: an error ends the run and goes to the application's error display.
void TForm1::Button1Click(classlib::TObject*) {
    Button1->SetEnabled(false);
    {
        // Enables the button again on every way out of the run, an error included.
        platform::scope_exit enableButton([this] { Button1->SetEnabled(true); });

        AdsConnection1->SetIsConnected(false);
        AdsConnection1->SetConnectPath(GetRootDataPath());
        dbList->SetActive(true);
        dbList->First();

        classlib::TStrings& fix = qryFix->SQL();
        fix.Clear();
        fix.Add("Update MWPRO Set [Bill_Patient] = True Where");
        fix.Add(CheckBox1->Checked() ? "([Bill_Patient] is null or [Bill_Patient] = False)" : "[Bill_Patient] is null");
        fix.Add(CheckBox2->Checked() ? "and (Position([Type] in 'ABCDGH') > 0)" : "and (Position([Type] in 'ABCGH') > 0)");

        while (!dbList->Eof()) {
            AdsConnection2->SetIsConnected(false);
            const std::string dictionary = NormalizeDataPath(dbList->FieldByName("Data Path").AsString()) + "MWDDF.ADD";
            if (classlib::FileExists(dictionary)) {
                AdsConnection2->SetConnectPath(dictionary);
                tblOptions->SetActive(true);
                if (tblOptions->FieldByName("Data Version Number").AsInteger() >= minimumDataVersion) qryFix->ExecSQL();
            }
            dbList->Next();
        }

        classlib::ShowMessage("Process finished.");
    }
    Close();
}
