// The end-to-end harness: starts the real tilemoory.exe and Wine's notepad,
// drives them with system-wide input as a person would, and reads back what
// the desktop shows (window rectangles, visibility, opacity, screen pixels,
// the tray icon's hint) and what the registry holds.
//
// The driving is the shared desktop driver's (testing/desktop_driver_win.h),
// named here as the tests know it; this harness adds what only the tests
// need: a hotkey held by the test, screenshots kept for a failure, the
// registry, and the running program. Everything waits by polling a
// condition with a deadline. Expected geometry comes from the desktop
// itself, never from the product.
//
// One header; the parts live by what they drive: harness_desktop_win.cpp
// (screenshots), harness_input_win.cpp (hotkeys), harness_windows_win.cpp
// (tilemoory.exe) and harness_registry_win.cpp.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "testing/basics_win.h"
#include "testing/desktop_driver_win.h"
#include "testing/desktop_win.h"
#include "testing/grid_model.h"
#include "testing/poll_win.h"

namespace e2e {

using desk::kPatience;
using desk::Slowdown;
using poll::Ms;
using wintest::Quoted;

// Polls `condition` until it holds or `limit` (times Slowdown) has passed.
// True when it held. Nothing is taken from this thread's queue, where
// HeldHotKey looks.
inline bool WaitUntil(const std::function<bool()>& condition, Ms limit = kPatience) {
  return desk::WaitUntil(condition, limit);
}

using tmy::win32::UniqueHandle;
using tmy::win32::UniqueKey;

// Rectangles, the desktop and the grid it gives are the shared model's
// (testing/grid_model.h): Grid(count, ReadDesktop()) is the grid a grid
// count gives here, its points POINTs.
using desk::Grid;
using gridmodel::Desktop;
using gridmodel::OverlayRect;
using gridmodel::Rect;
using wintest::ReadDesktop;
using wintest::ToRect;

// Processes, windows, input, the screen, the tray and its menu, notepad.
using desk::Brightness;
using desk::Button;
using desk::ChildWindows;
using desk::Chord;
using desk::ClassOf;
using desk::Click;
using desk::ClientRectOnScreen;
using desk::ControlText;
using desk::Describe;
using desk::EmptyTrayPixels;
using desk::FindTopLevel;
using desk::IsTopmost;
using desk::KeyDown;
using desk::KeyUp;
using desk::kMenuItems;
using desk::LayeredAlpha;
using desk::MainModulePath;
using desk::MenuItem;
using desk::MenuItems;
using desk::MoveMouse;
using desk::Notepad;
using desk::ParkMouse;
using desk::Press;
using desk::Process;
using desk::ProcessOf;
using desk::Release;
using desk::ReleaseAll;
using desk::RootAt;
using desk::Screenshot;
using desk::Taskbar;
using desk::Title;
using desk::TopLevelWindows;
using desk::ToString;
using desk::TrackbarThumb;
using desk::TrayBalloonText;
using desk::TrayHint;
using desk::TrayIconPixels;
using desk::TrayIconPoint;
using desk::TrayIconShown;
using desk::VisibleMenu;
using desk::VisibleTopLevelWindows;
using desk::WindowRect;

// A hotkey held by this test program, released when dropped.
class HeldHotKey {
 public:
  HeldHotKey(int id, UINT modifiers, UINT vk);
  ~HeldHotKey();
  HeldHotKey(const HeldHotKey&) = delete;
  HeldHotKey& operator=(const HeldHotKey&) = delete;
  bool Held() const { return held_; }
  // True once this thread has received the hotkey's message.
  bool Fired();

 private:
  int id_;
  bool held_;
};

// ---------------------------------------------------------------- screen

// The x positions in [from, to) of the row y whose brightness is above the
// threshold: a grid line drawn across the row shows up as one such pixel.
std::set<int> BrightColumns(const Screenshot& shot, int y, int from, int to, int threshold = 128);

// Writes a screenshot as <shot dir>/<name>.bmp; returns the Windows path, or
// an empty string when it could not be written.
std::string SaveScreen(const std::string& name);
// Removes the screenshots of an earlier run.
void ClearScreens();

// ---------------------------------------------------------------- registry

struct RegValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  std::optional<DWORD> Dword() const;
  std::optional<std::string> String() const;
};
std::ostream& operator<<(std::ostream& out, const RegValue& v);

inline constexpr const char* kSettingsKey = "Software\\Tilemoor";
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "Tilemoor";

std::optional<RegValue> ReadValue(const char* key, const char* name);
bool KeyExists(const char* key);
void WriteDword(const char* key, const char* name, DWORD value);
void WriteValue(const char* key, const char* name, const RegValue& value);

// Clears the program's settings key and its Run value for a test, and puts
// back what was there when dropped.
class CleanRegistry {
 public:
  CleanRegistry();
  ~CleanRegistry();
  CleanRegistry(const CleanRegistry&) = delete;
  CleanRegistry& operator=(const CleanRegistry&) = delete;

 private:
  struct Saved {
    std::string name;
    RegValue value;
  };
  std::optional<std::vector<Saved>> settings_;  // nullopt: no key
  std::optional<RegValue> run_;
};

// ------------------------------------------------------------ the programs

// The program under test: TILEMOORY_EXE from the environment when set, so
// that a 64-bit driver can test the 32-bit program (a 32-bit driver is far
// slower where 32-bit code runs only under emulation), else the program
// built with this driver.
std::string ProgramPath();

// The running tilemoory.exe.
class Tilemoory {
 public:
  // Starts the program without waiting for it.
  Tilemoory();
  // Ends it if it still runs, and waits for its tray icon to go.
  ~Tilemoory();
  Tilemoory(const Tilemoory&) = delete;
  Tilemoory& operator=(const Tilemoory&) = delete;

  // Waits until start-up is over: the overlay exists and the splash has
  // been destroyed by the running main loop.
  bool WaitReady(Ms limit = kPatience);

  const Process& Proc() const { return process_; }
  DWORD Pid() const { return process_.Id(); }
  std::string ExePath() const;
  // The grid overlay: caption "Tile Moor", layered, without a frame.
  HWND Overlay() const { return desk::Overlay(Pid()); }
  bool OverlayShowing() const;
  // The preview frame of a drag: caption "Tilemoor", layered.
  HWND PreviewFrame() const { return desk::PreviewFrame(Pid()); }
  // A visible top-level window of the program with this caption, or 0.
  HWND VisibleWindow(const std::string& caption) const;
  // Visible top-level windows of the program whose client area has this size.
  std::vector<HWND> VisibleWindows(const std::string& caption, SIZE client) const;

  // A left click on the tray icon.
  static void ClickTrayIcon() { desk::ClickTrayIcon(); }
  // Opens the tray menu with a right click and waits until it shows.
  ::testing::AssertionResult OpenMenu();
  // Opens the tray menu and clicks the item; succeeds when the menu showed
  // and closed again.
  ::testing::AssertionResult Choose(MenuItem item);

  // Alt+W and Ctrl+U.
  static void PressShowGrid() { desk::PressShowGrid(); }
  static void PressUndo() { desk::PressUndo(); }

  // Brings the program back to rest between tests: no menu, no dialog, no
  // overlay.
  void Settle();

 private:
  Process process_;
};

}  // namespace e2e
