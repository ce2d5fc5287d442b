// An in-memory desktop for the native tests: windows with titles, rectangles,
// show states and owning processes, an activation order, monitors and a
// screen-saver flag. Every call that changes a window is also written to
// `calls`, so tests can check the order of operations.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_manager.h"

namespace tmy::sim {

enum class ShowState { Normal, Minimized, Maximized };

struct SimWindow {
  std::string title;
  Rect rect;
  Rect normalRect;  // where a restore puts a minimised or maximised window
  ShowState state = ShowState::Normal;
  bool visible = true;
  bool enabled = true;  // a disabled window takes no input
  std::int32_t exStyle = 0;
  std::uint32_t pid = 0;
  int alpha = 255;
  Rect region;  // the window region's box, empty when none is set
  int regionEllipse = 0;
  int regionSets = 0;
  // The rectangles of a region of rectangles; empty when none is set.
  std::vector<Rect> regionRects;
  int boundsSets = 0;  // moves and sizes of one of the program's forms
  // Invisible resize borders inside `rect` while the window is normal; a
  // maximised or minimised window shows none.
  Margins border;
  // Another program's window takes a restore, and a move after it, when its
  // own thread gets to them: this many milliseconds later (Elapse).
  unsigned restoreLagMs = 0;
  // A restore asked and not yet taken, with the time left, and a move queued
  // behind it.
  int restoreDueMs = -1;
  std::optional<Rect> moveAfterRestore;
  // A window that scales itself to its monitor's DPI (WM_DPICHANGED): moved
  // onto a monitor of another scaling, it takes a size scaled by the ratio,
  // keeping its top-left corner, restoreLagMs after the move (at the next
  // Elapse when there is no lag). `dpi` is the scaling it has now.
  bool followsDpi = false;
  int dpi = 96;
  int dpiDueMs = -1;
  int dpiPending = 96;
  // What keeps a window from going where it is asked: it refuses every move
  // (SWP_NOMOVE | SWP_NOSIZE in its WM_WINDOWPOSCHANGING); it keeps at least
  // this size (its WM_GETMINMAXINFO), placed at the position asked; its
  // process runs at a higher integrity level, whose windows the system keeps
  // this process from moving; its thread takes no messages, so it takes
  // none of the moves posted to it.
  bool refusesMoves = false;
  int minWidth = 0, minHeight = 0;
  bool elevated = false;
  bool hung = false;
};

// A balloon of the notification icon, as the shell shows it.
struct Balloon {
  std::string title;
  std::string text;
  friend bool operator==(const Balloon&, const Balloon&) = default;
};

class SimDesktop : public WindowManager {
 public:
  static constexpr std::uint32_t kOwnPid = 100;
  static constexpr std::uint32_t kOtherPid = 200;

  // One 1920 x 1080 monitor with a 1920 x 1040 work area.
  SimDesktop();

  // Scenario controls.
  WindowHandle AddWindow(const std::string& title, Rect rect, std::uint32_t pid = kOtherPid,
                         bool visible = true);
  void DestroyWindow(WindowHandle window);
  void SetTitle(WindowHandle window, const std::string& title);
  // A disabled window is never activated. 0: no window is in front.
  void Activate(WindowHandle window);
  // As a window in front goes: the most recently active window that is
  // shown, enabled and not minimised takes the activation.
  void ActivateTopmost();
  // Time passes: other programs take the restores and moves due by then.
  void Elapse(unsigned ms);
  // The windows activated, in order, 0 for none.
  std::vector<WindowHandle> activations;
  void Minimize(WindowHandle window);
  void Maximize(WindowHandle window);
  void SetVisible(WindowHandle window, bool visible);
  void SetMonitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
  // The scaling of each monitor, in the order of the monitor list; 96 for
  // one it does not name.
  std::vector<int> monitorDpi;
  int DpiAt(int x, int y) const;
  // While programs run: new monitors (docking, undocking, a new resolution),
  // or a new primary work area (the taskbar moved or resized). The system
  // tells every top-level window of each, as the message the window layer
  // turns into a desktop change: onDesktopChange.
  void ChangeDisplay(std::vector<Monitor> monitors);
  void ChangeWorkArea(Rect workArea);
  std::function<void()> onDesktopChange;
  // Sends a message to every top-level window; the headless widget set
  // queues it for each of its forms.
  void Broadcast(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
  std::function<void(unsigned, std::uintptr_t, std::intptr_t)> onBroadcast;
  void SetScreenSaver(bool running) { screenSaver_ = running; }
  SimWindow* Find(WindowHandle window);
  const std::map<WindowHandle, SimWindow>& Windows() const { return windows_; }
  std::vector<std::string> calls;
  // Runs before every MoveWindow on a window of this desktop.
  std::function<void(WindowHandle)> onMoveWindow;
  // Runs when a window becomes the foreground window, as WM_ACTIVATE would.
  std::function<void(WindowHandle)> onActivate;
  std::vector<std::string> shellOpened;
  // Every balloon the tray icon showed, in order.
  std::vector<Balloon> balloons;
  // GetFrameMargins changes nothing, so it is counted here, not in `calls`.
  int frameMarginQueries = 0;
  std::map<int, WindowHandle> hotkeys;  // id -> window, for those registered
  std::vector<int> takenHotkeys;        // ids another program holds
  // Key combinations (MOD_ flags but MOD_NOREPEAT, virtual key): those other
  // programs hold, and those registered here by id. A combination registers
  // once only.
  std::vector<std::pair<unsigned, unsigned>> takenKeys;
  std::map<int, std::pair<unsigned, unsigned>> hotkeyKeys;
  std::set<unsigned> keysDown;  // virtual keys held down now
  std::string exePath = "C:\\Program Files\\Tilemoory\\tilemoory.exe";
  // Where the pointer is, in screen coordinates.
  int cursorX = 0, cursorY = 0;

  // WindowManager.
  WindowHandle GetForegroundWindow() override { return foreground_; }
  bool SetForegroundWindow(WindowHandle window) override;
  WindowHandle FindWindowByTitle(const std::string& title) override;
  std::string GetWindowText(WindowHandle window) override;
  std::int32_t GetExStyle(WindowHandle window) override;
  void SetTopmost(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override { return Find(window) != nullptr; }
  bool IsWindowVisible(WindowHandle window) override;
  void ShowWindow(WindowHandle window, int command) override;
  bool IsRestored(WindowHandle window) override;
  bool GetWindowRect(WindowHandle window, Rect& rect) override;
  bool GetPlacement(WindowHandle window, WindowPlacement& placement) override;
  void MoveWindow(WindowHandle window, int x, int y, int width, int height) override;
  Margins GetFrameMargins(WindowHandle window) override;
  int WindowDpi(WindowHandle window) override {
    const SimWindow* w = Find(window);
    return w ? w->dpi : 0;
  }
  void SetRoundRegion(WindowHandle window, int width, int height, int ellipse,
                      bool redraw) override;
  void SetRectRegion(WindowHandle window, const std::vector<Rect>& rects) override;
  std::uint32_t WindowProcessId(WindowHandle window) override;
  std::uint32_t CurrentProcessId() override { return kOwnPid; }
  bool RunsElevated(WindowHandle window) override;
  bool IsHung(WindowHandle window) override;
  bool GetCursorPos(int& x, int& y) override {
    x = cursorX;
    y = cursorY;
    return true;
  }
  Rect GetWorkArea() override { return monitors_.front().workArea; }
  bool IsScreenSaverRunning() override { return screenSaver_; }
  int VirtualScreenLeft() override;
  int VirtualScreenWidth() override;
  std::vector<Monitor> Monitors() override { return monitors_; }
  bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) override;
  void UnregisterHotKey(WindowHandle window, int id) override;
  // Asked at every hotkey press, so not logged in `calls`.
  bool IsKeyDown(unsigned virtualKey) override { return keysDown.count(virtualKey) != 0; }
  void ShellOpen(const std::string& target, int showCommand) override;
  std::string ExecutablePath() override { return exePath; }

 private:
  void Log(const std::string& text) { calls.push_back(text); }
  void Deactivate(WindowHandle window);
  // The window's program takes the restore asked of it, and the move queued
  // behind it.
  static void TakeRestore(SimWindow& w);
  WindowHandle NextToActivate();

  std::map<WindowHandle, SimWindow> windows_;
  std::vector<WindowHandle> activation_;  // most recent last
  std::vector<Monitor> monitors_;
  WindowHandle next_ = 0x10010;
  WindowHandle foreground_ = 0;
  bool screenSaver_ = false;
};

// The monitor layouts the tests use most.
Monitor MakeMonitor(int left, int width, int height, int taskbar = 40);
// A monitor anywhere, left of or above the primary too; its work area lacks
// a taskbar of `taskbar` pixels at the bottom.
Monitor MonitorAt(int left, int top, int width, int height, int taskbar = 0);

}  // namespace tmy::sim
