#include "platform/win32/window_manager_win.h"

#include <memory>
#include <optional>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/dwm_win.h"
#include "platform/win32/scoped_win.h"

// <windows.h> renames GetWindowText to its A/W form, which would rename the
// interface's operation of the same name here.
#undef GetWindowText

namespace tmy::win32 {
namespace {

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle FromHwnd(HWND window) { return reinterpret_cast<WindowHandle>(window); }

Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

// A call that sends a message to a window of another thread waits until that
// thread answers; a hung target would freeze the drag. Such windows are told
// asynchronously instead.
bool OfAnotherThread(HWND window) {
  return GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId();
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  auto& monitors = *reinterpret_cast<std::vector<Monitor>*>(list);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  AddEnumeratedMonitor(monitors, Monitor{ToRect(info.rcMonitor), ToRect(info.rcWork)},
                       (info.dwFlags & MONITORINFOF_PRIMARY) != 0);
  return TRUE;
}

// The mandatory label's level (SECURITY_MANDATORY_*_RID) of a process's
// token; nullopt when the process or its token cannot be asked, or the
// system has no integrity levels (before Vista).
std::optional<DWORD> IntegrityLevel(HANDLE process) {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return std::nullopt;
  const UniqueHandle token(raw);
  DWORD size = 0;
  GetTokenInformation(token.Get(), TokenIntegrityLevel, nullptr, 0, &size);
  if (size < sizeof(TOKEN_MANDATORY_LABEL)) return std::nullopt;
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token.Get(), TokenIntegrityLevel, buffer.data(), size, &size))
    return std::nullopt;
  const PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
  if (!IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) return std::nullopt;
  return *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u);
}

}  // namespace

// The toolkit's monitor 0 is the primary one, whatever order the system
// enumerates them in.
void AddEnumeratedMonitor(std::vector<Monitor>& monitors, const Monitor& monitor, bool primary) {
  if (primary)
    monitors.insert(monitors.begin(), monitor);
  else
    monitors.push_back(monitor);
}

Win32WindowManager::Win32WindowManager(const char* dwmModule) : dwmModule_(dwmModule) {}

Win32WindowManager::~Win32WindowManager() = default;

WindowHandle Win32WindowManager::GetForegroundWindow() { return FromHwnd(::GetForegroundWindow()); }

bool Win32WindowManager::SetForegroundWindow(WindowHandle window) {
  return ::SetForegroundWindow(ToHwnd(window)) != FALSE;
}

WindowHandle Win32WindowManager::FindWindowByTitle(const std::string& title) {
  // An empty title goes in as "", which matches only untitled windows; NULL
  // would match any window.
  return FromHwnd(FindWindowA(nullptr, title.c_str()));
}

std::string Win32WindowManager::GetWindowText(WindowHandle window) {
  const int length = GetWindowTextLengthA(ToHwnd(window));
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(ToHwnd(window), text.data(), static_cast<int>(text.size()));
  // The title may have shrunk, or the window gone, between the two calls.
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::int32_t Win32WindowManager::GetExStyle(WindowHandle window) {
  return static_cast<std::int32_t>(GetWindowLongPtrA(ToHwnd(window), GWL_EXSTYLE));
}

void Win32WindowManager::SetTopmost(WindowHandle window) {
  SetWindowPos(ToHwnd(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

bool Win32WindowManager::IsWindow(WindowHandle window) { return ::IsWindow(ToHwnd(window)) != FALSE; }

bool Win32WindowManager::IsWindowVisible(WindowHandle window) {
  return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

void Win32WindowManager::ShowWindow(WindowHandle window, int command) {
  if (OfAnotherThread(ToHwnd(window)))
    ShowWindowAsync(ToHwnd(window), command);
  else
    ::ShowWindow(ToHwnd(window), command);
}

bool Win32WindowManager::IsRestored(WindowHandle window) {
  return !IsIconic(ToHwnd(window)) && !IsZoomed(ToHwnd(window));
}

bool Win32WindowManager::GetWindowRect(WindowHandle window, Rect& rect) {
  RECT r{};
  if (!::GetWindowRect(ToHwnd(window), &r)) return false;
  rect = ToRect(r);
  return true;
}

// The normal rectangle comes in workspace coordinates, which start at the
// top left of the work area of the window's monitor (a taskbar at the top or
// the left moves them), unless the window is a tool window.
bool Win32WindowManager::GetPlacement(WindowHandle window, WindowPlacement& placement) {
  const HWND hwnd = ToHwnd(window);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(hwnd, &wp)) return false;
  Rect normal = ToRect(wp.rcNormalPosition);
  if ((GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromRect(&wp.rcNormalPosition, MONITOR_DEFAULTTONEAREST), &info)) {
      const int dx = info.rcWork.left - info.rcMonitor.left, dy = info.rcWork.top - info.rcMonitor.top;
      normal = {normal.left + dx, normal.top + dy, normal.right + dx, normal.bottom + dy};
    }
  }
  placement.normal = normal;
  placement.minimized = IsIconic(hwnd) != FALSE;
  placement.maximized = IsZoomed(hwnd) != FALSE;
  return true;
}

void Win32WindowManager::MoveWindow(WindowHandle window, int x, int y, int width, int height) {
  if (OfAnotherThread(ToHwnd(window)))
    SetWindowPos(ToHwnd(window), nullptr, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  else
    ::MoveWindow(ToHwnd(window), x, y, width, height, TRUE);
}

// The module is loaded at the first frame asked for, in a placement: a
// start that never places a window spares its time and memory.
Margins Win32WindowManager::GetFrameMargins(WindowHandle window) {
  if (!dwm_) dwm_ = std::make_unique<DwmApi>(dwmModule_);
  return FrameMargins(ToHwnd(window), dwm_->GetWindowAttribute());
}

// Windows 10 (1607) and later; older systems scale no window per monitor.
int Win32WindowManager::WindowDpi(WindowHandle window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  return getDpi ? static_cast<int>(getDpi(ToHwnd(window))) : 0;
}

void Win32WindowManager::SetRoundRegion(WindowHandle window, int width, int height, int ellipse,
                                        bool redraw) {
  GdiObject<HRGN> region(CreateRoundRectRgn(0, 0, width, height, ellipse, ellipse));
  if (!region) return;
  // Once set, the region belongs to the system; it is ours to delete only
  // when the window refused it.
  if (SetWindowRgn(ToHwnd(window), region.Get(), redraw ? TRUE : FALSE)) region.Release();
}

void Win32WindowManager::SetRectRegion(WindowHandle window, const std::vector<Rect>& rects) {
  if (rects.empty()) {
    SetWindowRgn(ToHwnd(window), nullptr, TRUE);
    return;
  }
  GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  if (!region) return;
  for (const Rect& r : rects) {
    GdiObject<HRGN> part(CreateRectRgn(r.left, r.top, r.right, r.bottom));
    if (part) CombineRgn(region.Get(), region.Get(), part.Get(), RGN_OR);
  }
  // As for the round region: the system's once set.
  if (SetWindowRgn(ToHwnd(window), region.Get(), TRUE)) region.Release();
}

std::uint32_t Win32WindowManager::WindowProcessId(WindowHandle window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(ToHwnd(window), &pid);
  return pid;
}

std::uint32_t Win32WindowManager::CurrentProcessId() { return GetCurrentProcessId(); }

// Where this process has no level of its own to compare with, the system
// has none, and nothing stands higher.
bool Win32WindowManager::RunsElevated(WindowHandle window) {
  const std::optional<DWORD> own = IntegrityLevel(GetCurrentProcess());
  if (!own) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(ToHwnd(window), &pid);
  if (pid == 0 || pid == GetCurrentProcessId()) return false;
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return true;
  const std::optional<DWORD> level = IntegrityLevel(process.Get());
  return !level || *level > *own;
}

bool Win32WindowManager::IsHung(WindowHandle window) {
  return IsHungAppWindow(ToHwnd(window)) != FALSE;
}

bool Win32WindowManager::GetCursorPos(int& x, int& y) {
  POINT p{};
  if (!::GetCursorPos(&p)) return false;
  x = p.x;
  y = p.y;
  return true;
}

Rect Win32WindowManager::GetWorkArea() {
  RECT r{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return ToRect(r);
}

bool Win32WindowManager::IsScreenSaverRunning() {
  BOOL running = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
  return running != FALSE;
}

int Win32WindowManager::VirtualScreenLeft() { return GetSystemMetrics(SM_XVIRTUALSCREEN); }

int Win32WindowManager::VirtualScreenWidth() { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }

std::vector<Monitor> Win32WindowManager::Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  // Callers count on at least one monitor; without any, the primary screen
  // as the system metrics describe it stands in.
  if (monitors.empty())
    monitors.push_back(
        Monitor{{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, GetWorkArea()});
  return monitors;
}

// MOD_NOREPEAT came with Windows 7; a system without it refuses the flag, so
// a refusal is asked once more without it (a key held elsewhere is refused
// again). Wine takes the flag and ignores it: the program ignores repeats
// itself as well.
bool Win32WindowManager::RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                                        unsigned key) {
  if (::RegisterHotKey(ToHwnd(window), id, modifiers, key) != FALSE) return true;
  return (modifiers & MOD_NOREPEAT) != 0 &&
         ::RegisterHotKey(ToHwnd(window), id, modifiers & ~MOD_NOREPEAT, key) != FALSE;
}

void Win32WindowManager::UnregisterHotKey(WindowHandle window, int id) {
  ::UnregisterHotKey(ToHwnd(window), id);
}

bool Win32WindowManager::IsKeyDown(unsigned virtualKey) {
  return (::GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0;
}

void Win32WindowManager::ShellOpen(const std::string& target, int showCommand) {
  ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, nullptr, showCommand);
}

std::string Win32WindowManager::ExecutablePath() {
  // A path longer than MAX_PATH comes back cut to the buffer; grow and ask
  // again, up to the longest path the system has.
  constexpr std::size_t kLongestPath = 32768;
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size() || path.size() >= kLongestPath) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace tmy::win32
