// Text in MWDBLIST and MWOPT that this computer's code page can't hold: never read as a
// look-alike of itself and never skipped without a word. The run ends at its row with an
// error that names the field, and changes nothing more.

#include "Forms.h"
#include "repair/FaultTesting.h"

using namespace repair_testing;

namespace {

struct TextCase {
    const char* name;
    // Makes what the case needs beside the databases DB1 and DB3; the "Data Path" of the
    // row between theirs, as stored.
    std::string (*oddRow)(TestInstallation& installation);
    // The message that the run ends with.
    std::string (*error)(const TestInstallation& installation);
};
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

std::string NotShown(const std::string& dataSet, const std::string& column, const std::string& table,
                     const std::string& shown, bool utf8 = true) {
    return dataSet + ": Error 7011: the text of the column '" + column + "' of the table '" + table + "'" +
           (utf8 ? "" : " is no UTF-8 and") + " can't be shown in this computer's code page " +
           std::to_string(GetACP()) + ": '" + shown + "'";
}

const TextCase textCases[] = {
    // Best fit would make it the unlisted ...\FWDB beside it.
    {"FullWidthPathBesideItsLookAlike",
     [](TestInstallation& installation) {
         installation.AddDatabase("FWDB");
         return installation::EngineFileName(installation / "") + "\xEF\xBC\xA6\xEF\xBC\xB7\xEF\xBC\xA4\xEF\xBC\xA2";
     },
     [](const TestInstallation& installation) {
         return NotShown("dbList", "Data Path", "MWDBLIST", installation / "<U+FF26><U+FF37><U+FF24><U+FF22>");
     }},
    // The default character would make a path that names nothing, and the row would be skipped.
    {"CyrillicPath",
     [](TestInstallation& installation) {
         return installation::EngineFileName(installation / "") + "\xD0\x91\xD0\x90\xD0\x97\xD0\x90";
     },
     [](const TestInstallation& installation) {
         return NotShown("dbList", "Data Path", "MWDBLIST", installation / "<U+0411><U+0410><U+0417><U+0410>");
     }},
    // As a tool that writes ANSI would store it: the byte 0xD6 is the letter of code page
    // 1252 whose directory exists, but no UTF-8.
    {"PathStoredAsBytesOfCodePage1252",
     [](TestInstallation& installation) {
         installation.AddDatabase("DATEN-\xD6");
         return installation / "DATEN-\xD6";
     },
     [](const TestInstallation& installation) {
         return NotShown("dbList", "Data Path", "MWDBLIST", installation / "DATEN-<0xD6>", false);
     }},
    // Best fit would read it as 28, and the database would qualify.
    {"FullWidthDataVersion",
     [](TestInstallation& installation) {
         installation::Database database;
         database.versionType = "CHAR(10)";
         database.versions = {std::string("0")};
         installation::ExecuteScript(installation.AddDatabase("DB2", database),
                                     "UPDATE MWOPT SET \"Data Version Number\" = '\xEF\xBC\x92\xEF\xBC\x98'");
         return installation::EngineFileName(installation / "DB2");
     },
     [](const TestInstallation&) {
         return NotShown("tblOptions", "Data Version Number", "MWOPT", "<U+FF12><U+FF18>");
     }},
};

class TextOutsideTheCodePage : public RepairWindow, public ::testing::WithParamInterface<TextCase> {
protected:
    TestInstallation installation{"code-page"};
};

TEST_P(TextOutsideTheCodePage, EndsTheRunAtItsRowNamingTheFieldAndChangesNothingMore) {
    const TextCase& c = GetParam();
    SCOPED_TRACE("ANSI code page " + std::to_string(GetACP()));
    installation.AddDatabase("DB1");
    std::string oddRow = c.oddRow(installation);
    installation.AddDatabase("DB3");
    std::string root = installation.ListAndRecord({installation / "DB1"});
    installation::AddStoredDataPath(root, oddRow);
    installation::AddStoredDataPath(root, installation::EngineFileName(installation / "DB3"));

    SeenBox box = PressRunFix();
    EXPECT_EQ(box.text, c.error(installation));
    EXPECT_TRUE(box.hasIcon) << "not shown as an error";
    EXPECT_FALSE(classlib::Application->Terminated()) << "the window closed";
    installation.ExpectFixed({"DB1"});
}

INSTANTIATE_TEST_SUITE_P(OddText, TextOutsideTheCodePage, ::testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
