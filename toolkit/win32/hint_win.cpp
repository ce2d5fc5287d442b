#include "toolkit/win32/hint_win.h"

#include <algorithm>
#include <string>

#include "toolkit/win32/controls_win.h"

namespace tmy::win32 {

namespace {

constexpr UINT_PTR kPauseTimer = 1;
constexpr UINT_PTR kStayTimer = 2;
// Room around the text inside the one-pixel border.
constexpr int kPadX = 4;
constexpr int kPadY = 2;

// The hint of the control `window` is, or null when it is none of the
// program's controls or has no hint.
const std::string* HintOf(HWND window) {
  const auto* control = dynamic_cast<const ControlWindow*>(Window::FromHandle(window));
  if (control == nullptr || control->Hint().empty()) return nullptr;
  return &control->Hint();
}

}  // namespace

void HintWindow::See(const MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE: break;
    case WM_MOUSELEAVE:
      if (msg.hwnd == target_) Cancel();
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Cancel(); return;
    default: return;
  }
  const WPARAM buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
  if ((msg.wParam & buttons) != 0 || HintOf(msg.hwnd) == nullptr) {
    Cancel();
    return;
  }
  // A shown hint stays while the pointer is on its control. A move to the
  // same point, which the system makes when a window changes under a still
  // pointer, does not restart the pause.
  if (msg.hwnd == target_ && (shown_ || (msg.pt.x == at_.x && msg.pt.y == at_.y))) return;
  Wait(msg.hwnd, msg.pt);
}

void HintWindow::Wait(HWND control, POINT at) {
  Cancel();
  if (Hwnd() == nullptr &&
      !Create(kHintClass, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WS_POPUP, "",
              nullptr, nullptr))
    return;
  target_ = control;
  at_ = at;
  SetTimer(Hwnd(), kPauseTimer, kPauseMs, nullptr);
  TRACKMOUSEEVENT leave{};
  leave.cbSize = sizeof leave;
  leave.dwFlags = TME_LEAVE;
  leave.hwndTrack = control;
  TrackMouseEvent(&leave);
}

void HintWindow::Cancel() {
  // Nothing waits and nothing shows: no timer runs either (most moves).
  if (target_ == nullptr && !shown_) return;
  target_ = nullptr;
  if (Hwnd() == nullptr) return;
  KillTimer(Hwnd(), kPauseTimer);
  KillTimer(Hwnd(), kStayTimer);
  if (shown_) ShowWindow(Hwnd(), SW_HIDE);
  shown_ = false;
}

void HintWindow::Changed(HWND control) {
  if (shown_ && control == target_) Show();
}

HFONT HintWindow::Font() {
  if (!font_) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      font_.Reset(CreateFontIndirectA(&metrics.lfStatusFont));
  }
  return font_ ? font_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Below the pointer's arrow, inside the work area of the pointer's monitor;
// above the pointer where there is no room below.
void HintWindow::Show() {
  const std::string* hint = IsWindow(target_) ? HintOf(target_) : nullptr;
  if (hint == nullptr) {
    Cancel();
    return;
  }
  SetWindowTextA(Hwnd(), hint->c_str());
  RECT text{};
  {
    const WindowDC dc(Hwnd());
    const SelectScope font(dc.Get(), Font());
    DrawTextA(dc.Get(), hint->c_str(), -1, &text, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  }
  const int width = text.right + 2 * (kPadX + 1), height = text.bottom + 2 * (kPadY + 1);
  POINT pointer{};
  GetCursorPos(&pointer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int below = pointer.y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
  const int y = below + height <= work.bottom ? below : pointer.y - height - 2;
  const int x = std::max<int>(work.left, std::min<int>(pointer.x, work.right - width));
  // Owned by the control's form, so it stands above that form, topmost or not.
  SetWindowLongPtrA(Hwnd(), GWLP_HWNDPARENT,
                    reinterpret_cast<LONG_PTR>(GetAncestor(target_, GA_ROOT)));
  SetWindowPos(Hwnd(), HWND_TOPMOST, x, std::max<int>(work.top, y), width, height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(Hwnd(), nullptr, TRUE);
  shown_ = true;
  SetTimer(Hwnd(), kStayTimer, kStayMs, nullptr);
}

void HintWindow::Paint() {
  const PaintDC dc(Hwnd());
  RECT box{};
  GetClientRect(Hwnd(), &box);
  FillRect(dc.Get(), &box, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc.Get(), &box, GetSysColorBrush(COLOR_WINDOWFRAME));
  const SelectScope font(dc.Get(), Font());
  SetBkMode(dc.Get(), TRANSPARENT);
  SetTextColor(dc.Get(), GetSysColor(COLOR_INFOTEXT));
  char text[1024] = {};
  const int length = GetWindowTextA(Hwnd(), text, sizeof text);
  InflateRect(&box, -(kPadX + 1), -(kPadY + 1));
  DrawTextA(dc.Get(), text, length, &box, DT_NOPREFIX | DT_EXPANDTABS);
}

LRESULT HintWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      KillTimer(Hwnd(), wParam);
      if (wParam == kPauseTimer) Show();
      if (wParam == kStayTimer) Cancel();
      return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    default: break;
  }
  return DefaultHandling(msg, wParam, lParam);
}

}  // namespace tmy::win32
