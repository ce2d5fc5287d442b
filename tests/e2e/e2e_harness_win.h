// The end-to-end harness: starts the real tilemoory.exe and Wine's notepad,
// drives them with system-wide input as a person would, and reads back what
// the desktop shows (window rectangles, visibility, opacity, screen pixels,
// the tray icon's hint) and what the registry holds.
//
// Everything waits by polling a condition with a deadline: under Wine a
// window, a hotkey or a move arrives when the other process gets to it.
// Expected geometry comes from the desktop itself, never from the product.
//
// One header; the parts live by what they drive: harness_desktop_win.cpp
// (screen, taskbar, tooltips, menus), harness_input_win.cpp,
// harness_windows_win.cpp (processes, windows, notepad, tilemoory.exe) and
// harness_registry_win.cpp.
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
#include "testing/desktop_win.h"
#include "testing/grid_model.h"
#include "testing/poll_win.h"

namespace e2e {

using poll::Ms;
// Long enough for a slow Wine; a condition that holds returns at once.
inline constexpr Ms kPatience{10000};

using wintest::Quoted;

// How many times longer than at native speed any wait may last: the
// E2E_SLOWDOWN of the environment, set where the program under test runs
// under an emulator, else 1.
inline int Slowdown() {
  static const int factor = [] {
    const char* value = std::getenv("E2E_SLOWDOWN");
    return std::max(1, value != nullptr ? std::atoi(value) : 1);
  }();
  return factor;
}

// False where the program under test runs under qemu-user (E2E_EMULATED
// set): its addresses are not the host's, at which Wine reads and writes
// another process's memory, so a message whose argument points into the
// program (a tooltip's text) cannot be read from here.
inline bool ProgramMemoryReachable() { return std::getenv("E2E_EMULATED") == nullptr; }

// Polls `condition` until it holds or `limit` (times Slowdown) has passed.
// True when it held. Nothing is taken from this thread's queue, where
// HeldHotKey looks.
inline bool WaitUntil(const std::function<bool()>& condition, Ms limit = kPatience) {
  return poll::Until(condition, limit * Slowdown());
}

// ---------------------------------------------------------------- handles

using tmy::win32::UniqueHandle;
using tmy::win32::UniqueKey;

// --------------------------------------------------------------- geometry

// Rectangles, the desktop and the grid it gives are the shared model's
// (testing/grid_model.h): Grid(count, ReadDesktop()) is the grid a grid
// count gives here, its points POINTs.
using gridmodel::Desktop;
using gridmodel::OverlayRect;
using gridmodel::Rect;
using Grid = gridmodel::Grid<POINT>;
using wintest::ReadDesktop;
using wintest::ToRect;

// ------------------------------------------------------------- processes

// A started program, ended (TerminateProcess) when dropped while it runs.
class Process {
 public:
  // `commandLine` as for CreateProcessA; `show` is the first ShowWindow's.
  static Process Start(const std::string& commandLine, WORD show = SW_SHOWNORMAL);

  Process() = default;
  Process(Process&&) = default;
  Process& operator=(Process&&);
  ~Process();

  bool Started() const { return static_cast<bool>(process_); }
  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.Get(); }
  bool Running() const;
  bool WaitExit(Ms limit = kPatience) const;
  void Terminate();

 private:
  UniqueHandle process_;
  DWORD id_ = 0;
};

// The full path the system reports for the process's main module.
std::string MainModulePath(HANDLE process);

// --------------------------------------------------------------- windows

std::string Title(HWND window);
std::string ClassOf(HWND window);
Rect WindowRect(HWND window);
Rect ClientRectOnScreen(HWND window);
DWORD ProcessOf(HWND window);
std::vector<HWND> TopLevelWindows(DWORD pid);
std::vector<HWND> ChildWindows(HWND parent);
std::vector<HWND> VisibleTopLevelWindows(DWORD pid);
// The first top-level window of the process for which `match` holds, or 0.
HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& match);
// The top-level window under a screen point.
HWND RootAt(POINT p);
bool IsTopmost(HWND window);
// A layered window's opacity (0..255), if it has one.
std::optional<int> LayeredAlpha(HWND window);
// A child's text, asked of its own process.
std::string ControlText(HWND control);
// The thumb of a trackbar of another process, on the screen.
std::optional<Rect> TrackbarThumb(HWND trackbar);
// Windows listed for a failure message: caption, class and rectangle.
std::string Describe(const std::vector<HWND>& windows);

// ----------------------------------------------------------------- input

enum class Button { Left, Right };

// Absolute moves land on the pixel asked for (Wine's rounding); presses and
// key-downs are remembered so that ReleaseAll can let go after a failure.
bool MoveMouse(POINT p);  // whether the pointer is there
void Press(Button button);
void Release(Button button);
void Click(POINT p, Button button = Button::Left);
void KeyDown(WORD vk);
void KeyUp(WORD vk);
// Presses the keys in order and lets go in reverse: Chord({VK_MENU, 'W'}).
void Chord(std::initializer_list<WORD> keys);
void ReleaseAll();
// Parks the pointer where nothing of interest is (the middle of the
// taskbar), so no tooltip covers what a test looks at.
void ParkMouse();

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

// ----------------------------------------------------------------- screen

class Screenshot {
 public:
  static Screenshot Take();
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0x00RRGGBB
  unsigned At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  bool SaveBmp(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned> pixels_;
};

// Average of the three channels.
int Brightness(unsigned rgb);
// The x positions in [from, to) of the row y whose brightness is above the
// threshold: a grid line drawn across the row shows up as one such pixel.
std::set<int> BrightColumns(const Screenshot& shot, int y, int from, int to, int threshold = 128);

// Writes a screenshot as <shot dir>/<name>.bmp; returns the Windows path, or
// an empty string when it could not be written.
std::string SaveScreen(const std::string& name);
// Removes the screenshots of an earlier run.
void ClearScreens();

// ------------------------------------------------------------ the taskbar

HWND Taskbar();
// The notification icon of a lone program: about 12 px left of the
// taskbar's right end, vertically centred.
POINT TrayIconPoint();
// The pixels where that icon is drawn.
std::vector<unsigned> TrayIconPixels();
// The tray icon area as it is before any icon is there; taken once, at the
// start of the run.
const std::vector<unsigned>& EmptyTrayPixels();
bool TrayIconShown();
// The hint (tooltip text) of the notification icon drawn at TrayIconPoint,
// read from the shell's tooltip; nullopt if there is no such tooltip.
std::optional<std::string> TrayHint();
// The text of a tooltip window's first tool, or with `at` (in the tooltip
// owner's client coordinates) of its first tool covering that point. The
// tooltip's process may be 32-bit or 64-bit, whatever this driver is.
std::optional<std::string> ToolTipText(HWND tip, std::optional<POINT> at = std::nullopt);

// The visible popup menu (class "#32768"), or 0.
HWND VisibleMenu();
// The text items of a menu on screen, top to bottom, as bands of its rows.
std::vector<Rect> MenuItems(HWND menu);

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

// Wine's notepad, a real window of another program, with a title of its
// own: it opens an empty file named after the test.
class Notepad {
 public:
  explicit Notepad(const std::string& name, WORD show = SW_SHOWNORMAL);
  ~Notepad();
  Notepad(const Notepad&) = delete;
  Notepad& operator=(const Notepad&) = delete;

  bool Ready() const { return window_ != nullptr; }
  HWND Window() const { return window_; }
  std::string WindowTitle() const { return Title(window_); }
  Rect Bounds() const { return WindowRect(window_); }
  void Place(const Rect& r);
  // Makes it the foreground window; true when it is.
  bool BringToFront();
  void Close();

 private:
  std::string file_;
  Process process_;
  HWND window_ = nullptr;
};

// The tray menu's items in menu order (separators left out).
enum class MenuItem { ShowGrid, Undo, Settings, Help, About, Exit };
inline constexpr size_t kMenuItems = 6;
const char* ToString(MenuItem item);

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
  HWND Overlay() const;
  bool OverlayShowing() const;
  // The preview frame of a drag: caption "Tilemoor", layered.
  HWND PreviewFrame() const;
  // A visible top-level window of the program with this caption, or 0.
  HWND VisibleWindow(const std::string& caption) const;
  // Visible top-level windows of the program whose client area has this size.
  std::vector<HWND> VisibleWindows(const std::string& caption, SIZE client) const;

  // A left click on the tray icon.
  void ClickTrayIcon();
  // Opens the tray menu with a right click and waits until it shows.
  ::testing::AssertionResult OpenMenu();
  // Opens the tray menu and clicks the item; succeeds when the menu showed
  // and closed again.
  ::testing::AssertionResult Choose(MenuItem item);

  // Alt+W and Ctrl+U.
  static void PressShowGrid();
  static void PressUndo();

  // Brings the program back to rest between tests: no menu, no dialog, no
  // overlay.
  void Settle();

 private:
  Process process_;
};

}  // namespace e2e
