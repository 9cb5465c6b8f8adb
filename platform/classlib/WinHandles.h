#pragma once
// Owners of the Win32 handles that the window layer holds.

#include <windows.h>

#include "UniqueAny.h"

namespace classlib {

using unique_hwnd = platform::unique_any<platform::null_handle_traits<HWND, &::DestroyWindow>>;
using unique_hfont = platform::unique_any<platform::null_handle_traits<HFONT, &::DeleteObject>>;
using unique_hicon = platform::unique_any<platform::null_handle_traits<HICON, &::DestroyIcon>>;

}  // namespace classlib
