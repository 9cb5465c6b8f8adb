#pragma once
// What the program's tests share: starting the built programs as a person or a script
// would, and finding the windows they show.

#include <windows.h>

#include <string>

namespace repair_testing {

// The folder that holds the built programs and ACE32.DLL (the test's own folder).
std::string ProgramFolder();

// Runs program to its end with input on its standard input; what it wrote on standard
// output and standard error, joined, and its exit code (STILL_ACTIVE, with a note at the
// end of the output, when it did not end within 10 s of closing its output).
struct Finished {
    DWORD exitCode = 0;
    std::string output;
};
Finished RunWithInput(const std::string& program, const std::string& input);

// A program started with a show command in its own folder, as a shortcut starts it.
// Ended at the end of the test if still running.
class StartedProgram {
public:
    StartedProgram(const std::string& program, WORD showCommand = SW_SHOWNORMAL);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // The process's top-level window of that window class, once it exists and, when
    // visible is set, is shown (null if that does not happen within the timeout).
    HWND WaitForWindow(const char* windowClass, bool visible = false, DWORD timeoutMs = 10000) const;
    // Any top-level window of the process, visible or not; null when it has none.
    HWND AnyWindow() const;
    // "the program is still running" or "the program ended with exit code N (0x...)",
    // for the message of a check that found no window.
    std::string State() const;
    // The exit code once the process has ended; STILL_ACTIVE if it did not in time.
    DWORD WaitForExit(DWORD timeoutMs = 10000) const;

private:
    PROCESS_INFORMATION process_{};
};

}  // namespace repair_testing
