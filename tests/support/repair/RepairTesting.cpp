/*
 * Sets up the current user's settings, builds databases that carry their expected rows, and works
 * the repair window in the test's own process. A test adds databases, records a root folder that
 * lists them, presses the button and then compares the stored rows with the expected ones. Those
 * expectations move forward with each check, so the order of runs and checks matters. Form1 and
 * the user's settings are shared by the whole process, so window tests clear them before and
 * after.
 */
#include "RepairTesting.h"

#include <wincred.h>

#include <gtest/gtest.h>

#include "DatabasePassword.h"
#include "Forms.h"
#include "Unit1.h"

namespace installation {

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in its type's namespace.
// A row with code A1, no type and a false flag prints as A1/null/False.
void PrintTo(const Procedure& procedure, std::ostream* out) {
    *out << procedure.code << "/" << procedure.type.value_or("null") << "/"
         << (procedure.billPatient ? (*procedure.billPatient ? "True" : "False") : "null");
}

void PrintTo(FixChoices choices, std::ostream* out) {
    *out << "Change False to True " << (choices.changeFalseToTrue ? "checked" : "unchecked")
         << ", Include Outside Lab Charges " << (choices.includeOutsideLabCharges ? "checked" : "unchecked");
}

}  // namespace installation

namespace repair_testing {

std::string NameOf(Choices choices) {
    return std::string(choices.changeFalseToTrue ? "ChangeFalse" : "NullOnly") +
           (choices.includeOutsideLabCharges ? "WithOutsideLab" : "WithoutOutsideLab");
}

void StorePassword(const std::string& password) {
    std::wstring wide(password.size(), L'\0');
    // ANSI text gives at most one UTF-16 unit per byte, so the buffer is large enough, and the
    // resize cuts it to the count written. For an empty password the call returns 0 and the string
    // stays empty.
    wide.resize(MultiByteToWideChar(CP_ACP, 0, password.data(), static_cast<int>(password.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    repair::StoreDatabasePassword(wide);
}

void ForgetUserSettings() {
    // Neither result is checked, so a missing key or credential is no failure and SetUp can call
    // this on a fresh account.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zizuzadu");
    CredDeleteA(repair::passwordTarget, CRED_TYPE_GENERIC, 0);
}

CurrentDirectory::CurrentDirectory(const std::string& directory) {
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    previous_ = current;
    entered_ = SetCurrentDirectoryA(directory.c_str()) != FALSE;
    EXPECT_TRUE(entered_) << directory;
}

CurrentDirectory::~CurrentDirectory() { SetCurrentDirectoryA(previous_.c_str()); }

std::string TestInstallation::AddDatabase(const std::string& name, installation::Database database) {
    // The parameter is a copy, so filling in the default rows doesn't touch the caller's object.
    if (database.procedures.empty()) database.procedures = EveryKindOfProcedure();
    std::string dictionary = installation::MakeDatabase(folder_ / name, database);
    databases_[name] = {dictionary, database.procedures};
    return dictionary;
}

const std::string& TestInstallation::Dictionary(const std::string& name) const { return databases_.at(name).dictionary; }

std::string TestInstallation::ListAndRecord(const std::vector<std::optional<std::string>>& dataPaths) {
    std::string root = folder_ / "root";
    installation::MakeRoot(root, dataPaths);
    RecordRootDataPath(root);
    return root;
}

namespace {

std::string Describe(const std::optional<bool>& flag) { return flag ? (*flag ? "True" : "False") : "null"; }

// The rows that differ, each as its code, type and both flags; empty when none does.
std::string Differences(const std::vector<Procedure>& got, const std::vector<Procedure>& expected) {
    // Rows are compared by position, so the counts must agree before expected[i] may be read.
    if (got.size() != expected.size())
        return std::to_string(got.size()) + " rows, expected " + std::to_string(expected.size());
    std::string differences;
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == expected[i]) continue;
        differences += "\n  " + got[i].code + " (type " + got[i].type.value_or("null") + "): Bill_Patient " +
                       Describe(got[i].billPatient) + ", expected " + Describe(expected[i].billPatient);
        if (got[i].code != expected[i].code || got[i].type != expected[i].type) differences += " (code or type changed)";
    }
    return differences;
}

}  // namespace

void TestInstallation::ExpectFixed(const std::vector<std::string>& names, Choices choices) {
    for (const std::string& name : names) {
        // ASSERT_TRUE leaves the function here; operator[] on an unknown name would add an empty
        // entry to the map.
        ASSERT_TRUE(databases_.count(name)) << "no database " << name;
        // Builds on the rows of the last check, not on those first made, so successive runs add
        // up.
        databases_[name].expected = Fixed(databases_[name].expected, choices);
    }
    // Goes through the databases not named as well, so a run that changed one of them by mistake
    // fails here.
    for (const auto& [name, made] : databases_)
        EXPECT_EQ(Differences(installation::ReadProcedures(made.dictionary), made.expected), "")
            << "MWPRO of the database " << name;
}

void RepairWindow::SetUp() {
    ForgetUserSettings();
    StorePassword("secret");
    classlib::Application->CreateForm(Form1);
    Form1->Show();
}

void RepairWindow::TearDown() {
    delete Form1;
    Form1 = nullptr;
    ForgetUserSettings();
}

SeenBox RepairWindow::PressRunFix() {
    // The watcher must exist before the click: it ignores windows already open when it starts.
    classlib_testing::BoxWatcher watcher(GetCurrentThreadId(), classlib_testing::Answer::ClickOk, Form1->Handle());
    HWND button = Form1->Button1->Handle();
    classlib_testing::PostClick(button);
    // The box is modal: the window takes input again once it has been answered.
    classlib_testing::PumpUntil(
        [&] { return !watcher.Seen().empty() && IsWindowEnabled(Form1->Handle()) && IsWindowEnabled(button); }, 20000);
    std::vector<SeenBox> seen = watcher.Seen();
    // EXPECT and not ASSERT, which can't be used in a function that returns a value. With several
    // boxes the first is returned.
    EXPECT_EQ(seen.size(), 1u) << "not one box at the end of the run";
    return seen.empty() ? SeenBox{} : seen.front();
}

}  // namespace repair_testing
