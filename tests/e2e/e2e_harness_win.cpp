/*
 * Drives the desktop as a person would and reads back what came of it, for the end-to-end tests.
 * Input goes out through SendInput, with the held keys, held buttons and last pointer place kept
 * in file-wide state that ReleaseAll and the button events draw on. Results are read from window
 * handles, screen pixels, the registry and memory inside other processes. As those processes
 * answer in their own time, steps poll through WaitUntil instead of trusting one look. Objects
 * that change the system, such as CleanRegistry, Notepad and Tilemoory, undo their work when
 * dropped, so the order in which a test drops them matters.
 */
#include "e2e_harness_win.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// Z: is the Unix root in every Wine prefix, so a build path is reachable
// from the Windows side by this name.
std::string WindowsPath(const std::string& path) {
  // A path that does not start with a slash is taken as a Windows one already and comes back as it
  // is; "/a/b" becomes "Z:\a\b".
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

// Lambdas do not convert to the 32-bit system's stdcall callbacks.
BOOL CALLBACK CollectWindow(HWND h, LPARAM list) {
  // The LPARAM is the address of the caller's vector, which must outlive the enumeration.
  // Returning TRUE keeps the enumeration going.
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
  return TRUE;
}

// Gathers the handles first and calls `f` after the enumeration is over, so `f` may take its time
// or send messages. A window can vanish in between, and `f` then gets a dead handle.
template <typename F>
void ForEachTopLevel(F&& f) {
  std::vector<HWND> all;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  for (HWND h : all) f(h);
}

// Memory inside another process, for the messages whose argument is a
// pointer the other side writes through.
class RemoteBuffer {
 public:
  // Either step can fail: without a process handle nothing is allocated, and memory_ stays null,
  // which Ok() reports. Callers check that before they use At(), Read() or Write().
  RemoteBuffer(DWORD pid, size_t size)
      : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                             pid)),
        size_(size) {
    if (process_) {
      memory_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE,
                               PAGE_READWRITE);
    }
  }
  // The body runs before the members are destroyed, so process_ is still open for the release of
  // the memory.
  ~RemoteBuffer() {
    if (memory_ != nullptr) VirtualFreeEx(process_.get(), memory_, 0, MEM_RELEASE);
  }
  // A copy would free the same remote memory twice.
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool Ok() const { return memory_ != nullptr; }
  // The address is valid in the other process alone: it goes into messages or into the calls below
  // and must not be dereferenced here.
  char* At(size_t offset) const { return static_cast<char*>(memory_) + offset; }
  bool Write(size_t offset, const void* data, size_t n) const {
    // A range may end exactly at size_ but not run past it; a partly fitting write is refused
    // whole.
    return offset + n <= size_ &&
           WriteProcessMemory(process_.get(), At(offset), data, n, nullptr) != 0;
  }
  bool Read(size_t offset, void* data, size_t n) const {
    return offset + n <= size_ &&
           ReadProcessMemory(process_.get(), At(offset), data, n, nullptr) != 0;
  }

 private:
  UniqueHandle process_;
  size_t size_;
  void* memory_ = nullptr;
};

// With a length of -1 the count includes the terminator, so "abc" gives 4 and an empty text gives
// 1. A failed conversion gives 0; both 0 and 1 end as an empty string.
std::string Narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
  // Drops the terminator that the conversion wrote into the string.
  out.resize(static_cast<size_t>(n) - 1);
  return out;
}

}  // namespace

std::string Quoted(const std::string& text) {
  // Appended piece by piece: GCC 12 warns falsely on "..." + std::string.
  std::string out(1, '"');
  out.append(text).push_back('"');
  return out;
}

// The condition is tested before the clock, so it runs at least once even with a limit of zero,
// and gets one more look after the last sleep. It can run many times, so any side effect in it
// must bear repeating. A slow condition stretches the wait past the limit.
bool WaitUntil(const std::function<bool()>& condition, Ms limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Sleep(10);
  }
}

// --------------------------------------------------------------- geometry

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(left " << r.left << ", top " << r.top << ", " << r.width << " x " << r.height
             << ")";
}

// The right and bottom edges of a RECT lie just outside it, so plain differences give the size:
// edges 210, 170, 640, 460 become 430 x 290 at (210, 170).
Rect ToRect(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Mixes two extents on purpose of the grid: the width spans all monitors, while the work area is
// that of the primary one.
Desktop ReadDesktop() {
  Desktop d;
  d.virtualWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  d.workArea = ToRect(work);
  d.monitors = GetSystemMetrics(SM_CMONITORS);
  // The first monitor is the primary one, which always has the origin.
  MONITORINFO info{};
  // GetMonitorInfoA fails unless the size is set beforehand.
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  d.firstMonitor = ToRect(info.rcMonitor);
  return d;
}

// `columns` counts the whole desktop and the rows follow from one monitor's share: 24 columns on 2
// monitors give 12 rows. There must be at least one column per monitor, or rows_ comes out as 0
// and the row height is no usable number.
Grid::Grid(int columns, const Desktop& desktop)
    : columns_(columns),
      rows_(columns / std::max(desktop.monitors, 1)),
      colWidth_(static_cast<double>(desktop.virtualWidth) / columns_),
      rowHeight_(static_cast<double>(desktop.workArea.height) / rows_) {
  // Running sums, as a person with a ruler would lay the cells side by side;
  // nearbyint rounds halves to the even neighbour.
  double x = 0;
  // One edge more than there are columns, so that the last cell has a right side. At a width of
  // 1280 and 12 columns a cell is 106.67 wide and the edges run 0, 107, 213, 320 and so on:
  // rounding happens per edge and does not add up.
  for (int c = 0; c <= columns_; ++c, x += colWidth_)
    colEdges_.push_back(static_cast<int>(std::nearbyint(x)));
  double y = 0;
  for (int r = 0; r <= rows_; ++r, y += rowHeight_)
    rowEdges_.push_back(static_cast<int>(std::nearbyint(y)));
}

// The middle of the cell, moved by `dx` and `dy`. With the edges 107 and 213 the middle is 160.
// Columns and rows count from 0 and are not checked, so `col` must stay below columns_ and `row`
// below rows_.
POINT Grid::CellPoint(int col, int row, int dx, int dy) const {
  return {(colEdges_[col] + colEdges_[col + 1]) / 2 + dx,
          (rowEdges_[row] + rowEdges_[row + 1]) / 2 + dy};
}

// The two corners may come in any order; a drag back past its start gives the same rectangle as
// one forward. The size is the cell count times the exact cell size, rounded once, and not the
// distance between two edges: at 106.67 per cell, column 1 starts at 107 and is 107 wide, though
// the next edge is at 213.
Rect Grid::Selection(int col0, int row0, int col1, int row1) const {
  const int left = std::min(col0, col1), right = std::max(col0, col1);
  const int top = std::min(row0, row1), bottom = std::max(row0, row1);
  return {colEdges_[left], rowEdges_[top],
          static_cast<int>(std::nearbyint((right - left + 1) * colWidth_)),
          static_cast<int>(std::nearbyint((bottom - top + 1) * rowHeight_))};
}

// ------------------------------------------------------------- processes

Process Process::Start(const std::string& commandLine, WORD show) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // Without this flag the system ignores wShowWindow.
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = show;
  PROCESS_INFORMATION pi{};
  // CreateProcessA takes a writable buffer for the command line, so it gets a copy.
  std::string line = commandLine;
  Process p;
  // With no separate program name, the first word of the line names the program, which is why a
  // path with spaces has to be quoted. On failure the result holds no handle, and Running() is
  // false for it.
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                     &pi)) {
    // The thread handle is not needed; the process handle passes to the returned object, which
    // ends the process when dropped.
    CloseHandle(pi.hThread);
    p.process_.reset(pi.hProcess);
    p.id_ = pi.dwProcessId;
  }
  return p;
}

// Ends the process held so far before taking over the other one. The self check keeps an
// assignment to itself from killing its own process.
Process& Process::operator=(Process&& other) {
  if (this != &other) {
    Terminate();
    process_ = std::move(other.process_);
    id_ = other.id_;
  }
  return *this;
}

Process::~Process() { Terminate(); }

// A timeout of 0 makes the wait a mere look: the handle is signalled once the process has ended,
// so a timeout means it still runs.
bool Process::Running() const {
  return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

// Nothing started counts as already ended, so a caller does not wait for it.
bool Process::WaitExit(Ms limit) const {
  return !process_ ||
         WaitForSingleObject(process_.get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

// TerminateProcess returns before the process is gone, so the wait follows; callers such as
// Notepad::Close then delete files it had open. An ended or unstarted process is left alone.
void Process::Terminate() {
  if (Running()) {
    TerminateProcess(process_.get(), 1);
    WaitExit();
  }
}

// A failed query gives a length of 0 and so an empty string.
std::string MainModulePath(HANDLE process) {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameExA(process, nullptr, path, MAX_PATH);
  return std::string(path, n);
}

// --------------------------------------------------------------- windows

std::string Title(HWND window) {
  // For a window of another process GetWindowTextA reads the stored caption and sends no message,
  // so a hung program cannot block it. The text of a control there needs ControlText. Captions
  // past 511 bytes are cut.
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
  // Maps the RECT as two points, its corners, from client to screen coordinates; a null target
  // window stands for the screen.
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

// Gives the first match in enumeration order, hidden windows included unless `match` rules them
// out, or nullptr.
HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& match) {
  for (HWND h : TopLevelWindows(pid))
    if (match(h)) return h;
  return nullptr;
}

// WindowFromPoint may return a child control; going up to the root makes the result comparable
// with a top-level handle such as the overlay's.
HWND RootAt(POINT p) { return GetAncestor(WindowFromPoint(p), GA_ROOT); }

bool IsTopmost(HWND window) {
  return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Empty for a window that is not layered and for one whose alpha value is not in force, as with a
// colour key alone.
std::optional<int> LayeredAlpha(HWND window) {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, &key, &alpha, &flags) || !(flags & LWA_ALPHA))
    return std::nullopt;
  return alpha;
}

// Asks the control itself by message, first for the length and then for the text. Each request
// gives up after 2 seconds or at once on a hung window, and a failure at either step yields an
// empty string.
std::string ControlText(HWND control) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return {};
  // The buffer size passed with WM_GETTEXT counts the terminator, the length returned before does
  // not.
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  // `copied` leaves out the terminator and stays 0 if the request failed, so this also trims a
  // text that became shorter between the two messages.
  text.resize(copied);
  return text;
}

// The system does not carry this message's RECT pointer across processes, so the trackbar must be
// given an address in its own process. The rectangle is then read back and mapped from its client
// area to the screen.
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

// ----------------------------------------------------------------- input

namespace {

// What is down at the moment, across all tests in this process: entered on a press and removed on
// a release, so that ReleaseAll knows what a failed test left held.
std::set<WORD> heldKeys;
std::set<Button> heldButtons;
POINT pointer{-1, -1};  // where the last move sent the pointer

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

// Wine maps 0..65535 onto 0..size-1; rounding up here lands on p exactly.
void SetAbsolute(MOUSEINPUT& mi, POINT p) {
  // The size is read on each call, so a move after a resolution change is scaled to the new
  // screen. The ends map exactly: 0 gives 0 and w - 1 gives 65535.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  mi.dx = (p.x * 65535 + (w - 1) / 2) / (w - 1);
  mi.dy = (p.y * 65535 + (h - 1) / 2) / (h - 1);
  mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
}

void SendButton(Button button, bool down) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // The button event carries the place too: a late replay of an earlier
  // pointer move cannot then take it elsewhere.
  if (pointer.x >= 0) SetAbsolute(in.mi, pointer);
  // The flags are added, not assigned, because SetAbsolute may already have put the move flags
  // there.
  if (button == Button::Left)
    in.mi.dwFlags |= down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  else
    in.mi.dwFlags |= down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
  Send(in);
}

void SendKey(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  Send(in);
}

}  // namespace

// Returns to its caller after the pointer was seen at `p` twice, before and after the shell's
// threads caught up, or after three attempts without that.
void MoveMouse(POINT p) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  SetAbsolute(in.mi, p);
  // Noted before anything is sent, so later button events carry this place even if the arrival is
  // never seen.
  pointer = p;
  const auto arrived = [&] {
    POINT now{};
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
  };
  // Wine turns the move into a warp of the X pointer, whose motion event the
  // shell's desktop thread reads back later and may replay as a move back to
  // an earlier place, where the pointer then stays. A message through that
  // thread lets it catch up; a pointer found elsewhere is sent again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The same event can be sent again as it is, since it names an absolute place.
    Send(in);
    for (HWND h : {GetDesktopWindow(), Taskbar()}) {
      DWORD_PTR unused = 0;
      // WM_NULL does nothing, but its answer shows that the thread has got round to its messages.
      // The timeout keeps a stuck shell from hanging the test.
      SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &unused);
    }
    if (WaitUntil(arrived, Ms(500))) {
      for (HWND h : {GetDesktopWindow(), Taskbar()}) {
        DWORD_PTR unused = 0;
        SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &unused);
      }
      // A replay may have moved the pointer after the first sighting, so it must still be in place
      // now that the threads have answered again.
      if (arrived()) return;
    }
  }
}

void Press(Button button) {
  // Entered before the event goes out, so ReleaseAll covers it from the first moment.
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
  SendKey(vk, true);
}

void KeyUp(WORD vk) {
  heldKeys.erase(vk);
  SendKey(vk, false);
}

// Keys go down in the order given and up in reverse, so a modifier given first encloses the rest:
// Alt down, W down, W up, Alt up.
void Chord(std::initializer_list<WORD> keys) {
  for (WORD k : keys) KeyDown(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) KeyUp(*k);
}

// Walks copies, because KeyUp and Release erase from the sets themselves. With nothing held it
// sends nothing, so it can be called at any time.
void ReleaseAll() {
  for (WORD k : std::set<WORD>(heldKeys)) KeyUp(k);
  for (Button b : std::set<Button>(heldButtons)) Release(b);
}

// Two thirds along the taskbar, clear of the icon at its right end: a bar from 0 with a width of
// 1200 gives x = 800. Without a taskbar the rectangle is empty and the screen's last pixel serves
// instead.
void ParkMouse() {
  const Rect bar = WindowRect(Taskbar());
  if (bar.width > 0)
    MoveMouse({bar.left + bar.width * 2 / 3, bar.top + bar.height / 2});
  else
    MoveMouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
}

// Registered without a window, the key posts WM_HOTKEY to the calling thread's queue, so Fired()
// and the destructor belong on this same thread. If the combination is taken already, held_ is
// false and nothing is released later.
HeldHotKey::HeldHotKey(int id, UINT modifiers, UINT vk)
    : id_(id), held_(RegisterHotKey(nullptr, id, modifiers, vk) != 0) {}

HeldHotKey::~HeldHotKey() {
  if (held_) UnregisterHotKey(nullptr, id_);
}

// Empties the queue of hotkey messages, so several presses count as one and the next call starts
// afresh. Messages with another id are removed as well, so two of these objects cannot be polled
// side by side.
bool HeldHotKey::Fired() {
  MSG msg;
  bool fired = false;
  while (PeekMessageA(&msg, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE))
    if (static_cast<int>(msg.wParam) == id_) fired = true;
  return fired;
}

// ----------------------------------------------------------------- screen

namespace {

struct ScreenDc {
  HDC dc = GetDC(nullptr);
  ~ScreenDc() { ReleaseDC(nullptr, dc); }
};
struct MemoryDc {
  HDC dc;
  explicit MemoryDc(HDC like) : dc(CreateCompatibleDC(like)) {}
  ~MemoryDc() { DeleteDC(dc); }
};
// Puts the former object back into the context, since a bitmap cannot be deleted while it is
// selected.
struct Selected {
  HDC dc;
  HGDIOBJ old;
  Selected(HDC d, HGDIOBJ o) : dc(d), old(SelectObject(d, o)) {}
  ~Selected() { SelectObject(dc, old); }
};
struct Dib {
  HBITMAP bitmap = nullptr;
  ~Dib() {
    if (bitmap) DeleteObject(bitmap);
  }
};

BITMAPINFOHEADER TopDown32(int w, int h) {
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof bi;
  bi.biWidth = w;
  // A negative height puts the top row first in memory, so rows run downwards as screen
  // coordinates do. At 32 bits a pixel, rows need no padding.
  bi.biHeight = -h;
  bi.biPlanes = 1;
  bi.biBitCount = 32;
  bi.biCompression = BI_RGB;
  return bi;
}

std::string ShotDirectory() { return WindowsPath(E2E_SHOT_DIR); }

}  // namespace

// Covers the virtual screen, so pixel (0, 0) is its top left corner, which is the screen's origin
// unless a monitor lies left of or above the primary one. If no bitmap can be made, the shot has a
// size but no pixels, and SaveBmp then refuses it.
Screenshot Screenshot::Take() {
  Screenshot shot;
  shot.width_ = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  shot.height_ = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  ScreenDc screen;
  MemoryDc memory(screen.dc);
  BITMAPINFO info{};
  info.bmiHeader = TopDown32(shot.width_, shot.height_);
  void* bits = nullptr;
  Dib dib;
  dib.bitmap = CreateDIBSection(screen.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib.bitmap == nullptr) return shot;
  {
    // The inner block ends the selection before `dib` is deleted at the end of the function.
    Selected select(memory.dc, dib.bitmap);
    BitBlt(memory.dc, 0, 0, shot.width_, shot.height_, screen.dc,
           GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), SRCCOPY);
  }
  // GDI may hold drawing back in a batch; the pixels are read straight from memory, so the copy
  // has to be finished first.
  GdiFlush();
  const auto* px = static_cast<const unsigned*>(bits);
  // `bits` belongs to the bitmap and dies with it, so the pixels are copied out.
  shot.pixels_.resize(static_cast<size_t>(shot.width_) * shot.height_);
  // Drops the unused top byte, so that comparing two pixels compares their colours alone.
  for (size_t i = 0; i < shot.pixels_.size(); ++i) shot.pixels_[i] = px[i] & 0xFFFFFF;
  return shot;
}

bool Screenshot::SaveBmp(const std::string& path) const {
  if (pixels_.empty()) return false;
  const BITMAPINFOHEADER bi = TopDown32(width_, height_);
  const DWORD data = static_cast<DWORD>(pixels_.size() * 4);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;  // "BM"
  // The pixels follow directly on the two headers, 14 and 40 bytes, so they start at byte 54.
  fh.bfOffBits = sizeof fh + sizeof bi;
  fh.bfSize = fh.bfOffBits + data;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(&bi), sizeof bi);
  out.write(reinterpret_cast<const char*>(pixels_.data()), data);
  // False also when the file could not be opened, since the stream is then in a failed state from
  // the start.
  return static_cast<bool>(out);
}

// The plain mean of the three channels, rounded down: 0x604020 gives (96 + 64 + 32) / 3 = 64.
int Brightness(unsigned rgb) {
  return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

// `from` is included and `to` is not; both are cut to the width of the shot, while `y` is used as
// given. A pixel exactly at the threshold does not count.
std::set<int> BrightColumns(const Screenshot& shot, int y, int from, int to, int threshold) {
  std::set<int> out;
  for (int x = std::max(from, 0); x < std::min(to, shot.Width()); ++x)
    if (Brightness(shot.At(x, y)) > threshold) out.insert(x);
  return out;
}

void ClearScreens() {
  const std::string dir = ShotDirectory();
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((dir + "\\*.bmp").c_str(), &found);
  // No directory yet or no screenshots in it: there is nothing to clear.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    DeleteFileA((dir + "\\" + found.cFileName).c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

std::string SaveScreen(const std::string& name) {
  std::string file;
  // Characters that could not stand in a file name, such as the slash in a parameterised test's
  // name, become underscores: "Suite/0-Name" is saved as "Suite_0-Name".
  for (char c : name) file += (isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  const std::string dir = ShotDirectory();
  // Fails harmlessly if the directory exists; any other failure shows when the file is written.
  CreateDirectoryA(dir.c_str(), nullptr);
  const std::string path = dir + "\\" + file + ".bmp";
  return Screenshot::Take().SaveBmp(path) ? path : std::string();
}

// ------------------------------------------------------------ the taskbar

HWND Taskbar() { return FindWindowA("Shell_TrayWnd", nullptr); }

// Aims at the rightmost icon, 12 pixels in from the bar's right end: x = 1268 on a bar from 0 to
// 1280. It finds the program's icon as long as no other one sits to its right.
POINT TrayIconPoint() {
  const Rect bar = WindowRect(Taskbar());
  return {bar.left + bar.width - 12, bar.top + bar.height / 2};
}

// The last 22 columns of the bar without its two top and bottom rows. Points outside the shot are
// skipped, so a bar partly off the screen gives fewer pixels.
std::vector<unsigned> TrayIconPixels() {
  const Rect bar = WindowRect(Taskbar());
  const Screenshot shot = Screenshot::Take();
  std::vector<unsigned> out;
  for (int y = bar.top + 2; y < bar.top + bar.height - 2; ++y)
    for (int x = bar.left + bar.width - 22; x < bar.left + bar.width; ++x)
      if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height()) out.push_back(shot.At(x, y));
  return out;
}

// The first call takes the picture and later calls return it, so that first call must come while
// the tray is empty; TrayIconShown compares against it from then on.
const std::vector<unsigned>& EmptyTrayPixels() {
  static const std::vector<unsigned> empty = TrayIconPixels();
  return empty;
}

bool TrayIconShown() { return TrayIconPixels() != EmptyTrayPixels(); }

// Empty when there is no taskbar or no tooltip covers the icon, which differs from an empty
// string: that is an icon whose tooltip has no text.
std::optional<std::string> TrayHint() {
  const HWND bar = Taskbar();
  if (bar == nullptr) return std::nullopt;
  POINT icon = TrayIconPoint();
  // Tool rectangles are in the client coordinates of the window that owns the tool, so the point
  // is converted to match.
  ScreenToClient(bar, &icon);
  // The shell gives every icon a tooltip of its own, owned by the taskbar,
  // whose one tool covers the icon; an icon that went away leaves a tool
  // with an empty rectangle.
  std::vector<HWND> tips;
  ForEachTopLevel([&](HWND h) {
    if (ClassOf(h) == TOOLTIPS_CLASSA && GetWindow(h, GW_OWNER) == bar) tips.push_back(h);
  });
  constexpr size_t kChars = 1024;
  for (HWND tip : tips) {
    // One remote block holds the structure and, right behind it, room for the text, so a single
    // buffer serves both messages.
    RemoteBuffer remote(ProcessOf(tip), sizeof(TTTOOLINFOW) + kChars * sizeof(wchar_t));
    if (!remote.Ok()) continue;
    TTTOOLINFOW ti{};
    // The first round asks for tool 0 without a text buffer. What comes back holds the rectangle
    // to test and the fields that identify the tool in the second round.
    ti.cbSize = sizeof ti;
    if (!remote.Write(0, &ti, sizeof ti) ||
        !SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote.At(0))) ||
        !remote.Read(0, &ti, sizeof ti))
      continue;
    if (!PtInRect(&ti.rect, icon)) continue;
    std::vector<wchar_t> text(kChars, L'\0');
    // The tooltip writes through this pointer in its own process, so it must be the remote address
    // and not that of `text`.
    ti.lpszText = reinterpret_cast<LPWSTR>(remote.At(sizeof ti));
    if (!remote.Write(0, &ti, sizeof ti) ||
        !remote.Write(sizeof ti, text.data(), text.size() * sizeof(wchar_t)))
      continue;
    SendMessageW(tip, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote.At(0)));
    // One character less than the buffer holds is read, so the last local one stays zero and
    // Narrow finds an end even for a text that fills the room.
    if (!remote.Read(sizeof ti, text.data(), (kChars - 1) * sizeof(wchar_t))) continue;
    return Narrow(text.data());
  }
  return std::nullopt;
}

// Finds the items by how they are drawn: each rectangle has the menu's full width and spans the
// rows from the first to the last dark one of an item. A menu not yet painted gives few or none,
// so callers poll.
std::vector<Rect> MenuItems(HWND menu) {
  std::vector<Rect> items;
  if (menu == nullptr) return items;
  const Rect r = WindowRect(menu);
  const Screenshot shot = Screenshot::Take();
  // Inside the frame, rows with dark (text) pixels; separators are light
  // lines. An underlined access key stands a row or two below its text.
  constexpr int kFrame = 3, kGap = 3, kDark = 96;
  // Starts above the gap limit, so the first dark row opens an item and items.back() below is not
  // reached on an empty list.
  int blank = kGap + 1;
  for (int y = r.top + kFrame; y < r.top + r.height - kFrame; ++y) {
    bool dark = false;
    for (int x = r.left + kFrame; x < r.left + r.width - kFrame && !dark; ++x)
      dark = x < shot.Width() && y < shot.Height() && Brightness(shot.At(x, y)) < kDark;
    if (!dark) {
      ++blank;
      continue;
    }
    // Up to three blank rows stay within an item. Dark rows 10 to 18, two blank ones and a dark
    // row 21 make one item with top 10 and height 21 - 10 + 1 = 12; four blank rows would have
    // begun another.
    if (blank > kGap)
      items.push_back({r.left, y, r.width, 1});
    else
      items.back().height = y - items.back().top + 1;
    blank = 0;
  }
  return items;
}

// "#32768" is the system's window class for popup menus. The search is not limited to one process,
// so another program's open menu is found too.
HWND VisibleMenu() {
  HWND menu = nullptr;
  ForEachTopLevel([&](HWND h) {
    if (menu == nullptr && IsWindowVisible(h) && ClassOf(h) == "#32768") menu = h;
  });
  return menu;
}

// ---------------------------------------------------------------- registry

std::optional<DWORD> RegValue::Dword() const {
  // Type and size must both fit, so a damaged value reads as empty and not as a wrong number.
  if (type != REG_DWORD || data.size() != 4) return std::nullopt;
  DWORD v = 0;
  memcpy(&v, data.data(), 4);
  return v;
}

std::optional<std::string> RegValue::String() const {
  if (type != REG_SZ) return std::nullopt;
  // The stored bytes may hold the terminator or lack it, so trailing zeros are stripped and both
  // forms compare equal.
  std::string s(data.begin(), data.end());
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

std::ostream& operator<<(std::ostream& out, const RegValue& v) {
  if (auto d = v.Dword()) return out << "REG_DWORD " << *d;
  if (auto s = v.String()) return out << "REG_SZ \"" << *s << "\"";
  return out << "type " << v.type << ", " << v.data.size() << " bytes";
}

namespace {

UniqueKey OpenKey(const char* key, REGSAM access) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, access, &h) != ERROR_SUCCESS) return nullptr;
  return UniqueKey(h);
}

// Opens the key if it exists and makes it otherwise; what is in it stays.
UniqueKey CreateKey(const char* key) {
  HKEY h = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return UniqueKey(h);
}

// Asks for type and size first, then for the data. If the value grew in between, the second call
// fails and the result is empty.
std::optional<RegValue> QueryValue(HKEY key, const char* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  RegValue v;
  v.type = type;
  v.data.resize(size);
  if (RegQueryValueExA(key, name, nullptr, &type, v.data.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The second call reports how much it really wrote, which can be less than was asked for.
  v.data.resize(size);
  return v;
}

void SetValue(HKEY key, const char* name, const RegValue& v) {
  RegSetValueExA(key, name, 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
}

// Results are ignored, since a key that is not there is the state wanted.
void DeleteSettingsKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
}

// Removes the one value and leaves the key, which other programs share.
void DeleteRunValue() {
  if (UniqueKey run = OpenKey(kRunKey, KEY_SET_VALUE)) RegDeleteValueA(run.get(), kRunValue);
}

}  // namespace

// A missing key and a missing value look the same here; KeyExists tells them apart.
std::optional<RegValue> ReadValue(const char* key, const char* name) {
  UniqueKey k = OpenKey(key, KEY_QUERY_VALUE);
  if (!k) return std::nullopt;
  return QueryValue(k.get(), name);
}

bool KeyExists(const char* key) { return OpenKey(key, KEY_QUERY_VALUE) != nullptr; }

void WriteDword(const char* key, const char* name, DWORD value) {
  RegValue v{REG_DWORD, std::vector<BYTE>(4)};
  memcpy(v.data.data(), &value, 4);
  WriteValue(key, name, v);
}

// Creates the key if need be. A failure passes silently, so a test that depends on the value sees
// it when reading back.
void WriteValue(const char* key, const char* name, const RegValue& value) {
  if (UniqueKey k = CreateKey(key)) SetValue(k.get(), name, value);
}

CleanRegistry::CleanRegistry() {
  if (UniqueKey k = OpenKey(kSettingsKey, KEY_READ)) {
    // Set even for a key without values, so that the destructor can tell an empty key from none
    // and bring back the right one.
    settings_.emplace();
    char name[256];
    for (DWORD i = 0;; ++i) {
      // The call overwrites the length with that of the name it found, so it is reset to the full
      // buffer every round.
      DWORD length = sizeof name;
      if (RegEnumValueA(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      if (auto v = QueryValue(k.get(), name)) settings_->push_back({name, *v});
    }
  }
  // Read before the deletions below, or there would be nothing left to put back.
  run_ = ReadValue(kRunKey, kRunValue);
  DeleteSettingsKey();
  DeleteRunValue();
  // The program writes its Run value only into an existing Run key, which
  // every Windows installation has.
  CreateKey(kRunKey);
}

// Clears what the test left before restoring, so values that did not exist earlier are gone again.
// The program should have ended by now, as it could still write to the registry; the shared
// fixture drops it first.
CleanRegistry::~CleanRegistry() {
  DeleteSettingsKey();
  DeleteRunValue();
  if (settings_) {
    UniqueKey k = CreateKey(kSettingsKey);
    for (const Saved& s : *settings_)
      if (k) SetValue(k.get(), s.name.c_str(), s.value);
  }
  if (run_) {
    if (UniqueKey k = CreateKey(kRunKey)) SetValue(k.get(), kRunValue, *run_);
  }
}

// ------------------------------------------------------------ the programs

Notepad::Notepad(const std::string& name, WORD show) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  // The temporary path ends in a backslash. The name also appears in the window title, by which
  // the window is found below.
  file_ = std::string(temp) + name + ".txt";
  // An existing file, so notepad opens it without asking.
  std::ofstream(file_).flush();
  process_ = Process::Start("notepad.exe " + Quoted(file_), show);
  // window_ stays null then, as it does when no window appears in time.
  if (!process_.Started()) return;
  WaitUntil([&] {
    // The title must contain the file's name, so a window still without its document is not taken.
    window_ = FindTopLevel(process_.Id(), [&](HWND h) {
      return ClassOf(h) == "Notepad" && IsWindowVisible(h) &&
             Title(h).find(name) != std::string::npos;
    });
    return window_ != nullptr;
  });
}

Notepad::~Notepad() { Close(); }

void Notepad::Close() {
  // The process goes first, so that it no longer holds the file when it is deleted.
  process_.Terminate();
  window_ = nullptr;
  if (!file_.empty()) DeleteFileA(file_.c_str());
}

void Notepad::Place(const Rect& r) {
  // A maximised or minimised window is restored first, so that the rectangle applies to its normal
  // state.
  if (IsZoomed(window_) || IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
  MoveWindow(window_, r.left, r.top, r.width, r.height, TRUE);
  WaitUntil([&] { return Bounds() == r; });
}

bool Notepad::BringToFront() {
  // Windows may refuse this request, so the foreground window is what counts, not the return
  // value.
  SetForegroundWindow(window_);
  if (WaitUntil([&] { return GetForegroundWindow() == window_; }, Ms(2000))) return true;
  // As a person would: a click on its title bar.
  const Rect r = WindowRect(window_);
  // The middle of the title bar: below the frame and half a caption down. For a window at left 210
  // with a width of 430, x is 425.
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

Tilemoory::Tilemoory() : process_(Process::Start(Quoted(WindowsPath(TILEMOORY_EXE)))) {}

Tilemoory::~Tilemoory() {
  // Keys and buttons still down would otherwise carry over into the next test's program.
  ReleaseAll();
  process_.Terminate();
  // The shell drops the icon of a vanished window on its own a little later;
  // the next program's icon must find the tray empty to sit where expected.
  WaitUntil([] { return !TrayIconShown(); });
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
    // The title alone is not enough, so the style decides: layered and without any part of a
    // caption. A hidden overlay is found too; OverlayShowing adds the test for visibility.
    const LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
    const LONG_PTR ex = GetWindowLongPtrA(h, GWL_EXSTYLE);
    return Title(h) == "Tile Moor" && (ex & WS_EX_LAYERED) && (style & WS_CAPTION) == 0;
  });
}

bool Tilemoory::OverlayShowing() const {
  const HWND overlay = Overlay();
  return overlay != nullptr && IsWindowVisible(overlay);
}

HWND Tilemoory::VisibleWindow(const std::string& caption) const {
  return FindTopLevel(Pid(), [&](HWND h) { return IsWindowVisible(h) && Title(h) == caption; });
}

// The client size tells apart windows that share a caption.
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
  // Alternates between 5 pixels left and 5 right of the icon's middle, 10 apart. The flag is
  // static, so it also alternates across program instances.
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
  // Passes the failure on with the item's name added, so the message says what the menu was for.
  if (auto opened = OpenMenu(); !opened) return opened << " (to choose " << ToString(item) << ")";
  // Clicked, as a person would: keys could be undone by a late pointer echo
  // outside the menu, which clears the menu's selection.
  std::vector<Rect> items;
  // The list is filled inside the condition, so after a timeout it still holds the last reading
  // for the message. Waiting for the full count keeps a half-painted menu from shifting the
  // positions.
  if (!WaitUntil([&] { return (items = MenuItems(VisibleMenu())).size() == kMenuItems; }))
    return ::testing::AssertionFailure() << "the tray menu shows " << items.size()
                                         << " items, not " << kMenuItems;
  // The enumerator serves as the index, so MenuItem must keep the order in which the menu draws
  // its items from the top.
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

// Brings the program to rest in a fixed order: held input first, as it would distort the keys sent
// next, then an open menu, which would swallow them, then dialogs, the grid and at last the
// pointer.
void Tilemoory::Settle() {
  ReleaseAll();
  if (VisibleMenu() != nullptr) {
    Chord({VK_ESCAPE});
    if (!WaitUntil([] { return VisibleMenu() == nullptr; }, Ms(2000))) {
      // Escape did not help, so a click at the top middle of the screen, away from the tray,
      // dismisses the menu.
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
  // Posted, not sent, so a dialog that answers slowly does not hold up the test; the wait below is
  // limited.
  for (HWND h : dialogs()) PostMessageA(h, WM_CLOSE, 0, 0);
  WaitUntil([&] { return dialogs().empty(); });
  if (OverlayShowing()) {
    // Alt+W hides a grid that is showing, hence the check before it; on a hidden one it would open
    // it. The tray click is the second way if the key did not get through.
    PressShowGrid();
    if (!WaitUntil([&] { return !OverlayShowing(); }, Ms(3000))) {
      ClickTrayIcon();
      WaitUntil([&] { return !OverlayShowing(); }, Ms(3000));
    }
  }
  ParkMouse();
}

}  // namespace e2e
