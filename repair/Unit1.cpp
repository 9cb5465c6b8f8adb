#include "Unit1.h"

#include "DatabasePassword.h"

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
    repair::ApplyDatabasePassword(*AdsConnection2);
}

void TForm1::Button1Click(classlib::TObject*) {
    // The repair run comes with the next step of the program.
}
