/*
 * Runs programs under test in two ways. RunWithInput feeds a console program through pipes,
 * collects its output and returns when it is done; StartedProgram keeps a windowed program running
 * while the test looks for its windows, and ends it on destruction. Both start it through
 * StartProcess and then own the process and thread handles it fills in. Windows are found by
 * enumerating the top-level ones and comparing their process id.
 */
#include "ProgramTesting.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "SysUtils.h"
#include "WinHandles.h"

namespace repair_testing {
namespace {

using platform::unique_handle;

// Carries the criteria into FindProcessWindow and the first match back out.
struct WindowSearch {
    DWORD processId;
    const char* windowClass;  // null: any
    HWND found = nullptr;
};

// Returning TRUE continues the enumeration, FALSE ends it at the match.
BOOL CALLBACK FindProcessWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    if (search->windowClass && std::string(name) != search->windowClass) return TRUE;
    search->found = window;
    return FALSE;
}

// Starts program with its quoted name as the command line; throws, saying why, when it
// can't.
void StartProcess(const std::string& program, BOOL inheritHandles, DWORD flags, const char* folder,
                  STARTUPINFOA& startup, PROCESS_INFORMATION& process) {
    std::string commandLine = "\"" + program + "\"";  // CreateProcessA may write into it
    if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, inheritHandles, flags, nullptr, folder,
                       &startup, &process))
        return;
    DWORD error = GetLastError();
    throw std::runtime_error("can't start " + program + ": error " + std::to_string(error) + " (" +
                             classlib::SystemErrorText(error) + ")");
}

}  // namespace

// Without a trailing backslash: for "C:\t\a.exe" it gives "C:\t".
std::string ProgramFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\'));
}

// Standard error shares the output pipe, so both arrive mixed in one text.
Finished RunWithInput(const std::string& program, const std::string& input) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    unique_handle inputRead, inputWrite, outputRead, outputWrite;
    if (!CreatePipe(inputRead.put(), inputWrite.put(), &inherit, 0) ||
        !CreatePipe(outputRead.put(), outputWrite.put(), &inherit, 0))
        throw std::runtime_error("no pipe");
    // Both pipes were made inheritable, so the test's own ends are taken out again. A child that
    // inherited the write end of its own input would never see that input end.
    SetHandleInformation(inputWrite.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outputRead.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead.get();
    startup.hStdOutput = outputWrite.get();
    startup.hStdError = outputWrite.get();
    PROCESS_INFORMATION process{};
    StartProcess(program, TRUE, CREATE_NO_WINDOW, nullptr, startup, process);
    unique_handle processHandle(process.hProcess), threadHandle(process.hThread);
    // The child has its own copies by now. While this process kept outputWrite open, the read loop
    // below would never reach the end of the output.
    inputRead.reset();
    outputWrite.reset();

    // Written on its own thread because a pipe's buffer is limited: a child blocked on its output
    // while this side was blocked on its input would hang both. Closing the write end tells the
    // child that the input is over.
    std::thread writer([&] {
        DWORD written = 0;
        WriteFile(inputWrite.get(), input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
        inputWrite.reset();
    });
    Finished finished;
    char buffer[512];
    DWORD read = 0;
    while (ReadFile(outputRead.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) finished.output.append(buffer, read);
    writer.join();
    // The output can end before the process does, so the exit code is read only after this wait.
    // After a timeout the code is STILL_ACTIVE, and the added line says why.
    if (WaitForSingleObject(processHandle.get(), 10000) != WAIT_OBJECT_0)
        finished.output += "\n[the program was still running 10 s after it closed its output]";
    GetExitCodeProcess(processHandle.get(), &finished.exitCode);
    return finished;
}

StartedProgram::StartedProgram(const std::string& program, WORD showCommand) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showCommand;
    // Started in its own folder, as a shortcut starts it: libraries are found beside the
    // program, not in the folder of the test.
    std::string folder = program.substr(0, program.find_last_of('\\'));
    StartProcess(program, FALSE, 0, folder.c_str(), startup, process_);
}

// Ends a program that is still running, with exit code 99. Termination is asynchronous, so up to 5
// s are given for it to finish before the handles go.
StartedProgram::~StartedProgram() {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

// Returns null on timeout or when the program ends first. It searches before it looks at the time,
// so even a timeout of 0 searches once.
HWND StartedProgram::WaitForWindow(const char* windowClass, bool visible, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    for (;;) {
        WindowSearch search{process_.dwProcessId, windowClass};
        EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found && (!visible || IsWindowVisible(search.found))) return search.found;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start > timeoutMs) return nullptr;
        // Serves as the 20 ms pause between searches and ends the wait at once when the program
        // exits.
        if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) return nullptr;
    }
}

HWND StartedProgram::AnyWindow() const {
    WindowSearch search{process_.dwProcessId, nullptr};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Asks the process handle whether the program ended, because STILL_ACTIVE alone could also be a
// real exit code. Code 99 is shown as "99 (0x00000063)".
std::string StartedProgram::State() const {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(process_.hProcess, &code))
        return "the program is still running";
    char hexadecimal[16];
    snprintf(hexadecimal, sizeof hexadecimal, "0x%08lX", code);
    return "the program ended with exit code " + std::to_string(code) + " (" + hexadecimal + ")";
}

// Returns STILL_ACTIVE (259) when the program hasn't ended in time.
DWORD StartedProgram::WaitForExit(DWORD timeoutMs) const {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

}  // namespace repair_testing
