#include "toolkit/win32/form_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "toolkit/win32/controls_win.h"
#include "toolkit/win32/hint_win.h"
#include "toolkit/win32/widgetset_win.h"
#include "toolkit/window_order.h"

namespace tmy::win32 {

namespace {

// Puts the windows `owner` owns and shows (a box of the system's, the
// keyboard selection's highlight) back above it, in the topmost band. The
// system keeps owned windows above their owner; Wine does so only at times.
BOOL CALLBACK PutInFrontIfOwnedBy(HWND window, LPARAM owner) {
  if (GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) && IsWindowVisible(window))
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void PutOwnedInFront(HWND owner) {
  EnumThreadWindows(GetCurrentThreadId(), &PutInFrontIfOwnedBy, reinterpret_cast<LPARAM>(owner));
}

// Wine caches up to this many window device contexts before it takes an idle
// one of another window.
constexpr int kCachedDCs = 64;

// Wine gives a window a new surface at every showing, and the old one lives
// on in every idle cached device context that drew on it (the form's, its
// children's, the caret's) until that context is taken again. Taken all at
// once, they let go of it now: a hidden form holds no surface, and one shown
// again never has its old surface beside the new. They are taken for a
// scratch window that goes at once, which leaves them free of any window:
// left on the hidden form, all of them are made over at its next showing
// (a fifth of the show's time on one monitor); left on another window
// that stays, at the next first painting of each window.
void LetGoOfSurface() {
  const UniqueWindow scratch(
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
  if (!scratch) return;
  std::deque<WindowDC> taken;
  for (int i = 0; i < kCachedDCs; ++i) taken.emplace_back(scratch.Get());
}

}  // namespace

HWND FormWindow::EnsureWindow() {
  if (Hwnd() != nullptr) return Hwnd();
  // Borderless forms (the overlay, the preview frame, the splash) never get a
  // taskbar button; a dialog's button is settled each time it is shown.
  const bool dialog = form_.Border() == tk::BorderStyle::Dialog;
  const DWORD style = WS_POPUP | WS_CLIPCHILDREN | (dialog ? WS_CAPTION | WS_SYSMENU : 0);
  const DWORD exStyle = dialog ? 0 : WS_EX_TOOLWINDOW;
  Create(kFormClass, exStyle, style, form_.Caption().c_str(),
         dialog ? nullptr : Widgets().OwnerWindow(), nullptr);
  if (Hwnd() != nullptr && !made_) {
    const bool waited = NotMadeYet();
    made_ = true;
    if (waited) TakeWaitingState();
  }
  return Hwnd();
}

void FormWindow::TakeWaitingState() {
  SetBounds(form_.Left(), form_.Top(), form_.Width(), form_.Height());
  if (form_.AlphaBlend()) SetAlpha(true, static_cast<std::uint8_t>(form_.AlphaBlendValue()));
  if (!form_.Enabled()) EnableWindow(Hwnd(), FALSE);
  for (DeferredControl* control : std::exchange(waiting_, {})) control->Make();
}

void FormWindow::Forget(DeferredControl& control) {
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &control), waiting_.end());
}

WindowHandle FormWindow::Handle() { return reinterpret_cast<WindowHandle>(EnsureWindow()); }

void FormWindow::SetBounds(int left, int top, int width, int height) {
  if (NotMadeYet()) return;
  HWND hwnd = EnsureWindow();
  RECT outer{0, 0, std::max(width, 0), std::max(height, 0)};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
  OffsetRect(&outer, left - outer.left, top - outer.top);
  // Moving a layered window costs Wine a new surface even when nothing
  // changes.
  RECT now{};
  if (GetWindowRect(hwnd, &now) && EqualRect(&now, &outer)) return;
  SetWindowPos(hwnd, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A modal form stands in front of the program's other forms (the overlay
// is topmost) until it is hidden. Whether it shows modally, the application
// says: it keeps the form modal until the form has hidden.
void FormWindow::SetVisible(bool visible) {
  if (!visible && NotMadeYet()) return;
  HWND hwnd = EnsureWindow();
  if (!visible) {
    KeepOrder(OrderChange::Hidden);
    const bool shown = IsWindowVisible(hwnd) != FALSE;
    Widgets().Hint().Cancel();
    // Hidden under a modal form, the window keeps its place below it: a hide
    // puts a window at the top of its band, and though the modal form is put
    // back over it at once, Wine leaves the X server's order as the hide made
    // it, and shown again the window comes up over the modal form.
    const tk::Form* modal = tk::WindowOrder::Of(form_.App()).FrontModal();
    if (modal != nullptr && modal != &form_)
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
      ShowWindow(hwnd, SW_HIDE);
    if (shown) LetGoOfSurface();
    return;
  }
  ApplyTaskbarStyle();
  if (form_.centred) Centre();
  KeepOrder(OrderChange::Shown);

  // Showing activates, unless the form opts out or the order gives the
  // activation to another form; the activation handler may do anything.
  const bool activate = form_.activateOnShow && MayActivate();
  const std::weak_ptr<char> alive = Token();
  ShowWindow(hwnd, ShowCommand(activate));
  if (alive.expired()) return;
  if (activate && GetForegroundWindow() != hwnd) SetForegroundWindow(hwnd);
  if (alive.expired()) return;
  // Painted at once, children included: the splash must stand whole while
  // the thread sleeps.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void FormWindow::SetEnabled(bool enabled) {
  if (!NotMadeYet()) EnableWindow(EnsureWindow(), enabled ? TRUE : FALSE);
}

// The window order (toolkit/window_order.h) applied to this form's window:
// the one place the backend moves a form's window in the order.
//  - Shown: a form of the topmost band enters it (the overlay, whatever
//    stood there before; a modal form, above the overlay it may cover).
//  - Hidden: a form that was topmost only while it showed modally leaves it.
//  - Moved (the order changed, by the system, the tracker or another
//    program): the form showing modally goes back in front of it, else the
//    windows it owns do (a box of the system's, the keyboard selection's
//    highlight): the system keeps owned windows above their owner, Wine only
//    at times.
void FormWindow::KeepOrder(OrderChange change) {
  HWND hwnd = Hwnd();
  switch (change) {
    case OrderChange::Shown: {
      const tk::WindowOrder order = tk::WindowOrder::Of(form_.App());
      // Shown again under a modal form, a form of the topmost band keeps its
      // place there below it: put in front of the band for a moment, Wine
      // would leave it in front in the X server's order and then take it as
      // standing over the modal form.
      const tk::Form* modal = order.FrontModal();
      const bool keepsPlace = modal != nullptr && modal != &form_ &&
                              (GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      if (order.Topmost(form_) && !keepsPlace)
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return;
    }
    case OrderChange::Hidden:
      if (form_.Modal() && !form_.stayOnTop)
        SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return;
    case OrderChange::Moved: {
      tk::Form* modal = tk::WindowOrder::Of(form_.App()).FrontModal();
      HWND modalWindow =
          modal != nullptr && modal != &form_ ? reinterpret_cast<HWND>(modal->Handle()) : nullptr;
      if (modalWindow != nullptr && IsWindowVisible(modalWindow))
        SetWindowPos(modalWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      else
        PutOwnedInFront(hwnd);
      return;
    }
  }
}

bool FormWindow::MayActivate() const {
  return tk::WindowOrder::Of(form_.App()).MayActivate(form_) && IsWindowEnabled(Hwnd());
}

// A hidden form keeps the window state it was given and takes it when shown.
int FormWindow::ShowCommand(bool activate) const {
  switch (form_.State()) {
    case tk::WindowState::Minimized: return activate ? SW_SHOWMINIMIZED : SW_SHOWMINNOACTIVE;
    case tk::WindowState::Maximized: return SW_SHOWMAXIMIZED;
    case tk::WindowState::Normal: break;
  }
  if (IsIconic(Hwnd()) || IsZoomed(Hwnd())) return activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
  return activate ? SW_SHOW : SW_SHOWNOACTIVATE;
}

void FormWindow::SetCaption(const std::string& caption) {
  if (!NotMadeYet()) SetWindowTextA(EnsureWindow(), caption.c_str());
}

void FormWindow::SetAlpha(bool enabled, std::uint8_t value) {
  if (NotMadeYet()) return;
  HWND hwnd = EnsureWindow();
  const LONG_PTR exStyle = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
  if (enabled) {
    if ((exStyle & WS_EX_LAYERED) == 0)
      SetWindowLongPtrA(hwnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, 0, value, LWA_ALPHA);
  } else if ((exStyle & WS_EX_LAYERED) != 0) {
    SetWindowLongPtrA(hwnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

void FormWindow::SetWindowState(tk::WindowState state) {
  if (NotMadeYet()) return;  // taken when shown
  HWND hwnd = EnsureWindow();
  if (!IsWindowVisible(hwnd)) return;  // taken when shown
  switch (state) {
    case tk::WindowState::Normal: ShowWindow(hwnd, SW_RESTORE); break;
    case tk::WindowState::Minimized: ShowWindow(hwnd, SW_MINIMIZE); break;
    case tk::WindowState::Maximized: ShowWindow(hwnd, SW_MAXIMIZE); break;
  }
}

void FormWindow::SetShowInTaskbar(bool show) {
  showInTaskbar_ = show;
  if (!NotMadeYet()) ApplyTaskbarStyle();
}

// A dialog has a taskbar button unless told otherwise; the application's
// main form (the tray form) never has one. A form without a button is owned
// by the hidden window, or by its owner form, and is a tool window, which
// some shells need besides. The taskbar takes a change the next time the
// window is shown.
void FormWindow::ApplyTaskbarStyle() {
  HWND hwnd = EnsureWindow();
  const tk::Application* app = Widgets().App();
  const bool button = form_.Border() == tk::BorderStyle::Dialog && showInTaskbar_ &&
                      (app == nullptr || app->MainForm() != &form_);
  HWND owner = button                       ? nullptr
               : form_.ownerForm != nullptr ? reinterpret_cast<HWND>(form_.ownerForm->Handle())
                                            : Widgets().OwnerWindow();
  if (GetWindow(hwnd, GW_OWNER) != owner)
    SetWindowLongPtrA(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  const LONG_PTR exStyle = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
  const LONG_PTR wanted =
      button ? (exStyle & ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW
             : (exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW;
  if (wanted == exStyle) return;
  SetWindowLongPtrA(hwnd, GWL_EXSTYLE, wanted);
  // A tool window's caption is smaller: keep the client size.
  SetBounds(form_.Left(), form_.Top(), form_.Width(), form_.Height());
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// On the primary monitor's work area, as the splash and the dialogs want.
void FormWindow::Centre() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT outer{};
  GetWindowRect(Hwnd(), &outer);
  const int x = work.left + ((work.right - work.left) - (outer.right - outer.left)) / 2;
  const int y = work.top + ((work.bottom - work.top) - (outer.bottom - outer.top)) / 2;
  SetWindowPos(Hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::BringToFront() {
  if (!NotMadeYet()) SetForegroundWindow(EnsureWindow());
}

std::unique_ptr<tk::ControlPeer> FormWindow::CreateControl(tk::Control& control) {
  if (!form_.TakesInput() && DrawnControl::Drawable(control.Kind()))
    return std::make_unique<DrawnControl>(*this, control, Widgets().MainIcon());
  if (NotMadeYet()) return std::make_unique<DeferredControl>(Widgets(), *this, control);
  EnsureWindow();
  return MakeControl(Widgets(), *this, control);
}

HWND FormWindow::ContainerFor(const tk::Control* parent) {
  if (parent != nullptr) {
    auto it = controls_.find(parent);
    if (it != controls_.end() && it->second->Hwnd() != nullptr) return it->second->Hwnd();
  }
  return EnsureWindow();
}

LRESULT FormWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Every message passes the form's hook first (the tray form takes its
  // hotkeys there), then has its ordinary handling.
  if (form_.OnMessage &&
      !RunHandler([this, msg, wParam, lParam] { form_.DoMessage(msg, wParam, lParam); }))
    return 0;

  LRESULT result = 0;
  if (RouteToControl(msg, wParam, lParam, result)) return result;

  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) break;
      return Activated(wParam, lParam);
    // While another form shows modally, or a box of the system's stands
    // over this one (which disables it), this one may enter the topmost band
    // (the overlay's tracker puts the shown overlay there on its tick) but
    // neither takes the activation nor stays above the modal form.
    case WM_WINDOWPOSCHANGING:
      if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
          (pos->flags & SWP_NOZORDER) == 0 && !MayActivate())
        pos->flags |= SWP_NOACTIVATE;
      break;
    case WM_WINDOWPOSCHANGED:
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER) == 0)
        KeepOrder(OrderChange::Moved);
      break;
    case WM_CLOSE:
      // Closing only hides (the main form's close ends the program): the
      // form's window lives until the program ends.
      RunHandler([this] { form_.DoCloseBox(); });
      return 0;
    case WM_ENDSESSION:
      if (wParam == FALSE) break;
      // The system would end the process once this returns; the forms go
      // first, so the icon leaves the notification area.
      RunHandler([this] { form_.DoEndSession(); });
      ExitProcess(0);
    case WM_SIZE:
      if (wParam <= SIZE_MAXIMIZED) {
        const tk::WindowState state = wParam == SIZE_MINIMIZED   ? tk::WindowState::Minimized
                                      : wParam == SIZE_MAXIMIZED ? tk::WindowState::Maximized
                                                                 : tk::WindowState::Normal;
        // A state the portable form already has was set from code.
        if (state != form_.State() && !RunHandler([this, state] { form_.DoWindowStateChange(state); }))
          return 0;
      }
      break;
    // The pointer passes through to the window of the owner form under it
    // (the grid under the keyboard selection's highlight). Neither
    // WS_EX_TRANSPARENT (which Wine does not draw in a virtual desktop) nor
    // an HTTRANSPARENT hit test (which Wine follows only to the window just
    // below, and drops the press when another window stands between) gets
    // it there every time, so the form hands its pointer messages on itself.
    case WM_MOUSEACTIVATE:
      if (form_.clickThrough) return MA_NOACTIVATE;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (form_.clickThrough && PassToOwner(msg, wParam, lParam)) return 0;
      break;
    // The desktop changed: the monitors or the resolution, or the work area
    // (the taskbar moved or resized). Other settings are no change of it.
    case WM_DISPLAYCHANGE: RunHandler([this] { form_.DoDesktopChange(); }); break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) RunHandler([this] { form_.DoDesktopChange(); });
      break;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the background
    case WM_PAINT: {
      PaintDC dc(Hwnd());
      RECT rect{};
      GetClientRect(Hwnd(), &rect);
      PaintContent(dc.Get(), rect);
      return 0;
    }
    default: break;
  }
  return DefaultHandling(msg, wParam, lParam);
}

bool FormWindow::PassToOwner(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND target = GetWindow(Hwnd(), GW_OWNER);
  if (target == nullptr || !IsWindowVisible(target)) return false;
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  MapWindowPoints(Hwnd(), target, &at, 1);
  // The innermost shown child under the point takes it, as the system
  // would have chosen.
  for (HWND child = ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
       child != nullptr && child != target;
       child = ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED)) {
    MapWindowPoints(target, child, &at, 1);
    target = child;
  }
  SendMessageA(target, msg, wParam, MAKELPARAM(at.x, at.y));
  return true;
}

// The focus returns to the form's active control, as the user left it.
LRESULT FormWindow::Activated(WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  const tk::Control* active = form_.ActiveControl();
  auto it = active != nullptr ? controls_.find(active) : controls_.end();
  if (HIWORD(wParam) == 0 && it != controls_.end() && it->second->Hwnd() != nullptr)
    ::SetFocus(it->second->Hwnd());
  else
    result = DefaultHandling(WM_ACTIVATE, wParam, lParam);
  RunHandler([this] { form_.DoActivate(); });
  return result;
}

void FormWindow::PaintContent(HDC dc, const RECT& rect) {
  FillRect(dc, &rect, background_.Get(form_.colour));
  for (DrawnControl* control : drawn_) control->Paint(dc);
}

void FormWindow::Undraw(DrawnControl& control) { std::erase(drawn_, &control); }

void FormWindow::Redraw() {
  if (Hwnd() != nullptr) InvalidateRect(Hwnd(), nullptr, FALSE);
}

}  // namespace tmy::win32
