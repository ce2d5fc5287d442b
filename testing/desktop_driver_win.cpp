/*
 * Drives a Windows desktop from outside the program under test: child processes are started and
 * ended, windows are found by process and style, input goes through SendInput, and results are
 * read back from window text, tooltip memory and screen pixels. Held keys and buttons and the last
 * pointer place are file-wide state shared by the input functions. Tray and menu functions build
 * on those and on screenshots. Steps that depend on another process are polled with WaitUntil
 * instead of trusting one call. EmptyTrayPixels has to be called before the program's icon
 * appears, because TrayIconShown compares against that first picture.
 */
#include "testing/desktop_driver_win.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace desk {

using tmy::win32::GdiObject;
using tmy::win32::MemoryDC;
using tmy::win32::RemoteMemory;
using tmy::win32::SelectScope;
using tmy::win32::WindowDC;
using wintest::Quoted;
using wintest::ToRect;

// Read once per run, so a later change of the variable has no effect. Unset, zero, negative or
// non-numeric text gives 1; "4" turns the 10000 ms of kPatience into 40000 ms.
int Slowdown() {
  static const int factor = [] {
    const char* value = std::getenv("E2E_SLOWDOWN");
    return std::max(1, value != nullptr ? std::atoi(value) : 1);
  }();
  return factor;
}

// ------------------------------------------------------------- processes

Process Process::Start(const std::string& commandLine, Launch how) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // Without this flag CreateProcessA ignores wShowWindow.
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = how.show;
  PROCESS_INFORMATION pi{};
  // CreateProcessA takes a writable buffer, so it gets a copy. With no application name given, the
  // program is the first token of the line, and a path with spaces has to be quoted by the caller.
  std::string line = commandLine;
  Process p;
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE,
                     how.suspended ? CREATE_SUSPENDED : 0, nullptr, nullptr, &si, &pi)) {
    p.process_.Reset(pi.hProcess);
    p.thread_.Reset(pi.hThread);
    p.id_ = pi.dwProcessId;
  }
  return p;
}

// The program held so far is ended before its handles are replaced; otherwise it would run on with
// nothing left to end it. The self-check keeps a move onto itself from killing the process.
Process& Process::operator=(Process&& other) {
  if (this != &other) {
    Terminate();
    process_ = std::move(other.process_);
    thread_ = std::move(other.thread_);
    id_ = other.id_;
  }
  return *this;
}

// Runs before the handle members are destroyed, so Terminate still has a handle to work with.
Process::~Process() { Terminate(); }

void Process::Resume() {
  if (thread_) ResumeThread(thread_.Get());
}

// A wait of 0 ms just looks: the handle is signalled once the process has ended. This also works
// for a process whose exit code happens to equal STILL_ACTIVE.
bool Process::Running() const {
  return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

// With no process there is nothing to wait for, which counts as ended.
bool Process::WaitExit(Ms limit) const {
  if (!process_) return true;
  const HANDLE process = process_.Get();
  return poll::Until([&] { return !Running(); }, limit, [process] {
    MSG msg;
    // Looking at the queue is what delivers messages sent from other threads. PM_NOREMOVE and the
    // send-only filter leave posted messages where they are.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    // Sleeps until the process ends, another message is sent to this thread, or 10 ms pass,
    // whichever comes first.
    MsgWaitForMultipleObjects(1, &process, FALSE, 10, QS_SENDMESSAGE);
  });
}

std::optional<DWORD> Process::ExitCode() const {
  DWORD code = 0;
  // Running is asked first because GetExitCodeProcess also succeeds on a live process and then
  // reports STILL_ACTIVE as if it were a code.
  if (!process_ || Running() || !GetExitCodeProcess(process_.Get(), &code)) return std::nullopt;
  return code;
}

// TerminateProcess returns before the process is gone, hence the wait. Notepad::Close counts on
// this when it deletes the file. A process that has ended or was not started is left alone.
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

std::vector<std::string> ModulePaths(HANDLE process) {
  std::vector<HMODULE> modules(256);
  DWORD needed = 0;
  // The call reports the bytes it needs, even when the buffer is too small. With 8-byte handles,
  // 300 modules need 2400 bytes against the 2048 of 256 slots, so the vector grows to 300 and the
  // list is asked for again, as it may have changed meanwhile.
  while (EnumProcessModules(process, modules.data(),
                            static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed) &&
         needed > modules.size() * sizeof(HMODULE))
    modules.resize(needed / sizeof(HMODULE));
  // Cuts off unused slots. If the call failed at once, needed is still 0 and the result is empty.
  modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
  std::vector<std::string> paths;
  for (HMODULE module : modules) {
    char path[MAX_PATH] = {};
    std::string p(path, GetModuleFileNameExA(process, module, path, MAX_PATH));
    std::transform(p.begin(), p.end(), p.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    paths.push_back(p);
  }
  return paths;
}

// --------------------------------------------------------------- windows

namespace {

// Lambdas do not convert to the 32-bit system's stdcall callbacks.
BOOL CALLBACK CollectWindow(HWND h, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
  return TRUE;
}

// Length -1 makes the system count the terminator too: "Hint" gives n = 5 and the string is cut
// back to 4. A result of 1 is empty text and 0 a failure; both return an empty string.
std::string Narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n) - 1);
  return out;
}

}  // namespace

// For a window of another process GetWindowTextA reads the stored caption and sends no message, so
// a hung program cannot block it. Text of child controls needs ControlText instead. Captions are
// cut at 511 characters.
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
  // A RECT is two POINTs in a row, so both corners are mapped in one call; the null target window
  // means screen coordinates.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return ToRect(r);
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
  std::vector<HWND> out;
  for (HWND h : TopLevelWindows())
    if (ProcessOf(h) == pid) out.push_back(h);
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

// The windows are collected first and matched afterwards, so match runs outside the enumeration.
// If several fit, the one highest in z-order wins.
HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& match) {
  for (HWND h : TopLevelWindows(pid))
    if (match(h)) return h;
  return nullptr;
}

HWND RootAt(POINT p) { return GetAncestor(WindowFromPoint(p), GA_ROOT); }

bool IsTopmost(HWND window) {
  return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// A window that is layered just for a colour key has no LWA_ALPHA and gives nullopt, like one that
// is not layered.
std::optional<int> LayeredAlpha(HWND window) {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, &key, &alpha, &flags) || !(flags & LWA_ALPHA))
    return std::nullopt;
  return alpha;
}

// The system carries WM_GETTEXT between processes itself, so a local buffer will do here, unlike
// in TrackbarThumb. One extra character holds the terminator. If the second message times out,
// copied stays 0 and the text is empty.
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

// Trackbar messages are not carried between processes: the pointer has to be valid in the
// trackbar's own process. The RECT is therefore written into memory there and then read back.
std::optional<Rect> TrackbarThumb(HWND trackbar) {
  const RemoteMemory remote(ProcessOf(trackbar), sizeof(RECT));
  RECT thumb{};
  if (!remote) return std::nullopt;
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

// ----------------------------------------------------- the program's windows

HWND Overlay(DWORD pid) {
  return FindTopLevel(pid, [](HWND h) {
    const LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
    const LONG_PTR ex = GetWindowLongPtrA(h, GWL_EXSTYLE);
    // The main form has the same caption, so style tells the two apart. WS_CAPTION is two bits,
    // WS_BORDER and WS_DLGFRAME: here neither may be set, while MainForm requires both.
    return Title(h) == "Tile Moor" && (ex & WS_EX_LAYERED) && (style & WS_CAPTION) == 0;
  });
}

HWND MainForm(DWORD pid) {
  return FindTopLevel(pid, [](HWND h) {
    return Title(h) == "Tile Moor" &&
           (GetWindowLongPtrA(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  });
}

HWND PreviewFrame(DWORD pid) {
  return FindTopLevel(pid, [](HWND h) {
    return Title(h) == "Tilemoor" && (GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_LAYERED);
  });
}

bool StartUpOver(DWORD pid) {
  // A missing splash alone proves nothing, since it is also missing before the program has made
  // its first window.
  return MainForm(pid) != nullptr && Overlay(pid) != nullptr &&
         FindTopLevel(pid, [](HWND h) { return Title(h) == "Splash"; }) == nullptr;
}

Grid GridOf(int count) { return Grid(count, wintest::ReadDesktop()); }

// ----------------------------------------------------------------- input

namespace {

// Filled before the down event is sent and cleared before the up event. As sets they hold a
// repeated key-down once, so ReleaseAll lets go of it once.
std::set<WORD> heldKeys;
std::set<Button> heldButtons;
POINT pointer{-1, -1};  // where the last move sent the pointer

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

// Normalised over the virtual screen, so that points left of and above the
// primary monitor can be reached too. Wine maps 0..65535 onto 0..size-1;
// rounding up here lands on p exactly.
void SetAbsolute(MOUSEINPUT& mi, POINT p) {
  const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // Adding half the divisor rounds to the nearest step. On a virtual screen 1920 wide starting at
  // -1280, x = -1280 gives (0 + 959) / 1919 = 0 and the last pixel, x = 639, gives 65535.
  mi.dx = ((p.x - vx) * 65535 + (vw - 1) / 2) / (vw - 1);
  mi.dy = ((p.y - vy) * 65535 + (vh - 1) / 2) / (vh - 1);
  mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
}

void SendButton(Button button, bool down) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // The button event carries the place too: a late replay of an earlier
  // pointer move cannot then take it elsewhere.
  if (pointer.x >= 0) SetAbsolute(in.mi, pointer);
  // The button flag is added to the move flags SetAbsolute may have set, so moving and pressing
  // are a single event.
  if (button == Button::Left)
    in.mi.dwFlags |= down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  else
    in.mi.dwFlags |= down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
  Send(in);
}

// A message through the shell's desktop thread and the taskbar's, answered
// once each has handled what came before it.
void LetShellCatchUp() {
  // WM_NULL does nothing in the receiver; the answer is what counts. The 2000 ms limit keeps a
  // hung shell from blocking the driver.
  for (HWND h : {GetDesktopWindow(), Taskbar()}) {
    DWORD_PTR unused = 0;
    SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &unused);
  }
}

}  // namespace

void SendMove(POINT p) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  SetAbsolute(in.mi, p);
  pointer = p;
  Send(in);
}

bool MoveMouse(POINT p) {
  const auto arrived = [&] {
    POINT now{};
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
  };
  // Wine turns the move into a warp of the X pointer, whose motion event the
  // shell's desktop thread reads back later and may replay as a move back to
  // an earlier place, where the pointer then stays. A message through that
  // thread lets it catch up; a pointer found elsewhere is sent again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SendMove(p);
    LetShellCatchUp();
    if (WaitUntil(arrived, Ms(500))) {
      // Arriving once is not enough: an echo still waiting in the shell may take the pointer away
      // again, so the place is checked a second time after the shell has caught up.
      LetShellCatchUp();
      if (arrived()) return true;
    }
  }
  return false;
}

void Press(Button button) {
  heldButtons.insert(button);
  SendButton(button, true);
}

void Release(Button button) {
  heldButtons.erase(button);
  SendButton(button, false);
}

void Click(POINT p, Button button) {
  // Two moves onto the target: a late echo of the first lands there too,
  // instead of taking the button events somewhere else.
  MoveMouse({p.x + 2, p.y + 1});
  MoveMouse(p);
  Press(button);
  Release(button);
}

void KeyDown(WORD vk) {
  heldKeys.insert(vk);
  wintest::SendKey(vk, true);
}

void KeyUp(WORD vk) {
  heldKeys.erase(vk);
  wintest::SendKey(vk, false);
}

void Chord(std::initializer_list<WORD> keys) {
  for (WORD k : keys) KeyDown(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) KeyUp(*k);
}

void ReleaseAll() {
  // Loops over copies, because KeyUp and Release erase from the sets and would invalidate the
  // iterator of the running loop.
  for (WORD k : std::set<WORD>(heldKeys)) KeyUp(k);
  for (Button b : std::set<Button>(heldButtons)) Release(b);
}

void ParkMouse() {
  // Without a taskbar the rectangle is all zeros, and the bottom right corner of the primary
  // monitor is used. A bar 1920 wide and 30 high at (0, 1050) gives (1280, 1065).
  const Rect bar = WindowRect(Taskbar());
  if (bar.width > 0)
    MoveMouse({bar.left + bar.width * 2 / 3, bar.top + bar.height / 2});
  else
    MoveMouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
}

// ----------------------------------------------------------------- screen

Screenshot Screenshot::Take() {
  Screenshot shot;
  shot.width_ = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  shot.height_ = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const WindowDC screen(nullptr);
  const MemoryDC memory(screen.Get());
  BITMAPINFO info{};
  info.bmiHeader = wintest::TopDown32(shot.width_, shot.height_);
  void* bits = nullptr;
  const GdiObject<HBITMAP> dib(
      CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Leaves the pixels empty, which SaveBmp reports as failure.
  if (!dib) return shot;
  {
    const SelectScope select(memory.Get(), dib.Get());
    BitBlt(memory.Get(), 0, 0, shot.width_, shot.height_, screen.Get(),
           GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), SRCCOPY);
  }
  // GDI may batch drawing calls; the bitmap's memory is to be read directly only after a flush.
  GdiFlush();
  const auto* px = static_cast<const unsigned*>(bits);
  shot.pixels_.resize(static_cast<size_t>(shot.width_) * shot.height_);
  // The fourth byte carries no colour. Clearing it lets pixels be compared as whole numbers.
  for (size_t i = 0; i < shot.pixels_.size(); ++i) shot.pixels_[i] = px[i] & 0xFFFFFF;
  return shot;
}

bool Screenshot::SaveBmp(const std::string& path) const {
  if (pixels_.empty()) return false;
  return wintest::SaveTopDown32Bmp(path, width_, height_, pixels_.data());
}

// A plain average without weights: pure green 0x00FF00 gives 255 / 3 = 85, which MenuItems counts
// as dark.
int Brightness(unsigned rgb) {
  return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

// ------------------------------------------------------- the tray and menus

HWND Taskbar() { return FindWindowA("Shell_TrayWnd", nullptr); }

POINT TrayIconPoint() {
  const Rect bar = WindowRect(Taskbar());
  return {bar.left + bar.width - 12, bar.top + bar.height / 2};
}

// Reads a strip 22 px wide at the right end, without the top and bottom two rows: 26 rows or 572
// pixels on a bar 30 high. Without a taskbar the loops do not run and the result is empty.
std::vector<unsigned> TrayIconPixels() {
  const Rect bar = WindowRect(Taskbar());
  const Screenshot shot = Screenshot::Take();
  std::vector<unsigned> out;
  for (int y = bar.top + 2; y < bar.top + bar.height - 2; ++y)
    for (int x = bar.left + bar.width - 22; x < bar.left + bar.width; ++x)
      if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height()) out.push_back(shot.At(x, y));
  return out;
}

const std::vector<unsigned>& EmptyTrayPixels() {
  static const std::vector<unsigned> empty = TrayIconPixels();
  return empty;
}

// Whatever changes the strip counts as an icon. If this is the first use of EmptyTrayPixels, the
// reference is taken here, and an icon already there becomes part of the empty picture.
bool TrayIconShown() { return TrayIconPixels() != EmptyTrayPixels(); }

std::vector<HWND> TrayToolTips() {
  std::vector<HWND> out;
  const HWND bar = Taskbar();
  if (bar == nullptr) return out;
  for (HWND h : TopLevelWindows())
    if (GetWindow(h, GW_OWNER) == bar && ClassOf(h) == TOOLTIPS_CLASSA) out.push_back(h);
  return out;
}

namespace {

// TTTOOLINFOW as a process with pointers of type Ptr lays it out: the
// tooltip's process may be of the other kind than this driver, as a 64-bit
// explorer is under a 32-bit driver, or a 32-bit program under a 64-bit one.
template <typename Ptr>
struct ToolInfo {
  // The size comes out as 72 bytes with 8-byte pointers and 48 with 4-byte ones. It goes into
  // cbSize, by which the tooltip recognises the layout.
  UINT cbSize, uFlags;
  Ptr hwnd, uId;
  RECT rect;
  Ptr hinst, lpszText, lParam, lpReserved;
};

bool IsWow64(DWORD pid) {
  UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  BOOL wow64 = FALSE;
  return process && IsWow64Process(process.Get(), &wow64) && wow64;
}

// A 32-bit process on a 64-bit system runs under WOW64; one that does not,
// there, is 64-bit.
bool Is64Bit(DWORD pid) {
  // A 64-bit driver proves a 64-bit system, and so does a 32-bit driver running under WOW64. On a
  // 32-bit system both tests fail and no process is taken for 64-bit.
  const bool system64 = sizeof(void*) == 8 || IsWow64(GetCurrentProcessId());
  return system64 && !IsWow64(pid);
}

// One block in the tooltip's process holds the struct at offset 0 and the text buffer right behind
// it. The first message fills in the tool's hwnd and uId, by which the second then finds the tool
// whose text it copies.
template <typename Ptr>
std::optional<std::string> ToolText(HWND tip, std::optional<POINT> at) {
  constexpr size_t kChars = 1024;
  using Info = ToolInfo<Ptr>;
  const RemoteMemory remote(ProcessOf(tip), sizeof(Info) + kChars * sizeof(wchar_t));
  if (!remote) return std::nullopt;
  Info ti{};
  ti.cbSize = sizeof ti;
  if (!remote.Write(0, &ti, sizeof ti) ||
      !SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote.At(0))) ||
      !remote.Read(0, &ti, sizeof ti))
    return std::nullopt;
  // PtInRect leaves out the right and bottom edges, so an empty rectangle contains no point and
  // its tool is passed over.
  if (at && !PtInRect(&ti.rect, *at)) return std::nullopt;
  std::vector<wchar_t> text(kChars, L'\0');
  // This has to be an address in the tooltip's process, as the tooltip itself writes there. It is
  // set after the read above, which overwrote the whole struct.
  ti.lpszText = static_cast<Ptr>(reinterpret_cast<UINT_PTR>(remote.At(sizeof ti)));
  if (!remote.Write(0, &ti, sizeof ti) ||
      !remote.Write(sizeof ti, text.data(), text.size() * sizeof(wchar_t)))
    return std::nullopt;
  SendMessageW(tip, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote.At(0)));
  // One character less than the buffer is read, so the last one stays zero and Narrow finds an end
  // even if the text fills the block.
  if (!remote.Read(sizeof ti, text.data(), (kChars - 1) * sizeof(wchar_t))) return std::nullopt;
  return Narrow(text.data());
}

}  // namespace

std::optional<std::string> ToolTipText(HWND tip, std::optional<POINT> at) {
  return Is64Bit(ProcessOf(tip)) ? ToolText<std::uint64_t>(tip, at)
                                 : ToolText<std::uint32_t>(tip, at);
}

std::optional<std::string> TrayHint() {
  const HWND bar = Taskbar();
  if (bar == nullptr) return std::nullopt;
  POINT icon = TrayIconPoint();
  ScreenToClient(bar, &icon);
  // The shell gives every icon a tooltip of its own whose one tool covers
  // the icon; an icon that went away leaves a tool with an empty rectangle.
  for (HWND tip : TrayToolTips())
    if (const auto text = ToolTipText(tip, icon)) return text;
  return std::nullopt;
}

bool BringToFront(HWND window) {
  // Windows may refuse this to a process that is not in the foreground, so the outcome is polled
  // and the click below is the fallback.
  SetForegroundWindow(window);
  if (WaitUntil([&] { return GetForegroundWindow() == window; }, Ms(2000))) return true;
  // As a person would: a click on its title bar.
  const Rect r = WindowRect(window);
  Click({r.left + r.width / 2, r.top + GetSystemMetrics(SM_CYFRAME) +
                                   GetSystemMetrics(SM_CYCAPTION) / 2});
  ParkMouse();
  return WaitUntil([&] { return GetForegroundWindow() == window; });
}

std::optional<std::string> TrayBalloonText() {
  for (HWND tip : TrayToolTips())
    if (IsWindowVisible(tip) && (GetWindowLongA(tip, GWL_STYLE) & TTS_BALLOON) != 0)
      if (auto text = ToolTipText(tip)) return text;
  return std::nullopt;
}

std::vector<Rect> MenuItems(HWND menu) {
  std::vector<Rect> items;
  if (menu == nullptr) return items;
  const Rect r = WindowRect(menu);
  const Screenshot shot = Screenshot::Take();
  // Inside the frame, rows with dark (text) pixels; separators are light
  // lines. An underlined access key stands a row or two below its text.
  constexpr int kFrame = 3, kGap = 3, kDark = 96;
  // Starts above kGap so that the first dark row opens a band; otherwise items.back() would be
  // called on an empty vector.
  int blank = kGap + 1;
  for (int y = r.top + kFrame; y < r.top + r.height - kFrame; ++y) {
    bool dark = false;
    for (int x = r.left + kFrame; x < r.left + r.width - kFrame && !dark; ++x)
      dark = x < shot.Width() && y < shot.Height() && Brightness(shot.At(x, y)) < kDark;
    if (!dark) {
      ++blank;
      continue;
    }
    // Dark rows 10 to 18, two blank rows and an underline at 21 form one band of height 21 - 10 +
    // 1 = 12, as the gap of 2 is within kGap. Text starting at row 30 follows 8 blank rows and
    // opens the next item.
    if (blank > kGap)
      items.push_back({r.left, y, r.width, 1});
    else
      items.back().height = y - items.back().top + 1;
    blank = 0;
  }
  return items;
}

HWND VisibleMenu() {
  for (HWND h : TopLevelWindows())
    if (IsWindowVisible(h) && ClassOf(h) == "#32768") return h;
  return nullptr;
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

void ClickTrayIcon() {
  WaitUntil(TrayIconShown);
  // Two clicks in a row land a few pixels apart, so that the system does not
  // take them for a double click.
  static bool nudge = false;
  nudge = !nudge;
  const POINT icon = TrayIconPoint();
  // The two places are 10 px apart, yet both lie within the strip that TrayIconPixels looks at.
  Click({icon.x + (nudge ? -5 : 5), icon.y});
  ParkMouse();
}

std::string OpenTrayMenu() {
  if (!WaitUntil(TrayIconShown)) return "no tray icon to open the menu from";
  Click(TrayIconPoint(), Button::Right);
  if (!WaitUntil([] { return VisibleMenu() != nullptr; }))
    return "a right click on the tray icon opened no menu";
  return {};
}

std::string ChooseFromTrayMenu(MenuItem item) {
  if (std::string failed = OpenTrayMenu(); !failed.empty())
    return failed + " (to choose " + ToString(item) + ")";
  std::vector<Rect> items;
  // The menu window can be visible before its items are painted, so a new screenshot is taken
  // until the count is right. The last look stays in items for the message.
  if (!WaitUntil([&] { return (items = MenuItems(VisibleMenu())).size() == kMenuItems; }))
    return "the tray menu shows " + std::to_string(items.size()) + " items, not " +
           std::to_string(kMenuItems);
  // The enum value is the index, so MenuItem has to keep the menu's order. The count checked above
  // keeps the index in range.
  const Rect target = items[static_cast<size_t>(item)];
  // Now and then Wine loses the click on a menu; while the menu stays open
  // nothing has been chosen, so a second click is safe.
  bool closed = false;
  for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
    Click({target.left + 24, target.top + target.height / 2});
    closed = WaitUntil([] { return VisibleMenu() == nullptr; }, Ms(3000));
  }
  if (!closed) return std::string("the tray menu stayed open after clicks on ") + ToString(item);
  ParkMouse();
  return {};
}

void PressShowGrid() { Chord({VK_MENU, 'W'}); }
void PressUndo() { Chord({VK_CONTROL, 'U'}); }

// ------------------------------------------------------------- notepad

Notepad::Notepad(const std::string& name, WORD show) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  // GetTempPathA returns the path with a trailing backslash, so the name can follow directly.
  file_ = std::string(temp) + name + ".txt";
  // An existing file, so notepad opens it without asking.
  std::ofstream(file_).flush();
  process_ = Process::Start("notepad.exe " + Quoted(file_), {.show = show});
  if (!process_.Started()) return;
  // If notepad did not start or no matching window came in time, window_ stays null and Ready() is
  // false; the constructor reports nothing else.
  WaitUntil([&] {
    window_ = FindTopLevel(process_.Id(), [&](HWND h) {
      return ClassOf(h) == "Notepad" && IsWindowVisible(h) &&
             Title(h).find(name) != std::string::npos;
    });
    return window_ != nullptr;
  });
}

Notepad::~Notepad() { Close(); }

// The process is ended first so that it no longer uses the file being deleted. A second call, such
// as the destructor's after an explicit Close, finds nothing running and at worst fails to delete
// a missing file.
void Notepad::Close() {
  process_.Terminate();
  window_ = nullptr;
  if (!file_.empty()) DeleteFileA(file_.c_str());
}

bool Notepad::Place(const Rect& r) {
  // A maximised or minimised window is restored first, so that the move applies to its normal
  // state.
  if (IsZoomed(window_) || IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
  MoveWindow(window_, r.left, r.top, r.width, r.height, TRUE);
  return WaitUntil([&] { return Bounds() == r; });
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument.
bool Notepad::BringToFront() { return desk::BringToFront(window_); }

}  // namespace desk
