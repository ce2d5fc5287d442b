#include "platform/win32/dwm_win.h"

#include <dwmapi.h>

namespace tmy::win32 {

Margins FrameMargins(HWND window, WindowAttributeQuery query) {
  RECT outer{};
  RECT frame{};
  if (!query || !GetWindowRect(window, &outer) ||
      FAILED(query(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)))
    return {};
  const Margins margins{frame.left - outer.left, frame.top - outer.top,
                        outer.right - frame.right, outer.bottom - frame.bottom};
  // A frame reaching outside the rectangle is no invisible border (the
  // window moved between the two calls, say): widening by it would shrink.
  if (margins.left < 0 || margins.top < 0 || margins.right < 0 || margins.bottom < 0) return {};
  return margins;
}

// From the system folder only, so that a dwmapi.dll put beside the program
// is never loaded.
DwmApi::DwmApi(const char* module)
    : module_(LoadLibraryExA(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  if (!module_) return;
  // void (*)() converts to and from any function pointer type without a
  // warning about the mismatch.
  getWindowAttribute_ = reinterpret_cast<WindowAttributeQuery>(
      reinterpret_cast<void (*)()>(GetProcAddress(module_.Get(), "DwmGetWindowAttribute")));
}

}  // namespace tmy::win32
