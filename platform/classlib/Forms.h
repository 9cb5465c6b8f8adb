#pragma once
// The window class TForm: a top-level window built from its description, owned by the
// application's window.
//
// The application object comes with it: every form is made by and for it.

#include <string>
#include <vector>

#include "Application.h"
#include "Controls.h"
#include "FormReader.h"

namespace classlib {

enum TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl, public TWindowObject {
public:
    // Creates the window, hidden, owned by the application's window. The window shows
    // the application's icon and has none of its own.
    explicit TForm(TComponent* owner);
    // Destroys the owned components, then the window.
    ~TForm() override;

    const char* ClassName() const noexcept override { return "TForm"; }
    // Takes Caption, ClientWidth, ClientHeight, Color, Font.Name, Font.Height,
    // Font.Charset, Font.Color, Font.Style, Position, PixelsPerInch, TextHeight, Scaled,
    // OldCreateOrder, and what every control takes.
    void SetProperty(const std::string& name, const TPropertyValue& value) override;
    // Makes the window font of the description, scales the window and its controls where
    // the font's line height on this screen differs from TextHeight, and puts the controls
    // in tab order.
    void Loaded() override;

    // The size of the window's client area, in pixels.
    int ClientWidth() const noexcept;
    int ClientHeight() const noexcept;
    void SetClientSize(int width, int height);

    // Shows the window in its normal state; the first showing centres it where Position
    // asks for that.
    void Show() { ShowWithCommand(SW_SHOWNORMAL); }
    // Shows the window as ShowWindow's command asks, centred first as Show does.
    void ShowWithCommand(int showCommand);
    // Closing the main window asks the application to end; any other window is hidden.
    // Never refused.
    void Close();

    HFONT Font() const noexcept override { return font_.get(); }
    LRESULT WindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    const char* WindowClass() const noexcept override { return "TForm"; }

private:
    struct FontSettings {
        std::string name = "Tahoma";
        int height = -11;
        BYTE charset = DEFAULT_CHARSET;
        int color = COLOR_WINDOWTEXT;
        bool bold = false, italic = false, underline = false, strikeOut = false;
    };

    void MakeFont();
    int LineHeight() const;
    std::vector<TWinControl*> Controls() const;
    TWinControl* ControlOf(HWND window) const;
    void RestoreFocus();
    void CenterOnScreen();

    FontSettings fontSettings_;
    platform::unique_hfont font_;
    int color_ = COLOR_BTNFACE;
    TPosition position_ = poDesigned;
    int pixelsPerInch_ = 96;
    int textHeight_ = 0;
    bool scaled_ = true;
    bool shown_ = false;
    HWND focused_ = nullptr;  // the control that had the focus when the window was deactivated
};

}  // namespace classlib
