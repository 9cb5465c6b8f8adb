// The database password never leaves the program: not in a message it shows, a file it
// writes or its output, also when a dictionary refuses the login.

#include <atomic>
#include <thread>

#include "Quorvane.h"
#include "WinHandles.h"
#include "program/ProgramTesting.h"
#include "repair/FaultTesting.h"

using namespace faults;
using namespace repair_testing;

namespace {

// Distinctive, with a letter outside ASCII, so that each of its encodings is its own.
const std::string password = "Qv7#Lp\xE9-zX93kW";

std::string Program() { return repair_testing::ProgramFolder() + "\\Orvessa_Brantix.exe"; }

// The password as the bytes a file or an output might hold it in: the ANSI code page,
// UTF-8 and UTF-16.
std::vector<std::string> Encodings() {
    std::wstring wide(password.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, password.data(), static_cast<int>(password.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    std::string utf8(wide.size() * 3, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, nullptr));
    return {password, utf8, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t))};
}

// Fails the test where bytes hold the password in any of its encodings.
void ExpectNoPassword(const std::string& bytes, const std::string& where) {
    for (const std::string& encoded : Encodings())
        EXPECT_EQ(bytes.find(encoded), std::string::npos) << "the password stands in " << where;
}

// Fails the test where a file under folder, at any depth, holds the password.
void ExpectNoPasswordInFiles(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    platform::unique_hfind search(FindFirstFileA((folder + "\\*").c_str(), &entry));
    if (!search) return;
    do {
        std::string name = entry.cFileName, path = folder + "\\" + name;
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ExpectNoPasswordInFiles(path);
        else
            ExpectNoPassword(FileBytes(path), path);
    } while (FindNextFileA(search.get(), &entry));
}

// The built program's shown window, found by its process's image (not another test's).
HWND ProgramWindow(DWORD timeoutMs = 10000) {
    struct Search {
        HWND found = nullptr;
    } search;
    for (ULONGLONG start = GetTickCount64(); !search.found && GetTickCount64() - start < timeoutMs; Sleep(20)) {
        EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL {
                char windowClass[32] = "";
                GetClassNameA(window, windowClass, sizeof windowClass);
                DWORD processId = 0;
                GetWindowThreadProcessId(window, &processId);
                if (std::string(windowClass) != "TForm" || !IsWindowVisible(window) || processId == GetCurrentProcessId())
                    return TRUE;
                platform::unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
                char image[MAX_PATH] = "";
                DWORD size = sizeof image;
                if (!process || !QueryFullProcessImageNameA(process.get(), 0, image, &size)) return TRUE;
                std::string name(image, size);
                if (name.size() < 20 || _stricmp(name.c_str() + name.size() - 20, "\\Orvessa_Brantix.exe") != 0) return TRUE;
                reinterpret_cast<Search*>(parameter)->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

class Password : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetUserSettings();
        StorePassword(password);
    }
    void TearDown() override {
        ForgetUserSettings();
    }

    installation::TempFolder folder{"password"};
    // The program starts here, so that a file it wrote by a relative name lies here too.
    CurrentDirectory inFolder{folder.Path()};
};

TEST_F(Password, NeverAppearsInWhatARunShowsWritesOrOutputsAlsoWhenALoginIsRefused) {
    installation::Database accepting, refusing;
    accepting.procedures = refusing.procedures = EveryKindOfProcedure();
    accepting.users = {{"VadoDaze", password}};
    refusing.users = {{"VadoDaze", "another password"}};
    std::string first = installation::MakeDatabase(folder / "DB1", accepting);
    std::string second = installation::MakeDatabase(folder / "DB2", refusing);
    installation::MakeRoot(folder.Path(), {folder / "DB1", folder / "DB2"});
    RecordRootDataPath(folder.Path());

    // The program runs to its end on a thread of its own, which collects its output.
    repair_testing::Finished finished;
    std::atomic<bool> ended{false};
    std::thread program([&] {
        try {
            finished = repair_testing::RunWithInput(Program(), "");
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        ended = true;
    });
    HWND window = nullptr;
    // However the test ends, the program has ended before the thread is joined.
    platform::scope_exit endProgram([&] {
        DWORD processId = 0;
        if (!ended && window && GetWindowThreadProcessId(window, &processId)) {
            platform::unique_handle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
            if (process) TerminateProcess(process.get(), 99);
        }
        program.join();
    });
    // For a failure: how the program ended and what it printed, once it has ended.
    auto outcome = [&] {
        return ended ? "the program ended with exit code " + std::to_string(finished.exitCode) +
                           ", having printed: " + finished.output
                     : std::string("the program is still running");
    };
    window = ProgramWindow();
    ASSERT_NE(window, nullptr) << "the program's window did not open: " << outcome();
    HWND button = FindWindowExA(window, nullptr, "BUTTON", "Run Fix");
    classlib_testing::BoxWatcher watcher(GetWindowThreadProcessId(window, nullptr));

    // Refused at DB2: the error names the user, never the password (and ends in a quote,
    // so no full stop is added).
    classlib_testing::PostClick(button);
    ULONGLONG start = GetTickCount64();
    while ((watcher.Seen().empty() || !IsWindowEnabled(button)) && GetTickCount64() - start < 10000) Sleep(20);
    ASSERT_EQ(watcher.Seen().size(), 1u) << "the refused login showed no error";
    EXPECT_EQ(watcher.Seen()[0].text, "Error 7005: the data dictionary '" + NormalizeDataPath(folder / "DB2") +
                                          "MWDDF.ADD' refused the login of user 'VadoDaze'");

    // Accepted everywhere once DB2 knows the password: the run completes.
    installation::ExecuteScript(second, "DELETE FROM dd_users");
    installation::AddUser(second, {"VadoDaze", password});
    classlib_testing::PostClick(button);
    for (start = GetTickCount64(); !ended && GetTickCount64() - start < 10000;) Sleep(20);
    ASSERT_TRUE(ended) << "the second run did not end the program";
    EXPECT_EQ(finished.exitCode, 0u) << outcome();
    EXPECT_EQ(installation::ReadProcedures(first), Fixed(accepting.procedures));
    EXPECT_EQ(installation::ReadProcedures(second), Fixed(refusing.procedures));

    std::vector<SeenBox> seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, "Process finished.");
    for (const SeenBox& box : seen) {
        ExpectNoPassword(box.caption + "|" + box.text, "the box \"" + box.text + "\"");
        for (const std::string& button : box.buttons) ExpectNoPassword(button, "a button of \"" + box.text + "\"");
    }
    ExpectNoPassword(finished.output, "the program's output: " + finished.output);
    ExpectNoPasswordInFiles(folder.Path());
}

}  // namespace
