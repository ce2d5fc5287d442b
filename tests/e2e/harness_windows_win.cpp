// The programs and their windows: processes, top-level windows and
// controls of other processes, notepad and the running tilemoory.exe.
#include "e2e_harness_win.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "harness_detail_win.h"

namespace e2e {

using detail::CollectWindow;
using detail::ForEachTopLevel;
using detail::RemoteBuffer;
using wintest::WindowsPath;

// ------------------------------------------------------------- processes

Process Process::Start(const std::string& commandLine, WORD show) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = show;
  PROCESS_INFORMATION pi{};
  std::string line = commandLine;
  Process p;
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                     &pi)) {
    p.process_ = tmy::win32::ProcessHandleOf(pi);
    p.id_ = pi.dwProcessId;
  }
  return p;
}

Process& Process::operator=(Process&& other) {
  if (this != &other) {
    Terminate();
    process_ = std::move(other.process_);
    id_ = other.id_;
  }
  return *this;
}

Process::~Process() { Terminate(); }

bool Process::Running() const {
  return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

bool Process::WaitExit(Ms limit) const {
  return !process_ ||
         WaitForSingleObject(process_.Get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

void Process::Terminate() {
  if (Running()) {
    TerminateProcess(process_.Get(), 1);
    WaitExit();
  }
}

std::string MainModulePath(HANDLE process) {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameExA(process, nullptr, path, MAX_PATH);
  return std::string(path, n);
}

// --------------------------------------------------------------- windows

std::string Title(HWND window) {
  char text[512] = {};
  const int n = GetWindowTextA(window, text, sizeof text);
  return std::string(text, static_cast<size_t>(std::max(n, 0)));
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  const int n = GetClassNameA(window, name, sizeof name);
  return std::string(name, static_cast<size_t>(std::max(n, 0)));
}

Rect WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return ToRect(r);
}

Rect ClientRectOnScreen(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return ToRect(r);
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
  std::vector<HWND> out;
  ForEachTopLevel([&](HWND h) {
    if (ProcessOf(h) == pid) out.push_back(h);
  });
  return out;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> out;
  EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&out));
  return out;
}

std::vector<HWND> VisibleTopLevelWindows(DWORD pid) {
  std::vector<HWND> out;
  for (HWND h : TopLevelWindows(pid))
    if (IsWindowVisible(h)) out.push_back(h);
  return out;
}

HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& match) {
  for (HWND h : TopLevelWindows(pid))
    if (match(h)) return h;
  return nullptr;
}

HWND RootAt(POINT p) { return GetAncestor(WindowFromPoint(p), GA_ROOT); }

bool IsTopmost(HWND window) {
  return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

std::optional<int> LayeredAlpha(HWND window) {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, &key, &alpha, &flags) || !(flags & LWA_ALPHA))
    return std::nullopt;
  return alpha;
}

std::string ControlText(HWND control) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return {};
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  text.resize(copied);
  return text;
}

std::optional<Rect> TrackbarThumb(HWND trackbar) {
  RemoteBuffer remote(ProcessOf(trackbar), sizeof(RECT));
  RECT thumb{};
  if (!remote.Ok()) return std::nullopt;
  SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(remote.At(0)));
  if (!remote.Read(0, &thumb, sizeof thumb)) return std::nullopt;
  MapWindowPoints(trackbar, nullptr, reinterpret_cast<POINT*>(&thumb), 2);
  return ToRect(thumb);
}

std::string Describe(const std::vector<HWND>& windows) {
  std::ostringstream out;
  for (HWND h : windows)
    out << "\n  \"" << Title(h) << "\" [" << ClassOf(h) << "] " << WindowRect(h)
        << (IsWindowVisible(h) ? " visible" : " hidden");
  return windows.empty() ? "(none)" : out.str();
}

// ------------------------------------------------------------ the programs

Notepad::Notepad(const std::string& name, WORD show) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  file_ = std::string(temp) + name + ".txt";
  // An existing file, so notepad opens it without asking.
  std::ofstream(file_).flush();
  process_ = Process::Start("notepad.exe " + Quoted(file_), show);
  if (!process_.Started()) return;
  WaitUntil([&] {
    window_ = FindTopLevel(process_.Id(), [&](HWND h) {
      return ClassOf(h) == "Notepad" && IsWindowVisible(h) &&
             Title(h).find(name) != std::string::npos;
    });
    return window_ != nullptr;
  });
}

Notepad::~Notepad() { Close(); }

void Notepad::Close() {
  process_.Terminate();
  window_ = nullptr;
  if (!file_.empty()) DeleteFileA(file_.c_str());
}

void Notepad::Place(const Rect& r) {
  if (IsZoomed(window_) || IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
  MoveWindow(window_, r.left, r.top, r.width, r.height, TRUE);
  WaitUntil([&] { return Bounds() == r; });
}

bool Notepad::BringToFront() {
  SetForegroundWindow(window_);
  if (WaitUntil([&] { return GetForegroundWindow() == window_; }, Ms(2000))) return true;
  // As a person would: a click on its title bar.
  const Rect r = WindowRect(window_);
  Click({r.left + r.width / 2, r.top + GetSystemMetrics(SM_CYFRAME) +
                                   GetSystemMetrics(SM_CYCAPTION) / 2});
  ParkMouse();
  return WaitUntil([&] { return GetForegroundWindow() == window_; });
}

const char* ToString(MenuItem item) {
  switch (item) {
    case MenuItem::ShowGrid: return "Show Grid";
    case MenuItem::Undo: return "&Undo";
    case MenuItem::Settings: return "Settings";
    case MenuItem::Help: return "Help";
    case MenuItem::About: return "About";
    case MenuItem::Exit: return "Exit";
  }
  return "?";
}

std::string ProgramPath() {
  const char* chosen = std::getenv("TILEMOORY_EXE");
  return WindowsPath(chosen != nullptr && *chosen != '\0' ? chosen : TILEMOORY_EXE);
}

Tilemoory::Tilemoory() : process_(Process::Start(Quoted(ProgramPath()))) {}

Tilemoory::~Tilemoory() {
  ReleaseAll();
  process_.Terminate();
  // The shell drops the icon of a vanished window on its own a little later;
  // the next program's icon must find the tray empty to sit where expected.
  WaitUntil([] { return !TrayIconShown(); });
  // The system frees an ended copy's hotkeys a little after its process has
  // gone: a copy started before then runs without them, and its Alt+W shows
  // no grid. A test that holds one of them itself waits a moment only.
  WaitUntil(
      [] {
        const HeldHotKey grid(0xBF01, MOD_ALT, 'W'), undo(0xBF02, MOD_CONTROL, 'U');
        return grid.Held() && undo.Held();
      },
      Ms{2000});
}

bool Tilemoory::WaitReady(Ms limit) {
  // The overlay is made after the splash is shown, and the splash is
  // destroyed once the main loop runs: both together mean start-up is over.
  return WaitUntil(
      [&] {
        return Overlay() != nullptr &&
               FindTopLevel(Pid(), [](HWND h) { return Title(h) == "Splash"; }) == nullptr;
      },
      limit);
}

std::string Tilemoory::ExePath() const { return MainModulePath(process_.Handle()); }

HWND Tilemoory::Overlay() const {
  return FindTopLevel(Pid(), [](HWND h) {
    const LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
    const LONG_PTR ex = GetWindowLongPtrA(h, GWL_EXSTYLE);
    return Title(h) == "Tile Moor" && (ex & WS_EX_LAYERED) && (style & WS_CAPTION) == 0;
  });
}

HWND Tilemoory::PreviewFrame() const {
  return FindTopLevel(Pid(), [](HWND h) {
    return Title(h) == "Tilemoor" && (GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_LAYERED);
  });
}

bool Tilemoory::OverlayShowing() const {
  const HWND overlay = Overlay();
  return overlay != nullptr && IsWindowVisible(overlay);
}

HWND Tilemoory::VisibleWindow(const std::string& caption) const {
  return FindTopLevel(Pid(), [&](HWND h) { return IsWindowVisible(h) && Title(h) == caption; });
}

std::vector<HWND> Tilemoory::VisibleWindows(const std::string& caption, SIZE client) const {
  std::vector<HWND> out;
  for (HWND h : VisibleTopLevelWindows(Pid())) {
    const Rect c = ClientRectOnScreen(h);
    if (Title(h) == caption && c.width == client.cx && c.height == client.cy) out.push_back(h);
  }
  return out;
}

void Tilemoory::ClickTrayIcon() {
  WaitUntil(TrayIconShown);
  // Two clicks in a row land a few pixels apart, so that the system does not
  // take them for a double click.
  static bool nudge = false;
  nudge = !nudge;
  const POINT icon = TrayIconPoint();
  Click({icon.x + (nudge ? -5 : 5), icon.y});
  ParkMouse();
}

::testing::AssertionResult Tilemoory::OpenMenu() {
  if (!WaitUntil(TrayIconShown))
    return ::testing::AssertionFailure() << "no tray icon to open the menu from";
  Click(TrayIconPoint(), Button::Right);
  if (!WaitUntil([] { return VisibleMenu() != nullptr; }))
    return ::testing::AssertionFailure() << "a right click on the tray icon opened no menu";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Tilemoory::Choose(MenuItem item) {
  if (auto opened = OpenMenu(); !opened) return opened << " (to choose " << ToString(item) << ")";
  // Clicked, as a person would: keys could be undone by a late pointer echo
  // outside the menu, which clears the menu's selection.
  std::vector<Rect> items;
  if (!WaitUntil([&] { return (items = MenuItems(VisibleMenu())).size() == kMenuItems; }))
    return ::testing::AssertionFailure() << "the tray menu shows " << items.size()
                                         << " items, not " << kMenuItems;
  const Rect target = items[static_cast<size_t>(item)];
  // Now and then Wine loses the click on a menu; while the menu stays open
  // nothing has been chosen, so a second click is safe.
  bool closed = false;
  for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
    Click({target.left + 24, target.top + target.height / 2});
    closed = WaitUntil([] { return VisibleMenu() == nullptr; }, Ms(3000));
  }
  if (!closed)
    return ::testing::AssertionFailure() << "the tray menu stayed open after clicks on "
                                         << ToString(item);
  ParkMouse();
  return ::testing::AssertionSuccess();
}

void Tilemoory::PressShowGrid() { Chord({VK_MENU, 'W'}); }
void Tilemoory::PressUndo() { Chord({VK_CONTROL, 'U'}); }

void Tilemoory::Settle() {
  ReleaseAll();
  if (VisibleMenu() != nullptr) {
    Chord({VK_ESCAPE});
    if (!WaitUntil([] { return VisibleMenu() == nullptr; }, Ms(2000))) {
      Click({GetSystemMetrics(SM_CXSCREEN) / 2, 2});
      WaitUntil([] { return VisibleMenu() == nullptr; }, Ms(2000));
    }
  }
  // Dialogs and message boxes are the captioned windows; a tooltip must not
  // get a close, which would destroy it.
  const auto dialogs = [&] {
    std::vector<HWND> out;
    for (HWND h : VisibleTopLevelWindows(Pid()))
      if ((GetWindowLongPtrA(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) out.push_back(h);
    return out;
  };
  for (HWND h : dialogs()) PostMessageA(h, WM_CLOSE, 0, 0);
  WaitUntil([&] { return dialogs().empty(); });
  if (OverlayShowing()) {
    PressShowGrid();
    if (!WaitUntil([&] { return !OverlayShowing(); }, Ms(3000))) {
      ClickTrayIcon();
      WaitUntil([&] { return !OverlayShowing(); }, Ms(3000));
    }
  }
  ParkMouse();
}

}  // namespace e2e
