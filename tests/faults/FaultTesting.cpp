/*
 * Supplies the fault tests with a known user state, sample rows and a way to press Run Fix and see
 * the resulting box. RepairWindow::SetUp clears the recorded root, stores a password and shows the
 * form; the test then records its own root and calls PressRunFix. TearDown deletes the form and
 * removes both settings, so nothing carries over to the next test. Fixed gives the rows that a run
 * with both boxes unchecked must leave.
 */
#include "FaultTesting.h"

#include <wincred.h>

#include <fstream>
#include <iterator>

#include "DatabasePassword.h"
#include "Forms.h"
#include "Unit1.h"

namespace installation {

// Stands in the namespace of Procedure, where GoogleTest looks for it by argument type. A row
// prints as P1/A/False.
void PrintTo(const Procedure& procedure, std::ostream* out) {
    *out << procedure.code << "/" << procedure.type.value_or("null") << "/"
         << (procedure.billPatient ? (*procedure.billPatient ? "True" : "False") : "null");
}

}  // namespace installation

namespace faults {

void RecordRootDataValue(const std::string& data) {
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Zizuzadu", "Root Data Path", REG_SZ, data.data(),
                              static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
}

// Adds the terminating null that REG_SZ data carries; RecordRootDataValue writes its bytes
// unchanged, so a test can also record a value without one.
void RecordRootDataPath(const std::string& path) { RecordRootDataValue(path + '\0'); }

void ForgetRootDataPath() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zizuzadu"); }

void StorePassword(const std::string& password) {
    std::wstring wide(password.size(), L'\0');
    // The buffer has one wide character per byte, enough because ANSI text never converts to more.
    // The call returns the number written, and resize cuts the rest: a two-byte character leaves
    // one.
    wide.resize(MultiByteToWideChar(CP_ACP, 0, password.data(), static_cast<int>(password.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    repair::StoreDatabasePassword(wide);
}

void ForgetPassword() { CredDeleteA(repair::passwordTarget, CRED_TYPE_GENERIC, 0); }

std::vector<Procedure> MixedProcedures() {
    std::vector<Procedure> procedures;
    const std::optional<std::string> types[] = {"A", "B", "C", "D", "G", "H", "X", std::nullopt};
    const std::optional<bool> flags[] = {std::nullopt, false, true};
    for (const auto& type : types)
        for (const auto& flag : flags)
            procedures.push_back({"P" + std::to_string(procedures.size()), type, flag});
    return procedures;
}

std::vector<Procedure> Fixed(std::vector<Procedure> procedures) {
    // A False flag stays, as the Change False to True box is unchecked, and so does type D. Of the
    // 24 rows of MixedProcedures, five change: P0, P3, P6, P12 and P15.
    for (Procedure& procedure : procedures)
        if (!procedure.billPatient && procedure.type && std::string("ABCGH").find(*procedure.type) != std::string::npos)
            procedure.billPatient = true;
    return procedures;
}

std::string FileBytes(const std::string& path) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

CurrentDirectory::CurrentDirectory(const std::string& directory) {
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    previous_ = current;
    // Not an ASSERT, because that returns from the function, which GoogleTest does not allow in a
    // constructor.
    EXPECT_TRUE(SetCurrentDirectoryA(directory.c_str())) << directory;
}

CurrentDirectory::~CurrentDirectory() { SetCurrentDirectoryA(previous_.c_str()); }

void RepairWindow::SetUp() {
    ForgetRootDataPath();
    // AdsConnection2 reads the password at each login, so a test can still store another one
    // before it presses the button.
    StorePassword("secret");
    classlib::Application->CreateForm(Form1);
    Form1->Show();
}

void RepairWindow::TearDown() {
    delete Form1;
    Form1 = nullptr;
    ForgetRootDataPath();
    ForgetPassword();
}

SeenBox RepairWindow::PressRunFix() {
    // Starts watching before the click is posted, so that no box is missed.
    classlib_testing::BoxWatcher watcher(GetCurrentThreadId());
    HWND button = Form1->Button1->Handle();
    // The box condition below is needed too: until the posted click is handled the button is still
    // enabled, which alone would look like a finished run.
    classlib_testing::PostClick(button);
    // The run is over once a box has been answered and the button takes clicks again.
    classlib_testing::PumpUntil([&] { return !watcher.Seen().empty() && IsWindowEnabled(button); }, 20000);
    std::vector<SeenBox> seen = watcher.Seen();
    // Without a box in time the result is a default SeenBox; with several, the first one counts.
    return seen.empty() ? SeenBox{} : seen.front();
}

}  // namespace faults
