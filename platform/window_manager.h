// The window-manager operations the program relies on. The Win32 backend maps
// each to its ANSI user32/gdi32/shell32 call; the simulated desktop used by the
// native tests keeps the same state in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace tmy {

class WindowManager {
 public:
  virtual ~WindowManager() = default;

  virtual WindowHandle GetForegroundWindow() = 0;
  virtual bool SetForegroundWindow(WindowHandle window) = 0;
  // A top-level window whose title equals `title` exactly, or 0. An empty
  // title is passed on as an empty string, not as "any title".
  virtual WindowHandle FindWindowByTitle(const std::string& title) = 0;
  // The title as 8-bit text; empty for 0, an untitled or a vanished window.
  virtual std::string GetWindowText(WindowHandle window) = 0;
  virtual std::int32_t GetExStyle(WindowHandle window) = 0;
  // SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE).
  virtual void SetTopmost(WindowHandle window) = 0;
  virtual bool IsWindow(WindowHandle window) = 0;
  virtual bool IsWindowVisible(WindowHandle window) = 0;
  virtual void ShowWindow(WindowHandle window, int command) = 0;
  // Neither minimised nor maximised (IsIconic, IsZoomed). A restore asked of
  // another program's window takes effect when that program gets to it.
  virtual bool IsRestored(WindowHandle window) = 0;
  virtual bool GetWindowRect(WindowHandle window, Rect& rect) = 0;
  // GetWindowPlacement, its normal rectangle on the screen; false when the
  // window cannot be asked.
  virtual bool GetPlacement(WindowHandle window, WindowPlacement& placement) = 0;
  virtual void MoveWindow(WindowHandle window, int x, int y, int width, int height) = 0;
  // The window's invisible resize borders (Windows 10 and later): its
  // rectangle less its visible frame, side by side. 0 on every side where
  // there are none or the frame cannot be asked for.
  virtual Margins GetFrameMargins(WindowHandle window) = 0;
  // The scaling the window is laid out for (GetDpiForWindow); 0 where the
  // system cannot say. A window of a program that follows each monitor's
  // scaling changes it, and its size, when it lands on another monitor.
  virtual int WindowDpi(WindowHandle window) = 0;
  // CreateRoundRectRgn(0, 0, width, height, ellipse, ellipse) + SetWindowRgn.
  virtual void SetRoundRegion(WindowHandle window, int width, int height, int ellipse,
                              bool redraw) = 0;
  // The window shows only the union of `rects`, in its own coordinates
  // (CombineRgn of rectangle regions + SetWindowRgn); none given, all of it.
  virtual void SetRectRegion(WindowHandle window, const std::vector<Rect>& rects) = 0;
  // The process that owns the window, 0 for none.
  virtual std::uint32_t WindowProcessId(WindowHandle window) = 0;
  virtual std::uint32_t CurrentProcessId() = 0;
  // The window's process runs at a higher integrity level than this one (an
  // administrator's window, which the system keeps this process from moving).
  // A process that cannot be asked counts as higher.
  virtual bool RunsElevated(WindowHandle window) = 0;
  // The window's thread has stopped taking its messages for a while.
  virtual bool IsHung(WindowHandle window) = 0;

  // The pointer's position on the screen; false when it cannot be asked.
  virtual bool GetCursorPos(int& x, int& y) = 0;

  virtual Rect GetWorkArea() = 0;  // the primary monitor's work area
  virtual bool IsScreenSaverRunning() = 0;
  // The virtual screen spans all monitors; its left edge is negative when a
  // monitor stands left of the primary.
  virtual int VirtualScreenLeft() = 0;
  virtual int VirtualScreenWidth() = 0;
  // The toolkit's monitor list; never empty, monitor 0 first.
  virtual std::vector<Monitor> Monitors() = 0;

  virtual bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                              unsigned key) = 0;
  virtual void UnregisterHotKey(WindowHandle window, int id) = 0;
  // The key is down now, whichever program has the keyboard
  // (GetAsyncKeyState).
  virtual bool IsKeyDown(unsigned virtualKey) = 0;

  // ShellExecuteA(NULL, NULL, target, NULL, NULL, showCommand).
  virtual void ShellOpen(const std::string& target, int showCommand) = 0;
  // The full path of the running executable.
  virtual std::string ExecutablePath() = 0;
};

}  // namespace tmy
