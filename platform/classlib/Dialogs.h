#pragma once
// The modal message dialog.

#include <string>

namespace classlib {

// Shows text in a dialog of its own, titled with the program title, without icon,
// centred on the screen, with one button "OK" that Enter and Esc press as well. The
// program's other windows take no input until it is closed; the window that was active
// then gets the activation and its focused control back.
void ShowMessage(const std::string& text);

}  // namespace classlib
