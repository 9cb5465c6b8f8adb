/*
 * Runs a top-level window from its description to its closing. Property values arrive one at a
 * time and are stored or applied at once; Loaded then turns the settled values into a font, scaled
 * bounds and a tab order. From there WindowMessage drives the window: it hands notifications to
 * the control they came from, paints the background and carries the focus across activations. The
 * font settings and the font made from them are separate state, so a changed setting shows only
 * after MakeFont.
 */
#include "Forms.h"

#include <algorithm>

#include "PropertyValue.h"
#include "StdCtrls.h"

namespace classlib {
namespace {

const char* const formWindowClass = "TForm";

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    // The class has to be registered before a window of it can be created. Application must exist
    // by now, as its icon and handle are read here.
    RegisterWindowClass(formWindowClass, Application->Icon());
    bounds_ = {0, 0, 320, 240};
    AdoptHandle(CreateBoundWindow(*this, formWindowClass, WS_EX_CONTROLPARENT, "",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, bounds_, Application->Handle()));
    // Gives Font() a handle from the start, made from the default settings, before a description
    // is read.
    MakeFont();
}

// Components are deleted from the last to the first while the form's own members still exist. Each
// delete has to take the component out of Components(), or the loop would not end.
TForm::~TForm() {
    while (!Components().empty()) delete Components().back();
    if (Application) Application->FormDestroyed(this);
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
    // ClientWidth and ClientHeight come separately, so each setter reads the other dimension back
    // from the window. The Font entries only fill fontSettings_; Loaded makes the font from them.
    static constexpr TPropertySetter<TForm> setters[] = {
        {"ClientWidth", Kind::Integer,
         [](TForm& f, auto&, auto& v) { f.SetClientSize(IntegerOf(v), f.ClientHeight()); }},
        {"ClientHeight", Kind::Integer,
         [](TForm& f, auto&, auto& v) { f.SetClientSize(f.ClientWidth(), IntegerOf(v)); }},
        {"Color", Kind::Identifier,
         [](TForm& f, auto& name, auto& v) {
             // An unknown colour name raises an error here, before color_ changes.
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
             // The list replaces the style and does not add to it: [fsBold] after [fsItalic] gives
             // bold alone, and an empty list gives a plain font.
             styled.bold = styled.italic = styled.underline = styled.strikeOut = false;
             for (const std::string& style : v.items) styled.*MeaningOf(name, fontStyles, style) = true;
             f.fontSettings_ = styled;
         }},
    };
    // Names missing from the table, such as Caption, go on to the base class.
    if (!SetPropertyFromTable(setters, *this, name, value)) TWinControl::SetProperty(name, value);
}

void TForm::MakeFont() {
    LOGFONTA font{};
    // A negative height asks for the height of the characters without the internal leading, which
    // is why -11 can give a line height of 13.
    font.lfHeight = fontSettings_.height;
    font.lfWeight = fontSettings_.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = fontSettings_.italic;
    font.lfUnderline = fontSettings_.underline;
    font.lfStrikeOut = fontSettings_.strikeOut;
    font.lfCharSet = fontSettings_.charset;
    // Copies at most LF_FACESIZE - 1 characters and ends the text with a null, so a longer name is
    // cut.
    lstrcpynA(font.lfFaceName, fontSettings_.name.c_str(), LF_FACESIZE);
    // The controls do not own the font they were given, so they must be sent the new handle as
    // soon as the old font is replaced.
    font_.reset(CreateFontIndirectA(&font));
    for (TWinControl* control : Controls())
        SendMessageA(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
}

int TForm::LineHeight() const {
    const platform::unique_screen_dc screen = platform::GetScreenDC();
    // The metrics are those of the font selected into the screen's context; the former font goes
    // back before the context is released.
    HGDIOBJ previous = SelectObject(screen.get(), font_.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.get(), &metrics);
    SelectObject(screen.get(), previous);
    return metrics.tmHeight;
}

// Must run once per form: pixelsPerInch_ keeps the description's value, so a second call would
// scale the font height again. The font has to be made between the two scalings, as LineHeight
// measures it.
void TForm::Loaded() {
    int screenPixelsPerInch = GetDeviceCaps(platform::GetScreenDC().get(), LOGPIXELSY);
    // With a height of -11 designed at 96 pixels per inch, a screen at 120 gives -13.75, which
    // MulDiv rounds to -14. A value of 0 or less turns this step off.
    if (scaled_ && pixelsPerInch_ > 0 && screenPixelsPerInch != pixelsPerInch_)
        fontSettings_.height = MulDiv(fontSettings_.height, screenPixelsPerInch, pixelsPerInch_);
    MakeFont();
    std::vector<TWinControl*> controls = Controls();
    int lineHeight = LineHeight();
    // A line height of 13 against a TextHeight of 26 halves the window: a client width of 400
    // becomes 200. TextHeight 0, the default, means no scaling.
    if (scaled_ && textHeight_ > 0 && lineHeight != textHeight_) {
        RECT client;
        GetClientRect(Handle(), &client);
        for (TWinControl* control : controls) control->ScaleBy(lineHeight, textHeight_);
        SetClientSize(MulDiv(client.right, lineHeight, textHeight_), MulDiv(client.bottom, lineHeight, textHeight_));
    }
    // Tab moves through the controls in the order of the system's list of child windows.
    std::stable_sort(controls.begin(), controls.end(), [](TWinControl* a, TWinControl* b) {
        // As unsigned numbers, negative tab orders become very large, so -1 sorts behind 0, 1 and
        // 2. Equal values keep their order from Components().
        return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
    });
    HWND previous = HWND_TOP;
    for (TWinControl* control : controls) {
        // Each control goes directly behind the previous one, starting at the top, so the system's
        // list ends up in sorted order.
        SetWindowPos(control->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Handle();
    }
}

// Leaves out owned components that are not controls, and controls whose parent is another control.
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
    // A client rectangle starts at 0, 0, so its right edge is the width; a failed call leaves 0.
    return client.right;
}

int TForm::ClientHeight() const noexcept {
    RECT client{};
    GetClientRect(Handle(), &client);
    return client.bottom;
}

void TForm::SetClientSize(int width, int height) {
    RECT frame{0, 0, width, height};
    // The rectangle grows outwards around the client area: with borders of 8 pixels, a width of
    // 400 runs from -8 to 408, an outer width of 416.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    SetBounds(Left(), Top(), frame.right - frame.left, frame.bottom - frame.top);
}

void TForm::CenterOnScreen() {
    int left = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
    // A window wider than the screen would start left of it: 1200 on 1024 gives -88, which is
    // raised to 0 where the virtual screen begins at 0.
    SetBounds(std::max(left, GetSystemMetrics(SM_XVIRTUALSCREEN)), std::max(top, GetSystemMetrics(SM_YVIRTUALSCREEN)),
              Width(), Height());
}

void TForm::ShowWithCommand(int showCommand) {
    // Later showings skip the centring, so a window that was hidden comes back where it was.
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
    // Since the focus was noted, the control may have been destroyed, disabled or hidden, or its
    // handle reused elsewhere. The first tab stop then takes its place.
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
        // A command that comes from no control, such as one with a null handle, is dropped.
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
        // The text background and the returned brush use the form's colour, so labels and check
        // boxes blend into it. System brushes are not to be deleted.
        SetBkColor(dc, GetSysColor(color_));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(color_));
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // The focus is noted on the way out so that RestoreFocus can return to it. A nonzero
            // high word means the window is minimised, when no control should take the focus.
            if (focus && IsChild(window, focus)) focused_ = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
        }
        // Not passed on, since the default handling would put the focus on the form itself.
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command for itself, so they are masked off
        // before comparing.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
            Application->Minimize();
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        RECT frame;
        // Only the normal position is kept, so minimising or maximising does not overwrite it. The
        // default handling must still follow, as it sends WM_SIZE and WM_MOVE.
        if (!IsIconic(window) && !IsZoomed(window) && GetWindowRect(window, &frame)) bounds_ = frame;
        break;
    }
    case WM_NCDESTROY:
        // This is the last message a window gets, so the handle must not be used after it.
        ForgetHandle();
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace classlib
