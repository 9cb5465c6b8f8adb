#pragma once
// Owners of the Win32 handles that the program and its tests hold, one for each kind.

#include <windows.h>

#include "UniqueAny.h"

namespace platform {

namespace detail {
inline void ReleaseScreenDC(HDC dc) noexcept { ReleaseDC(nullptr, dc); }
}  // namespace detail

// Kernel objects whose failure value is null: processes, threads, pipes, events.
using unique_handle = unique_any<null_handle_traits<HANDLE, &::CloseHandle>>;
// Files opened by CreateFile, whose failure value is INVALID_HANDLE_VALUE.
using unique_hfile = unique_any<invalid_handle_traits<HANDLE, &::CloseHandle>>;
// Searches begun by FindFirstFile, whose failure value is INVALID_HANDLE_VALUE.
using unique_hfind = unique_any<invalid_handle_traits<HANDLE, &::FindClose>>;
using unique_hkey = unique_any<null_handle_traits<HKEY, &::RegCloseKey>>;
using unique_hwnd = unique_any<null_handle_traits<HWND, &::DestroyWindow>>;
using unique_hfont = unique_any<null_handle_traits<HFONT, &::DeleteObject>>;
using unique_hicon = unique_any<null_handle_traits<HICON, &::DestroyIcon>>;
using unique_hhook = unique_any<null_handle_traits<HHOOK, &::UnhookWindowsHookEx>>;
// Memory the system allocated for the caller (FormatMessage's buffer).
using unique_hlocal = unique_any<null_handle_traits<HLOCAL, &::LocalFree>>;
// The whole screen's device context, from GetDC(nullptr).
using unique_screen_dc = unique_any<null_handle_traits<HDC, &detail::ReleaseScreenDC>>;

// The whole screen's device context, released when its owner goes; empty on failure.
inline unique_screen_dc GetScreenDC() noexcept { return unique_screen_dc(GetDC(nullptr)); }

}  // namespace platform
