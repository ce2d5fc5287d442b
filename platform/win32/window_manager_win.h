// The window-manager operations over user32, gdi32, shell32 and kernel32,
// one ANSI call each, and the frame margins from dwmapi. Results are passed
// on, never examined further, but for the frame margins' sanity check.
#pragma once

#include <memory>

#include "platform/window_manager.h"

namespace tmy::win32 {

class DwmApi;

// Adds one monitor, as the system enumerates them, to the list `Monitors`
// gives: the primary first, the others in the order they come.
void AddEnumeratedMonitor(std::vector<Monitor>& monitors, const Monitor& monitor, bool primary);

class Win32WindowManager : public WindowManager {
 public:
  // The visible frames of windows are asked from `dwmModule`.
  explicit Win32WindowManager(const char* dwmModule = "dwmapi.dll");
  ~Win32WindowManager() override;

  WindowHandle GetForegroundWindow() override;
  bool SetForegroundWindow(WindowHandle window) override;
  WindowHandle FindWindowByTitle(const std::string& title) override;
  std::string GetWindowText(WindowHandle window) override;
  std::int32_t GetExStyle(WindowHandle window) override;
  void SetTopmost(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  void ShowWindow(WindowHandle window, int command) override;
  bool IsRestored(WindowHandle window) override;
  bool GetWindowRect(WindowHandle window, Rect& rect) override;
  bool GetPlacement(WindowHandle window, WindowPlacement& placement) override;
  void MoveWindow(WindowHandle window, int x, int y, int width, int height) override;
  Margins GetFrameMargins(WindowHandle window) override;
  int WindowDpi(WindowHandle window) override;
  void SetRoundRegion(WindowHandle window, int width, int height, int ellipse,
                      bool redraw) override;
  void SetRectRegion(WindowHandle window, const std::vector<Rect>& rects) override;
  std::uint32_t WindowProcessId(WindowHandle window) override;
  std::uint32_t CurrentProcessId() override;
  bool RunsElevated(WindowHandle window) override;
  bool IsHung(WindowHandle window) override;

  bool GetCursorPos(int& x, int& y) override;
  Rect GetWorkArea() override;
  bool IsScreenSaverRunning() override;
  int VirtualScreenLeft() override;
  int VirtualScreenWidth() override;
  std::vector<Monitor> Monitors() override;

  bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) override;
  void UnregisterHotKey(WindowHandle window, int id) override;
  bool IsKeyDown(unsigned virtualKey) override;

  void ShellOpen(const std::string& target, int showCommand) override;
  std::string ExecutablePath() override;

 private:
  const char* dwmModule_;
  std::unique_ptr<DwmApi> dwm_;
};

}  // namespace tmy::win32
