#include "Forms.h"

#include <objbase.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "PropertyValue.h"
#include "StdCtrls.h"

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
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

struct ModalWindows {
    HWND modalWindow;
    std::vector<HWND>* toDisable;
};

BOOL CALLBACK CollectWindowTakingInput(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ModalWindows*>(parameter);
    bool application = Application && window == Application->Handle();
    if (window != search->modalWindow && (IsWindowVisible(window) || application) && IsWindowEnabled(window))
        search->toDisable->push_back(window);
    return TRUE;
}

// What the error display shows for an error of a kind outside std::exception, which
// carries no message.
const char* const unknownErrorText = "An unknown error ended the action";

const char* const applicationWindowClass = "TApplication";
const char* const formWindowClass = "TForm";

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
    for (size_t at : starts)
        if (path[at] == '\\') nameStart = at + 1;
    std::string name(path.substr(nameStart));
    starts = CharacterStarts(name);
    auto dot = std::find_if(starts.begin(), starts.end(), [&](size_t at) { return name[at] == '.'; });
    if (dot != starts.end()) name.resize(*dot);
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

void HandleEscapedException() noexcept {
    if (Application) Application->HandleException(std::current_exception());
}

// ---- TApplication

TApplication::TApplication(TComponent* owner) : TComponent(owner), title_(ProgramTitle(ExecutablePath())) {
    Application = this;
    icon_.reset(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    RegisterWindowClass(applicationWindowClass, icon_.get());
    RegisterWindowClass(formWindowClass, icon_.get());
    RECT noSize{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0};
    noSize.right = noSize.left;
    noSize.bottom = noSize.top;
    handle_.reset(CreateBoundWindow(*this, applicationWindowClass, 0, title_,
                                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                    noSize, nullptr));
}

TApplication::~TApplication() {
    while (!Components().empty()) delete Components().back();
    handle_.reset();
    if (comInitialized_) CoUninitialize();
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() { comInitialized_ = SUCCEEDED(CoInitialize(nullptr)); }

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
    if (mainForm_) mainForm_->Show();
}

LRESULT TApplication::WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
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
            if (popup != window && IsWindowVisible(popup) && IsWindowEnabled(popup)) SetActiveWindow(popup);
            return 0;
        }
        break;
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
        handle_.release();
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- TModalScope

TModalScope::TModalScope(HWND modalWindow) : active_(GetActiveWindow()), focus_(GetFocus()) {
    ModalWindows search{modalWindow, &disabled_};
    EnumThreadWindows(GetCurrentThreadId(), CollectWindowTakingInput, reinterpret_cast<LPARAM>(&search));
    for (HWND window : disabled_) EnableWindow(window, FALSE);
}

TModalScope::~TModalScope() {
    for (HWND window : disabled_)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    if (active_ && IsWindow(active_)) SetActiveWindow(active_);
    if (focus_ && IsWindow(focus_) && IsWindowVisible(focus_) && IsWindowEnabled(focus_) &&
        GetAncestor(focus_, GA_ROOT) == GetActiveWindow())
        SetFocus(focus_);
}

// ---- TForm

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    bounds_ = {0, 0, 320, 240};
    AdoptHandle(CreateBoundWindow(*this, formWindowClass, WS_EX_CONTROLPARENT, "",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, bounds_, Application->Handle()));
    MakeFont();
}

TForm::~TForm() {
    while (!Components().empty()) delete Components().back();
    if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
}

void TForm::SetProperty(const std::string& name, const TPropertyValue& value) {
    using Kind = TPropertyValue::Kind;
    static constexpr TIdentifierMeaning<int> systemColors[] = {
        {"clBtnFace", COLOR_BTNFACE}, {"clWindow", COLOR_WINDOW}, {"clWindowText", COLOR_WINDOWTEXT}};
    static constexpr TIdentifierMeaning<TPosition> positions[] = {
        {"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}};
    static constexpr TIdentifierMeaning<BYTE> charsets[] = {
        {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"ANSI_CHARSET", ANSI_CHARSET}};
    static constexpr TIdentifierMeaning<bool FontSettings::*> fontStyles[] = {
        {"fsBold", &FontSettings::bold},
        {"fsItalic", &FontSettings::italic},
        {"fsUnderline", &FontSettings::underline},
        {"fsStrikeOut", &FontSettings::strikeOut}};
    static constexpr TPropertySetter<TForm> setters[] = {
        {"ClientWidth", Kind::Integer,
         [](TForm& f, auto&, auto& v) { f.SetClientSize(IntegerOf(v), f.ClientHeight()); }},
        {"ClientHeight", Kind::Integer,
         [](TForm& f, auto&, auto& v) { f.SetClientSize(f.ClientWidth(), IntegerOf(v)); }},
        {"Color", Kind::Identifier,
         [](TForm& f, auto& name, auto& v) {
             f.color_ = MeaningOf(name, systemColors, v.text);
             InvalidateRect(f.Handle(), nullptr, TRUE);
         }},
        {"Position", Kind::Identifier,
         [](TForm& f, auto& name, auto& v) { f.position_ = MeaningOf(name, positions, v.text); }},
        {"PixelsPerInch", Kind::Integer, [](TForm& f, auto&, auto& v) { f.pixelsPerInch_ = IntegerOf(v); }},
        {"TextHeight", Kind::Integer, [](TForm& f, auto&, auto& v) { f.textHeight_ = IntegerOf(v); }},
        {"Scaled", Kind::Boolean, [](TForm& f, auto&, auto& v) { f.scaled_ = v.boolean; }},
        // Only orders create and destroy events, which no window here has.
        {"OldCreateOrder", Kind::Boolean, [](TForm&, auto&, auto&) {}},
        {"Font.Name", Kind::String, [](TForm& f, auto&, auto& v) { f.fontSettings_.name = v.text; }},
        {"Font.Height", Kind::Integer, [](TForm& f, auto&, auto& v) { f.fontSettings_.height = IntegerOf(v); }},
        {"Font.Color", Kind::Identifier,
         [](TForm& f, auto& name, auto& v) { f.fontSettings_.color = MeaningOf(name, systemColors, v.text); }},
        {"Font.Charset", Kind::Identifier,
         [](TForm& f, auto& name, auto& v) { f.fontSettings_.charset = MeaningOf(name, charsets, v.text); }},
        {"Font.Style", Kind::Set,
         [](TForm& f, auto& name, auto& v) {
             // All or nothing: an unknown style leaves the font as it was.
             FontSettings styled = f.fontSettings_;
             styled.bold = styled.italic = styled.underline = styled.strikeOut = false;
             for (const std::string& style : v.items) styled.*MeaningOf(name, fontStyles, style) = true;
             f.fontSettings_ = styled;
         }},
    };
    if (!SetPropertyFromTable(setters, *this, name, value)) TWinControl::SetProperty(name, value);
}

void TForm::MakeFont() {
    LOGFONTA font{};
    font.lfHeight = fontSettings_.height;
    font.lfWeight = fontSettings_.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = fontSettings_.italic;
    font.lfUnderline = fontSettings_.underline;
    font.lfStrikeOut = fontSettings_.strikeOut;
    font.lfCharSet = fontSettings_.charset;
    lstrcpynA(font.lfFaceName, fontSettings_.name.c_str(), LF_FACESIZE);
    font_.reset(CreateFontIndirectA(&font));
    for (TWinControl* control : Controls())
        SendMessageA(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
}

int TForm::LineHeight() const {
    const platform::unique_screen_dc screen = platform::GetScreenDC();
    HGDIOBJ previous = SelectObject(screen.get(), font_.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.get(), &metrics);
    SelectObject(screen.get(), previous);
    return metrics.tmHeight;
}

void TForm::Loaded() {
    int screenPixelsPerInch = GetDeviceCaps(platform::GetScreenDC().get(), LOGPIXELSY);
    if (scaled_ && pixelsPerInch_ > 0 && screenPixelsPerInch != pixelsPerInch_)
        fontSettings_.height = MulDiv(fontSettings_.height, screenPixelsPerInch, pixelsPerInch_);
    MakeFont();
    std::vector<TWinControl*> controls = Controls();
    int lineHeight = LineHeight();
    if (scaled_ && textHeight_ > 0 && lineHeight != textHeight_) {
        RECT client;
        GetClientRect(Handle(), &client);
        for (TWinControl* control : controls) control->ScaleBy(lineHeight, textHeight_);
        SetClientSize(MulDiv(client.right, lineHeight, textHeight_), MulDiv(client.bottom, lineHeight, textHeight_));
    }
    // Tab moves through the controls in the order of the system's list of child windows.
    std::stable_sort(controls.begin(), controls.end(), [](TWinControl* a, TWinControl* b) {
        return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
    });
    HWND previous = HWND_TOP;
    for (TWinControl* control : controls) {
        SetWindowPos(control->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Handle();
    }
}

std::vector<TWinControl*> TForm::Controls() const {
    std::vector<TWinControl*> controls;
    for (TComponent* component : Components())
        if (auto* control = dynamic_cast<TWinControl*>(component); control && control->Parent() == this)
            controls.push_back(control);
    return controls;
}

TWinControl* TForm::ControlOf(HWND window) const {
    for (TWinControl* control : Controls())
        if (control->Handle() == window) return control;
    return nullptr;
}

int TForm::ClientWidth() const noexcept {
    RECT client{};
    GetClientRect(Handle(), &client);
    return client.right;
}

int TForm::ClientHeight() const noexcept {
    RECT client{};
    GetClientRect(Handle(), &client);
    return client.bottom;
}

void TForm::SetClientSize(int width, int height) {
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    SetBounds(Left(), Top(), frame.right - frame.left, frame.bottom - frame.top);
}

void TForm::CenterOnScreen() {
    int left = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
    SetBounds(std::max(left, GetSystemMetrics(SM_XVIRTUALSCREEN)), std::max(top, GetSystemMetrics(SM_YVIRTUALSCREEN)),
              Width(), Height());
}

void TForm::ShowWithCommand(int showCommand) {
    if (!shown_ && position_ == poScreenCenter) CenterOnScreen();
    shown_ = true;
    ShowWindow(Handle(), showCommand);
}

void TForm::Close() {
    if (Application && Application->MainForm() == this) Application->Terminate();
    else ShowWindow(Handle(), SW_HIDE);
}

void TForm::RestoreFocus() {
    HWND target = focused_;
    if (!target || !IsWindow(target) || !IsChild(Handle(), target) || !IsWindowEnabled(target) ||
        !IsWindowVisible(target))
        target = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (target) SetFocus(target);
}

LRESULT TForm::WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_COMMAND:
        if (TWinControl* control = ControlOf(reinterpret_cast<HWND>(lParam))) control->Notify(HIWORD(wParam));
        return 0;
    case DM_GETDEFID:
        // Enter presses the button that has the focus.
        if (TWinControl* control = ControlOf(GetFocus()); dynamic_cast<TButton*>(control))
            return MAKELONG(GetDlgCtrlID(control->Handle()), DC_HASDEFID);
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(color_));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(fontSettings_.color));
        SetBkColor(dc, GetSysColor(color_));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(color_));
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window, focus)) focused_ = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
            Application->Minimize();
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        RECT frame;
        if (!IsIconic(window) && !IsZoomed(window) && GetWindowRect(window, &frame)) bounds_ = frame;
        break;
    }
    case WM_NCDESTROY:
        ForgetHandle();
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace classlib
