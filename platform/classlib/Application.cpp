/*
 * Starts the program, runs its message loop and shows its errors, all around one static
 * TApplication made during static initialisation. The constructor publishes the global Application
 * and the handler for escaped exceptions, then makes a hidden window; Run shows the main window
 * and passes messages to RouteMessage. An exception leaving a window's message handler reaches
 * HandleException, while one leaving the start-up steps ends in RunProgram. Commands to the
 * application window go on to the main window, which may be absent.
 */
#include "Application.h"

#include <objbase.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Forms.h"
#include "ModalScope.h"

namespace classlib {
namespace {

// Where each character of text starts, a double-byte character taken whole.
std::vector<size_t> CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at += IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1)
        starts.push_back(at);
    return starts;
}

std::string WithFullStop(std::string message) {
    if (message.empty()) return message;
    // Without the cast, an accented letter is negative where char is signed and would get no full
    // stop. "Done" gains one ('e' is 101), "Done!" stays as it is, and "Sure?" becomes "Sure?."
    // ('?' is 63).
    if (static_cast<unsigned char>(message[CharacterStarts(message).back()]) > '.') message += '.';
    return message;
}

int StartupShowCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

std::string ExecutablePath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A truncated path gives a length equal to the buffer size, so only a smaller value is
        // complete; the buffer grows 260, 520, 1040. A failed call gives 0 and so an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// What the error display shows for an error of a kind outside std::exception, which
// carries no message.
const char* const unknownErrorText = "An unknown error ended the action";

const char* const applicationWindowClass = "TApplication";

// The controls' display of an error that escapes a window's message handler.
void ShowEscapedException(std::exception_ptr error) noexcept {
    if (Application) Application->HandleException(error);
}

}  // namespace

TApplication* Application = nullptr;

namespace {

// The application object exists while the modules of the program initialise, before the
// program's first step, and goes at their end. An error while it is made must not leave
// the constructor of a static, where the runtime would end the process without a word:
// it is kept, and RunProgram reports it as an error of the start-up.
class ApplicationObject {
public:
    ApplicationObject() {
        try {
            application_.emplace(nullptr);
        } catch (...) {
            // The constructor may have set the global before it threw, and no destructor runs for
            // an unfinished object, so the pointer would dangle.
            Application = nullptr;
            failure_ = std::current_exception();
        }
    }
    std::exception_ptr Failure() const noexcept { return failure_; }

private:
    std::optional<TApplication> application_;
    std::exception_ptr failure_;
};

ApplicationObject theApplication;

}  // namespace

std::string ProgramTitle(std::string_view path) {
    std::vector<size_t> starts = CharacterStarts(path);
    size_t nameStart = 0;
    // Only character starts are compared, because the second byte of a double-byte character can
    // equal a backslash.
    for (size_t at : starts)
        if (path[at] == '\\') nameStart = at + 1;
    std::string name(path.substr(nameStart));
    starts = CharacterStarts(name);
    auto dot = std::find_if(starts.begin(), starts.end(), [&](size_t at) { return name[at] == '.'; });
    if (dot != starts.end()) name.resize(*dot);
    // The starts still describe the uncut name: "A.EXE" is cut to "A", starts[1] is 1, and 1 < 1
    // fails, so nothing past the end is touched.
    if (starts.size() > 1 && starts[1] < name.size())
        CharLowerBuffA(name.data() + starts[1], static_cast<DWORD>(name.size() - starts[1]));
    return name;
}

int RunProgram(void (*startup)()) noexcept {
    std::string text;
    try {
        if (std::exception_ptr failure = theApplication.Failure()) std::rethrow_exception(failure);
        startup();
        return 0;
    } catch (const Exception& error) {
        text = std::string(error.ClassName()) + ": " + error.Message();
    } catch (const std::exception& error) {
        text = std::string("Exception: ") + error.what();
    } catch (...) {
        text = "Exception of unknown kind";
    }
    MessageBoxA(nullptr, text.c_str(), "Application Error", MB_ICONERROR | MB_OK | MB_TASKMODAL);
    return 1;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner), title_(ProgramTitle(ExecutablePath())) {
    // Set before the window is made, since creating one already runs message handlers whose errors
    // need the display.
    Application = this;
    SetEscapedExceptionHandler(ShowEscapedException);
    icon_.reset(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    RegisterWindowClass(applicationWindowClass, icon_.get());
    RECT noSize{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0};
    noSize.right = noSize.left;
    noSize.bottom = noSize.top;
    handle_.reset(CreateBoundWindow(*this, applicationWindowClass, 0, title_,
                                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                    noSize, nullptr));
}

// Owned components go while the window and the members still exist; left to ~TComponent, a form
// would call FormDestroyed on an application already taken apart. Each deleted component takes
// itself off the list, which ends the loop.
TApplication::~TApplication() {
    while (!Components().empty()) delete Components().back();
    handle_.reset();
    if (comInitialized_) CoUninitialize();
    if (Application == this) {
        SetEscapedExceptionHandler(nullptr);
        Application = nullptr;
    }
}

void TApplication::FormDestroyed(const TForm* form) noexcept {
    if (mainForm_ == form) mainForm_ = nullptr;
}

// S_FALSE, for COM already initialised on the thread, counts as success and also needs its
// CoUninitialize; after a failure the destructor must not call it.
void TApplication::Initialize() { comInitialized_ = SUCCEEDED(CoInitialize(nullptr)); }

// GetMessageA gives 0 for the quit message and -1 for an error, and either ends the loop. Without
// a main window the loop still runs.
void TApplication::Run() {
    if (mainForm_) ShowMainForm(StartupShowCommand());
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) RouteMessage(message);
    terminated_ = true;
}

void TApplication::ShowMainForm(int showCommand) {
    if (showCommand == SW_SHOWMINNOACTIVE) {
        ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
        return;
    }
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    // Any other start-up value, SW_HIDE included, becomes SW_SHOWNORMAL.
    mainForm_->ShowWithCommand(showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void TApplication::Terminate() {
    if (quitPosted_) return;
    quitPosted_ = true;
    PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            terminated_ = true;
            return;
        }
        RouteMessage(message);
    }
}

void TApplication::RouteMessage(MSG& message) {
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    // IsDialogMessageA returns true once it has handled the message, dispatch included, so going
    // on would deliver it twice. Messages without a window skip this step.
    if (root && root != Handle() && IsBoundWindow(root) && IsDialogMessageA(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
    try {
        if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
        try {
            std::rethrow_exception(error);
        } catch (const EAbort&) {
        } catch (const Exception& exception) {
            ShowException(exception.Message());
        } catch (const std::exception& exception) {
            ShowException(exception.what());
        } catch (...) {
            ShowException(unknownErrorText);
        }
    } catch (...) {
        // The error display itself failed; nothing is left to show it with.
    }
}

void TApplication::ShowException(const std::string& message) {
    HWND owner = GetActiveWindow();
    if (!owner) owner = GetLastActivePopup(Handle());
    std::string caption = title_.substr(0, 255);
    TModalScope modal(owner);
    MessageBoxA(owner, WithFullStop(message).c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
}

void TApplication::Minimize() {
    if (mainForm_) ShowWindow(mainForm_->Handle(), SW_HIDE);
    ShowWindow(Handle(), SW_MINIMIZE);
}

void TApplication::Restore() {
    ShowWindow(Handle(), SW_RESTORE);
    // The main window was hidden by SW_HIDE, or not shown at a minimised start, so restoring its
    // owner alone would not bring it back.
    if (mainForm_) mainForm_->Show();
}

LRESULT TApplication::WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        // The system uses the low four bits itself: 0xF122 & 0xFFF0 is 0xF120, SC_RESTORE.
        switch (wParam & 0xFFF0) {
        case SC_RESTORE: Restore(); return 0;
        case SC_MINIMIZE: Minimize(); return 0;
        case SC_CLOSE:
            if (mainForm_) PostMessageA(mainForm_->Handle(), WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // Activation of the taskbar entry goes on to the window the user worked in.
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND popup = GetLastActivePopup(window);
            // With no popup, GetLastActivePopup returns window itself. A popup disabled behind a
            // modal box is left alone.
            if (popup != window && IsWindowVisible(popup) && IsWindowEnabled(popup)) SetActiveWindow(popup);
            return 0;
        }
        break;
    // Answered here because DefWindowProcA would destroy the application window, and the windows
    // it owns with it.
    case WM_CLOSE:
        if (mainForm_) mainForm_->Close();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: straight to the exit path, which destroys the windows.
        if (wParam) std::exit(0);
        return 0;
    case WM_NCDESTROY:
        // The system is already destroying the window, so the handle is given up rather than
        // destroyed again.
        handle_.release();
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace classlib
