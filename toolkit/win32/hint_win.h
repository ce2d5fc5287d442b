// A control's hint, shown as the system shows a tooltip: once the pointer
// has rested on the control for a moment, in a small box below the pointer,
// until the pointer leaves the control, a button or a key goes down, or a
// few seconds pass. One box serves every control of the program.
//
// The backend's own window rather than the system's tooltip, so that the
// grid's hint loads no comctl32: under Wine that is the library, its theming
// and its tooltip icons, about 3 MB in a program that otherwise needs it only
// for a dialog. Its title is the text it shows, for a reader outside.
#pragma once

#include "toolkit/win32/window_win.h"

namespace tmy::win32 {

inline constexpr const char* kHintClass = "TilemooryHint";

class HintWindow final : public Window {
 public:
  explicit HintWindow(Win32WidgetSet& widgets) : Window(widgets) {}
  ~HintWindow() override { Destroy(); }

  // Every message the program's loop takes, before it is dispatched: the
  // pointer's moves and the presses decide when the hint shows and goes.
  void See(const MSG& msg);
  // The hint goes, and the control it waited for is forgotten.
  void Cancel();
  // A control's hint changed: a box showing it takes the new text.
  void Changed(HWND control);

  // The pause before a hint shows, and how long it stays, as the system's
  // tooltips by default.
  static constexpr UINT kPauseMs = 500;
  static constexpr UINT kStayMs = 5000;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Wait(HWND control, POINT at);
  void Show();
  void Paint();
  HFONT Font();

  HWND target_ = nullptr;  // the control whose hint waits or shows
  POINT at_{};             // where the pointer was on it
  bool shown_ = false;
  GdiObject<HFONT> font_;
};

}  // namespace tmy::win32
