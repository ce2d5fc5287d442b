// The desktop window manager's view of a window. dwmapi.dll is loaded at run
// time, so the program still starts on a system without it.
#pragma once

#include <windows.h>

#include "platform/types.h"
#include "platform/win32/scoped_win.h"

namespace tmy::win32 {

// DwmGetWindowAttribute's type.
using WindowAttributeQuery = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

// The window's rectangle less the visible frame `query` reports for it
// (DWMWA_EXTENDED_FRAME_BOUNDS), side by side. 0 on every side without a
// query, when a call fails, or when the frame does not lie within the
// rectangle.
Margins FrameMargins(HWND window, WindowAttributeQuery query);

class DwmApi {
 public:
  explicit DwmApi(const char* module);

  // Null when the module or the entry point is missing.
  WindowAttributeQuery GetWindowAttribute() const { return getWindowAttribute_; }

 private:
  UniqueModule module_;
  WindowAttributeQuery getWindowAttribute_ = nullptr;
};

}  // namespace tmy::win32
