#pragma once
// The application object and the program's start-up.
//
// The application object (the global Application) exists before the program's first
// step. It holds the program title, taken from the executable's file name, the program
// icon "MAINICON" from the executable's resources, and a window of no size of its own
// that carries the taskbar entry and owns every window made through it.

#include <exception>
#include <string>
#include <string_view>

#include "Controls.h"
#include "FormReader.h"

namespace classlib {

class TForm;

class TApplication : public TComponent, public TWindowObject {
public:
    // Takes the program title from the executable's name, loads the icon, makes the
    // application's window and becomes the controls' display of escaped errors.
    explicit TApplication(TComponent* owner);
    // Destroys the windows it owns, then undoes Initialize.
    ~TApplication() override;

    const char* ClassName() const noexcept override { return "TApplication"; }

    const std::string& Title() const noexcept { return title_; }
    // The application's own window, which carries the taskbar entry.
    HWND Handle() const noexcept { return handle_.get(); }
    // The program icon, null when the executable has no "MAINICON".
    HICON Icon() const noexcept { return icon_.get(); }
    // The first window made by CreateForm while none is; null before.
    TForm* MainForm() const noexcept { return mainForm_; }
    // Told by each window's destructor; once the main window goes, MainForm is null.
    void FormDestroyed(const TForm* form) noexcept;

    // Initialises COM for the thread.
    void Initialize();
    // Creates a window of class T owned by the application, builds it from its
    // description (the resource named after the class in capitals), and stores it in
    // reference while it is built; reference is null again when building fails.
    template <class T>
    void CreateForm(T*& reference);
    // Shows the main window as the system's start-up information asks (maximised,
    // minimised to the taskbar entry, or normal), then dispatches messages until the quit
    // message.
    void Run();
    // Asks the message loop to end, once the handler in progress has returned.
    void Terminate();
    // True once the message loop has taken the quit message.
    bool Terminated() const noexcept { return terminated_; }
    // Dispatches the messages waiting, without waiting for more.
    void ProcessMessages();
    // Gives one message the keyboard navigation of the class library's windows (Tab,
    // Enter on a button), else translates and dispatches it.
    void RouteMessage(MSG& message);

    // The default error display: releases the mouse, shows nothing for EAbort, and shows
    // any other error's message, with a full stop added by the rule of ShowException; an
    // error of a kind outside std::exception shows "An unknown error ended the action.".
    void HandleException(std::exception_ptr error) noexcept;
    // Shows message, with "." appended unless it is empty or its last character's first
    // byte is 46 or less, in a box with the stop icon and OK, captioned with the title and
    // owned by the active window (or the last active one).
    void ShowException(const std::string& message);

    // Hides the main window and minimises the taskbar entry; Restore undoes it.
    void Minimize();
    void Restore();

    LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowMainForm(int showCommand);

    std::string title_;
    platform::unique_hicon icon_;
    platform::unique_hwnd handle_;
    TForm* mainForm_ = nullptr;
    bool comInitialized_ = false;
    bool quitPosted_ = false;
    bool terminated_ = false;
};

// The application object, made before the program's first step.
extern TApplication* Application;

// The program title for the executable at path: its file name cut before the first full
// stop, the first character kept and the rest lower-cased by CharLowerA.
std::string ProgramTitle(std::string_view path);

// Runs the program's start-up steps. An exception that escapes them, or that the making
// of the application object raised before them (they then don't run), shows the box
// "Application Error" with its class and message, and gives exit code 1; else 0.
int RunProgram(void (*startup)()) noexcept;

template <class T>
void TApplication::CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    try {
        ReadComponentResource(*form, T::Published());
    } catch (...) {
        reference = nullptr;
        delete form;
        throw;
    }
    if (!mainForm_) mainForm_ = form;
}

}  // namespace classlib
