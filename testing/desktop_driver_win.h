// The desktop driver: drives the real tilemoory.exe from outside, as a
// person would, for the end-to-end tests, the install tests and the
// benchmarks. It starts processes, finds the program's windows, moves the
// pointer over the whole virtual screen, presses keys, works the tray icon
// and its menu, reads another process's memory, and waits by polling a
// condition against a deadline: under Wine a window, a hotkey or a move
// arrives when the other process gets to it.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "testing/basics_win.h"
#include "testing/desktop_win.h"
#include "testing/grid_model.h"
#include "testing/poll_win.h"

namespace desk {

using gridmodel::Rect;
using poll::Ms;
using tmy::win32::UniqueHandle;
// The grid of the shared model, its points POINTs.
using Grid = gridmodel::Grid<POINT>;

// ---------------------------------------------------------------- waiting

// How many times longer than at native speed any wait may last: the
// E2E_SLOWDOWN of the environment, set where the program under test runs
// under an emulator, else 1.
int Slowdown();

// Long enough for a slow Wine; a condition that holds returns at once.
inline constexpr Ms kPatience{10000};

// Polls `condition` until it holds or `limit` (times Slowdown) has passed,
// with `pause` between two looks. True when it held.
inline bool WaitUntil(const std::function<bool()>& condition, Ms limit = kPatience,
                      void (*pause)() = poll::Nap) {
  return poll::Until(condition, limit * Slowdown(), pause);
}

// ------------------------------------------------------------- processes

// How a process starts: `show` is its first ShowWindow's; a suspended one
// runs nothing until Resume.
struct Launch {
  WORD show = SW_SHOWNORMAL;
  bool suspended = false;
};

// A started program, ended (TerminateProcess) when dropped while it runs.
class Process {
 public:
  // `commandLine` as for CreateProcessA; a process that could not be
  // started is not Started().
  static Process Start(const std::string& commandLine, Launch how = {});

  Process() = default;
  Process(Process&&) = default;
  Process& operator=(Process&&);
  ~Process();

  bool Started() const { return static_cast<bool>(process_); }
  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.Get(); }
  void Resume();
  bool Running() const;
  // Waits for it to end. The messages sent to this thread meanwhile are
  // handled (a hook of this thread may be called so); posted ones, as a
  // hotkey's, stay in the queue.
  bool WaitExit(Ms limit = Ms(20000)) const;
  // The exit code once it has ended.
  std::optional<DWORD> ExitCode() const;
  void Terminate();

 private:
  UniqueHandle process_;
  UniqueHandle thread_;
  DWORD id_ = 0;
};

// The full path the system reports for the process's main module.
std::string MainModulePath(HANDLE process);
// The full paths of the modules loaded in the process, lower-cased; empty
// when it cannot be read.
std::vector<std::string> ModulePaths(HANDLE process);

// --------------------------------------------------------------- windows

std::string Title(HWND window);
std::string ClassOf(HWND window);
Rect WindowRect(HWND window);
Rect ClientRectOnScreen(HWND window);
DWORD ProcessOf(HWND window);
// Every top-level window, in z-order; or those of one process.
std::vector<HWND> TopLevelWindows();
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

// Makes another program's top-level window the foreground window, by a
// click on its title bar if need be; true when it is.
bool BringToFront(HWND window);

// ----------------------------------------------------- the program's windows

// The grid overlay: caption "Tile Moor", layered, without a frame.
HWND Overlay(DWORD pid);
// The main form: the window "Tile Moor" with a caption.
HWND MainForm(DWORD pid);
// The preview frame of a drag: caption "Tilemoor", layered.
HWND PreviewFrame(DWORD pid);
// Start-up is over: the main form and the overlay are made, and the
// splash, which the running main loop destroys once every form is made and
// the hotkeys are registered, is gone.
bool StartUpOver(DWORD pid);
// The grid the overlay shows for a grid count on this desktop now.
Grid GridOf(int count);

// ----------------------------------------------------------------- input

enum class Button { Left, Right };

// One absolute move over the whole virtual screen, sent and not waited
// for: for a drag whose moves are timed. It lands on the pixel asked for
// (Wine's rounding).
void SendMove(POINT p);
// A move that waits until the pointer is there, sending it again when Wine's
// echo of an earlier move took it back; whether the pointer is there.
bool MoveMouse(POINT p);
// Presses and key-downs are remembered so that ReleaseAll can let go after
// a failure. A button event carries the place of the last move.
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

// ------------------------------------------------------- the tray and menus

HWND Taskbar();
// The notification icon of a lone program: about 12 px left of the
// taskbar's right end, vertically centred.
POINT TrayIconPoint();
// The pixels where that icon is drawn.
std::vector<unsigned> TrayIconPixels();
// The tray icon area as it is before any icon is there; taken once, at the
// first call.
const std::vector<unsigned>& EmptyTrayPixels();
bool TrayIconShown();
// The tooltips the shell makes, one per notification icon as the icon is
// added, owned by its taskbar, in z-order: a new one is the moment an icon
// arrived.
std::vector<HWND> TrayToolTips();
// The hint (tooltip text) of the notification icon drawn at TrayIconPoint,
// read from the shell's tooltip; nullopt if there is no such tooltip.
std::optional<std::string> TrayHint();
// The text of a tooltip window's first tool, or with `at` (in the tooltip
// owner's client coordinates) of its first tool covering that point. The
// tooltip's process may be 32-bit or 64-bit, whatever this driver is.
std::optional<std::string> ToolTipText(HWND tip, std::optional<POINT> at = std::nullopt);

// The text of the balloon the shell shows at a notification icon now, read
// from the shell's balloon tooltip; nullopt while none shows. (Its title is
// drawn only: Wine's tooltips give it to no message.)
std::optional<std::string> TrayBalloonText();

// The visible popup menu (class "#32768"), or 0.
HWND VisibleMenu();
// The text items of a menu on screen, top to bottom, as bands of its rows.
std::vector<Rect> MenuItems(HWND menu);

// The tray menu's items in menu order (separators left out).
enum class MenuItem { ShowGrid, Undo, Settings, Help, About, Exit };
inline constexpr size_t kMenuItems = 6;
const char* ToString(MenuItem item);

// A left click on the tray icon, once it shows.
void ClickTrayIcon();
// Opens the tray menu with a right click and waits until it shows; empty
// when it did, else what went wrong.
std::string OpenTrayMenu();
// Opens the tray menu and clicks the item; empty when the menu showed and
// closed again, else what went wrong. Clicked, as a person would: keys
// could be undone by a late pointer echo outside the menu, which clears the
// menu's selection.
std::string ChooseFromTrayMenu(MenuItem item);
// Alt+W and Ctrl+U, the program's hotkeys.
void PressShowGrid();
void PressUndo();

// ------------------------------------------------------------- notepad

// Wine's notepad, a real window of another program, with a title of its
// own: it opens an empty file named after its user.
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
  // Restores it if need be and moves it; true once it stands there.
  bool Place(const Rect& r);
  // Makes it the foreground window; true when it is.
  bool BringToFront();
  void Close();

 private:
  std::string file_;
  Process process_;
  HWND window_ = nullptr;
};

}  // namespace desk
