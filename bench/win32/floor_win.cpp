// The floor: the least a tray utility needs for the work Tilemoory does,
// written straight against Win32 with nothing in between. The benchmarks
// hold the program against it, run for run.
//
//   floor.exe                          a window class, a hidden window, a tray
//                                      icon, and a 250 ms timer whose tick makes
//                                      the window-manager queries of one
//                                      tracking tick
//   floor.exe drag HWND COLUMNS ROWS   the same, plus a plain window over the
//                                      work area: a left drag across it moves
//                                      HWND onto the cells spanned, one
//                                      MoveWindow per pointer move
//   floor.exe frame HWND COLUMNS ROWS  the same window, and each pointer move
//                                      does the work a placement step must,
//                                      in its order: HWND shown normal, a
//                                      layered, rounded, nearly transparent
//                                      frame reshaped (at a new size) and
//                                      moved onto the cells, HWND moved there,
//                                      pending messages handled; it also keeps
//                                      the grid's 24-bit picture at the
//                                      overlay's size, drawn at start, as the
//                                      program must (never shown)
//   floor.exe show COLUMNS ROWS        the same hidden window, and the grid
//                                      overlay's work done ahead: a layered
//                                      window over the virtual screen's width
//                                      and the work area's height, its 24-bit
//                                      grid picture drawn at start; Alt+W, a
//                                      registered hotkey, shows it (activated)
//                                      and hides it again
//   floor.exe show COLUMNS ROWS COLUMNS2 ROWS2
//                                      the same, and a click on the shown grid
//                                      draws a new picture of the second size
//                                      and repaints
//   floor.exe each COLUMNS ROWS        a grid on each monitor's work area: one
//                                      layered window per monitor with its own
//                                      picture of that many cells, drawn at
//                                      start; Alt+W shows them all (the
//                                      primary's activated) and hides them
//
// Plain C in all but name: no C++ library beyond headers, so its size is a
// bare program's too.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>

#include "grid_picture_win.h"
#include "testing/desktop_win.h"
#include "testing/grid_model.h"

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 250;
constexpr UINT WMAPP_NOTIFY = WM_APP + 1;

// The titles one tracking tick looks up, in its order.
constexpr const char* kLookedUp[] = {"Program Manager", "apptitle", "Tilemoor", "Start menu", ""};

// A title as one tick reads it; the tick compares no more than this.
struct Title {
  char text[256] = {};
  explicit Title(HWND window) {
    if (GetWindowTextLengthA(window) > 0) GetWindowTextA(window, text, sizeof text);
  }
  bool Empty() const { return text[0] == '\0'; }
  bool Is(const char* other) const { return std::strcmp(text, other) == 0; }
};

// The notification icon, removed again when the program ends normally.
class TrayIcon {
 public:
  explicit TrayIcon(HWND owner) {
    data_.cbSize = NOTIFYICONDATAA_V2_SIZE;
    data_.hWnd = owner;
    data_.uID = 1;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = WMAPP_NOTIFY;
    data_.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    added_ = Shell_NotifyIconA(NIM_ADD, &data_) != FALSE;
  }
  ~TrayIcon() {
    if (added_) Shell_NotifyIconA(NIM_DELETE, &data_);
  }
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Tells the shell only when the tip changed, as a tray icon's hint does.
  void SetTip(const Title& tip) {
    if (std::strncmp(tip.text, data_.szTip, sizeof data_.szTip - 1) == 0) return;
    lstrcpynA(data_.szTip, tip.text, sizeof data_.szTip);
    data_.uFlags = NIF_TIP;
    if (added_) Shell_NotifyIconA(NIM_MODIFY, &data_);
  }

 private:
  NOTIFYICONDATAA data_{};
  bool added_ = false;
};

TrayIcon* tray = nullptr;
HWND target = nullptr;  // the tracked window

// The drag window's.
HWND moved = nullptr;
const gridmodel::Grid<>* grid = nullptr;
int startCol = 0, startRow = 0;
HWND frame = nullptr;  // the preview frame, in "frame" mode

// The frame as the program makes it: a borderless tool window owned by the
// hidden window, layered at alpha 1, its corners rounded with a 16-pixel
// ellipse, filled with its colour.
constexpr COLORREF kFrameColour = 0x2E2E2E;
constexpr BYTE kFrameAlpha = 1;
constexpr int kFrameEllipse = 16;

// The grid window's, in "show" mode: the picture, drawn once at start, in the
// program's default colours and alpha, and the memory DC it is selected into.
HWND gridWindow = nullptr;
HDC pictureDc = nullptr;
HBITMAP picture = nullptr;
int pictureWidth = 0, pictureHeight = 0;
constexpr int kGridHotkey = 1;
constexpr COLORREF kGridLine = 0xFFFFFF, kGridBack = 0x000000;
constexpr BYTE kGridAlpha = 255 - 200;

// One tracking tick's queries, with the same outcome: the last qualifying
// foreground window becomes the target and its title the tray tip.
void Tick(HWND self) {
  bool blocked = false;
  for (const char* title : kLookedUp)
    if (FindWindowA(nullptr, title) == GetForegroundWindow()) blocked = true;
  HWND candidate = GetForegroundWindow();
  if (Title(candidate).Empty()) candidate = target;
  const Title title(candidate);
  if (title.Empty() || Title(target).Is("Tilemoor") || candidate == self) blocked = true;
  DWORD pid = 0;
  if (candidate != nullptr && GetWindowThreadProcessId(candidate, &pid) != 0 &&
      pid == GetCurrentProcessId())
    blocked = true;
  if (!blocked && candidate != nullptr) {
    BOOL saver = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &saver, 0);
    target = candidate;
  }
  tray->SetTip(Title(target));
  MSG msg;
  for (int pass = 0; pass < 2; ++pass) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// In "each" mode: a window and its picture per monitor, the primary's first.
struct EachGrid {
  HWND window = nullptr;
  HDC dc = nullptr;
  HBITMAP picture = nullptr;
};
constexpr int kMaxMonitors = 16;
EachGrid eachGrids[kMaxMonitors];
int eachCount = 0;

void ToggleEach() {
  if (IsWindowVisible(eachGrids[0].window)) {
    for (int i = 0; i < eachCount; ++i) ShowWindow(eachGrids[i].window, SW_HIDE);
    return;
  }
  for (int i = eachCount - 1; i >= 0; --i) ShowWindow(eachGrids[i].window, SW_SHOW);
  if (GetForegroundWindow() != eachGrids[0].window) SetForegroundWindow(eachGrids[0].window);
  for (int i = 0; i < eachCount; ++i) UpdateWindow(eachGrids[i].window);
}

LRESULT CALLBACK HiddenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTickTimer) {
    Tick(window);
    return 0;
  }
  if (message == WM_HOTKEY && wParam == kGridHotkey && eachCount > 0) {
    ToggleEach();
    return 0;
  }
  if (message == WM_HOTKEY && wParam == kGridHotkey && gridWindow != nullptr) {
    if (IsWindowVisible(gridWindow)) {
      ShowWindow(gridWindow, SW_HIDE);
    } else {
      ShowWindow(gridWindow, SW_SHOW);
      if (GetForegroundWindow() != gridWindow) SetForegroundWindow(gridWindow);
      UpdateWindow(gridWindow);
    }
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// One placement step with the frame: the same calls the program makes, in its
// order, another process's window shown and moved without waiting for it.
void PlaceWithFrame(const gridmodel::Rect& box) {
  ShowWindowAsync(moved, SW_SHOWNORMAL);
  RECT now{};
  GetWindowRect(frame, &now);
  const bool resized = now.right - now.left != box.width || now.bottom - now.top != box.height;
  if (resized) {
    const HRGN region = CreateRoundRectRgn(0, 0, box.width, box.height, kFrameEllipse, kFrameEllipse);
    if (!SetWindowRgn(frame, region, TRUE)) DeleteObject(region);
  }
  if (resized || now.left != box.left || now.top != box.top)
    SetWindowPos(frame, nullptr, box.left, box.top, box.width, box.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(moved, nullptr, box.left, box.top, box.width, box.height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  PumpMessages();
}

// The drag window covers the overlay's rectangle: (x, y) in its client area
// is that far from the overlay's corner on the screen.
int ColumnAt(int x) { return grid->ColumnAt(grid->Overlay().left + x); }
int RowAt(int y) { return grid->RowAt(grid->Overlay().top + y); }

void Place(int x, int y) {
  const gridmodel::Rect box = grid->Selection(startCol, startRow, ColumnAt(x), RowAt(y));
  if (frame != nullptr)
    PlaceWithFrame(box);
  else
    MoveWindow(moved, box.left, box.top, box.width, box.height, TRUE);
}

LRESULT CALLBACK DragProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
      SetCapture(window);
      startCol = ColumnAt(x);
      startRow = RowAt(y);
      if (frame != nullptr) ShowWindow(frame, SW_SHOWNOACTIVATE);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window) Place(x, y);
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      if (frame != nullptr) ShowWindow(frame, SW_HIDE);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool DrawPicture(int width, int height, int columns, int rows);
int nextColumns = 0, nextRows = 0;  // the picture a click draws

// WM_PAINT from a picture kept selected into `picture`, in bands: GDI
// converts a blit's whole source to the window's 32 bits first, and a
// desktop-sized buffer made for it costs more than the conversion.
void PaintFrom(HWND window, HDC picture) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  constexpr int kBand = 64;
  const RECT& dirty = ps.rcPaint;
  for (LONG y = dirty.top; y < dirty.bottom; y += kBand)
    BitBlt(dc, dirty.left, y, dirty.right - dirty.left, std::min<LONG>(kBand, dirty.bottom - y),
           picture, dirty.left, y, SRCCOPY);
  EndPaint(window, &ps);
}

LRESULT CALLBACK GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_LBUTTONUP && nextColumns > 0) {
    DrawPicture(pictureWidth, pictureHeight, nextColumns, nextRows);
    nextColumns = 0;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    return 0;
  }
  if (message == WM_PAINT) {
    PaintFrom(window, pictureDc);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK EachProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PaintFrom(window, reinterpret_cast<HDC>(GetWindowLongPtrA(window, GWLP_USERDATA)));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  RECT* areas = reinterpret_cast<RECT*>(list);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (eachCount == kMaxMonitors || !GetMonitorInfoA(monitor, &info)) return TRUE;
  // The primary first, as the program lists them.
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    for (int i = eachCount; i > 0; --i) areas[i] = areas[i - 1];
    areas[0] = info.rcWork;
  } else {
    areas[eachCount] = info.rcWork;
  }
  ++eachCount;
  return TRUE;
}

// One window per monitor over its work area, each with its picture drawn in
// advance and kept selected into a memory DC for the program's life.
bool MakeEachGrids(HINSTANCE instance, HWND owner, int columns, int rows) {
  RECT areas[kMaxMonitors] = {};
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(areas));
  WNDCLASSA wc{};
  wc.lpfnWndProc = EachProc;
  wc.hInstance = instance;
  wc.lpszClassName = "FloorGrid";
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  RegisterClassA(&wc);
  for (int i = 0; i < eachCount; ++i) {
    const RECT& r = areas[i];
    const int width = r.right - r.left, height = r.bottom - r.top;
    EachGrid& g = eachGrids[i];
    g.dc = CreateCompatibleDC(nullptr);
    g.picture = bench::MakePicture(g.dc, width, height);
    if (g.dc == nullptr || g.picture == nullptr) return false;
    SelectObject(g.dc, g.picture);
    bench::DrawGrid(g.dc, width, height, columns, rows, kGridLine, kGridBack);
    g.window = CreateWindowExA(WS_EX_LAYERED, "FloorGrid", "FloorGrid", WS_POPUP, r.left, r.top,
                               width, height, owner, nullptr, instance, nullptr);
    if (g.window == nullptr) return false;
    SetWindowLongPtrA(g.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(g.dc));
    SetLayeredWindowAttributes(g.window, 0, kGridAlpha, LWA_ALPHA);
  }
  return eachCount > 0;
}

// The picture the overlay shows, drawn in advance, left selected into a
// memory DC for the program's life.
bool DrawPicture(int width, int height, int columns, int rows) {
  // The picture before goes first, as a rebuild lets it go.
  if (pictureDc != nullptr) {
    DeleteDC(pictureDc);
    DeleteObject(picture);
  }
  pictureDc = CreateCompatibleDC(nullptr);
  picture = bench::MakePicture(pictureDc, width, height);
  if (pictureDc == nullptr || picture == nullptr) return false;
  SelectObject(pictureDc, picture);
  bench::DrawGrid(pictureDc, width, height, columns, rows, kGridLine, kGridBack);
  pictureWidth = width;
  pictureHeight = height;
  return true;
}

HWND MakeWindow(HINSTANCE instance, const char* className, WNDPROC proc, DWORD exStyle, DWORD style,
                RECT r, HBRUSH background = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
                HWND owner = nullptr) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.lpszClassName = className;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = background;
  RegisterClassA(&wc);
  return CreateWindowExA(exStyle, className, className, style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, owner, nullptr, instance, nullptr);
}

HWND MakeFrame(HINSTANCE instance, HWND owner) {
  const HWND window = MakeWindow(instance, "FloorFrame", DefWindowProcA,
                                 WS_EX_TOOLWINDOW | WS_EX_LAYERED, WS_POPUP | WS_CLIPCHILDREN,
                                 RECT{481, 183, 801, 423}, CreateSolidBrush(kFrameColour), owner);
  if (window == nullptr) return nullptr;
  SetLayeredWindowAttributes(window, 0, kFrameAlpha, LWA_ALPHA);
  const HRGN region = CreateRoundRectRgn(0, 0, 320, 240, kFrameEllipse, kFrameEllipse);
  if (!SetWindowRgn(window, region, FALSE)) DeleteObject(region);
  return window;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const HWND hidden = MakeWindow(instance, "FloorHidden", HiddenProc, 0, WS_POPUP, RECT{});
  if (hidden == nullptr) return 1;
  TrayIcon icon(hidden);
  tray = &icon;
  SetTimer(hidden, kTickTimer, kTickMs, nullptr);

  const gridmodel::Grid<> cells(__argc == 5 ? std::atoi(__argv[3]) : 1,
                                __argc == 5 ? std::atoi(__argv[4]) : 1,
                                gridmodel::OverlayRect(wintest::ReadDesktop()));
  const bool withFrame = __argc == 5 && std::strcmp(__argv[1], "frame") == 0;
  if (withFrame) {
    frame = MakeFrame(instance, hidden);
    if (frame == nullptr) return 1;
    if (!DrawPicture(cells.Overlay().width, cells.Overlay().height, cells.Columns(), cells.Rows()))
      return 1;
  }
  if ((__argc == 4 || __argc == 6) && std::strcmp(__argv[1], "show") == 0) {
    if (__argc == 6) {
      nextColumns = std::atoi(__argv[4]);
      nextRows = std::atoi(__argv[5]);
    }
    const int left = cells.Overlay().left;
    if (!DrawPicture(cells.Overlay().width, cells.Overlay().height, std::atoi(__argv[2]), std::atoi(__argv[3])))
      return 1;
    gridWindow = MakeWindow(instance, "FloorGrid", GridProc, WS_EX_LAYERED, WS_POPUP,
                            RECT{left, 0, left + pictureWidth, pictureHeight}, nullptr, hidden);
    if (gridWindow == nullptr) return 1;
    SetLayeredWindowAttributes(gridWindow, 0, kGridAlpha, LWA_ALPHA);
    if (!RegisterHotKey(hidden, kGridHotkey, MOD_ALT, 'W')) return 1;
  }
  if (__argc == 4 && std::strcmp(__argv[1], "each") == 0) {
    if (!MakeEachGrids(instance, hidden, std::atoi(__argv[2]), std::atoi(__argv[3]))) return 1;
    if (!RegisterHotKey(hidden, kGridHotkey, MOD_ALT, 'W')) return 1;
  }
  if (__argc == 5 && (withFrame || std::strcmp(__argv[1], "drag") == 0)) {
    moved = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(__argv[2], nullptr, 10)));
    grid = &cells;
    const gridmodel::Rect o = grid->Overlay();
    const RECT r{o.left, o.top, o.left + o.width, o.top + o.height};
    const HWND drag =
        MakeWindow(instance, "FloorDrag", DragProc, WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, r);
    if (drag == nullptr) return 1;
    SetForegroundWindow(drag);
  }

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
