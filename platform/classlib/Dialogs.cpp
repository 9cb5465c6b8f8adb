/*
 * Shows a modal message box made of a bound window, a static label and an OK button. ShowMessage
 * measures the text in the system's message font, sizes and centres the frame from that, and runs
 * its own message loop until the dialog reports Done. The message handler just sets a flag; the
 * window is destroyed when ShowMessage leaves its scope. The font and the dialog object are
 * declared before the window, so that they outlive it.
 */
#include "Dialogs.h"

#include <algorithm>

#include "Application.h"
#include "ModalScope.h"

namespace classlib {
namespace {

const char* const dialogWindowClass = "TMessageForm";
constexpr int margin = 12;
constexpr int buttonWidth = 75;
constexpr int buttonHeight = 25;
constexpr int longestLine = 400;

class MessageDialog : public TWindowObject {
public:
    LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_COMMAND:
            // No button here has the id IDCANCEL; it is what the system's dialog keyboard handling
            // sends for Esc.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) done_ = true;
            return 0;
        case WM_CLOSE:
            // Not passed on, because DefWindowProcA would destroy the window while ShowMessage
            // still owns its handle.
            done_ = true;
            return 0;
        case DM_GETDEFID:
            // The system's dialog keyboard handling asks with this message which button Enter
            // presses.
            return MAKELONG(IDOK, DC_HASDEFID);
        case WM_CTLCOLORSTATIC:
            // The colour goes behind the letters and the brush fills the rest of the label, so
            // both must match the dialog's background. The brush belongs to the system and must
            // not be deleted.
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    bool Done() const noexcept { return done_; }

private:
    bool done_ = false;
};

NONCLIENTMETRICSA NonClientMetrics() {
    NONCLIENTMETRICSA metrics{};
    // The system reads the structure's size from here, so it must be set before the call.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

SIZE TextSize(const std::string& text, HFONT font) {
    const platform::unique_screen_dc screen = platform::GetScreenDC();
    HGDIOBJ previous = SelectObject(screen.get(), font);
    // The width is the limit at which lines wrap. DT_CALCRECT draws nothing and changes the
    // rectangle to the space needed; as it starts at 0, 0, its right and bottom are the size.
    RECT bounds{0, 0, longestLine, 0};
    DrawTextA(screen.get(), text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    // The font must be out of the device context before its owner deletes it.
    SelectObject(screen.get(), previous);
    return {bounds.right, bounds.bottom};
}

// The client width that shows the whole title in the caption bar, beside the icon's place
// and the close button.
int CaptionWidth(const std::string& title, const NONCLIENTMETRICSA& metrics) {
    platform::unique_hfont captionFont(CreateFontIndirectA(&metrics.lfCaptionFont));
    return TextSize(title, captionFont.get()).cx + 2 * GetSystemMetrics(SM_CXSIZE) + margin;
}

}  // namespace

void ShowMessage(const std::string& text) {
    RegisterWindowClass(dialogWindowClass, nullptr);
    const NONCLIENTMETRICSA metrics = NonClientMetrics();
    platform::unique_hfont font(CreateFontIndirectA(&metrics.lfMessageFont));
    SIZE textSize = TextSize(text, font.get());
    // The widest need wins: a text 200 wide asks for 200 + 24 = 224, the button for 75 + 24 = 99.
    int clientWidth = std::max<int>({textSize.cx + 2 * margin, buttonWidth + 2 * margin,
                                CaptionWidth(Application->Title(), metrics)});
    // The three margins lie above the text, between text and button, and below the button. A text
    // 13 high gives 13 + 36 + 25 = 74, with the button from 37 to 62.
    int clientHeight = textSize.cy + 3 * margin + buttonHeight;

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // A frame larger than the screen starts at 0, which keeps its caption bar in reach.
    RECT bounds{std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2),
                std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2), 0, 0};
    bounds.right = bounds.left + width;
    bounds.bottom = bounds.top + height;

    // Null when no window of this thread is active; the application's window is the owner then.
    HWND active = GetActiveWindow();
    HWND owner = active ? active : Application->Handle();
    MessageDialog dialog;
    platform::unique_hwnd window(CreateBoundWindow(dialog, dialogWindowClass, exStyle, Application->Title(), style, bounds, owner));
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND label = CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 (clientWidth - textSize.cx) / 2, margin, textSize.cx, textSize.cy, window.get(),
                                 nullptr, instance, nullptr);
    HWND ok = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              (clientWidth - buttonWidth) / 2, textSize.cy + 2 * margin, buttonWidth, buttonHeight,
                              window.get(), reinterpret_cast<HMENU>(IDOK), instance, nullptr);
    // The label must use the font its size was measured with, or its text might not fit.
    for (HWND control : {label, ok}) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);

    // Modal: the program's other windows take no input while the dialog is open. It is
    // undone before the dialog goes, so that the activation goes back to the window that
    // had it and not to another program's.
    TModalScope modal(window.get());

    ShowWindow(window.get(), SW_SHOWNORMAL);
    SetFocus(ok);
    MSG message;
    while (!dialog.Done()) {
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
            // The quit message belongs to the main loop: leave it for that.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        Application->RouteMessage(message);
    }
}

}  // namespace classlib
