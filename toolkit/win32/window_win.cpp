/*
 * Ties a window handle to its C++ object through a property on the window, and routes the window's
 * messages to that object. Create passes the object to Proc through the creation parameter, while
 * CreateSystem attaches it once the control exists. Proc then calls the virtual HandleMessage,
 * whose base version hands on to DefaultHandling. Attach and Detach change the property and hwnd_
 * together.
 */
#include "toolkit/win32/window_win.h"

#include "toolkit/win32/widgetset_win.h"

namespace tmy::win32 {
namespace {

constexpr const char* kObjectProp = "TilemooryWindow";
// A subclassed control's own procedure. Kept on the window too, so the
// messages of its destruction still reach the class after the object let go.
constexpr const char* kBaseProcProp = "TilemooryBaseProc";

}  // namespace

Window::~Window() { Destroy(); }

void Window::Destroy() {
  HWND hwnd = hwnd_;
  if (hwnd == nullptr) return;
  // Clears hwnd_, hence the local copy of the handle for the call below.
  Detach();
  DestroyWindow(hwnd);
}

Window* Window::FromHandle(HWND hwnd) {
  return hwnd == nullptr ? nullptr : static_cast<Window*>(GetPropA(hwnd, kObjectProp));
}

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (auto* self = static_cast<Window*>(cs->lpCreateParams)) self->Attach(hwnd);
  }
  Window* self = FromHandle(hwnd);
  if (self == nullptr) {
    // Read before the removal below, as WM_NCDESTROY itself must still reach the control's own
    // procedure.
    auto base = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kBaseProcProp));
    if (msg == WM_NCDESTROY) RemovePropA(hwnd, kBaseProcProp);
    return base != nullptr ? CallWindowProcA(base, hwnd, msg, wParam, lParam)
                           : DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    // The object handles this message while still attached: DefaultHandling passes hwnd_, which
    // Detach sets to null.
    const LRESULT result = self->HandleMessage(msg, wParam, lParam);
    self->Detach();
    RemovePropA(hwnd, kBaseProcProp);
    return result;
  }
  return self->HandleMessage(msg, wParam, lParam);
}

bool Window::Create(const char* className, DWORD exStyle, DWORD style, const char* title,
                    HWND parent, HMENU id) {
  return CreateWindowExA(exStyle, className, title, style, 0, 0, 0, 0, parent, id,
                         widgets_.Instance(), this) != nullptr;
}

bool Window::CreateSystem(const char* className, DWORD exStyle, DWORD style, HWND parent,
                          HMENU id) {
  HWND hwnd = CreateWindowExA(exStyle, className, "", style, 0, 0, 0, 0, parent, id,
                              widgets_.Instance(), nullptr);
  if (hwnd == nullptr) return false;
  // The base procedure is stored and the object attached before the procedure is swapped;
  // otherwise Proc could get a message with neither and fall back to DefWindowProc, which knows
  // nothing of the control.
  systemProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  SetPropA(hwnd, kBaseProcProp, reinterpret_cast<HANDLE>(systemProc_));
  Attach(hwnd);
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::Proc));
  return true;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(msg, wParam, lParam);
}

LRESULT Window::DefaultHandling(UINT msg, WPARAM wParam, LPARAM lParam) {
  return systemProc_ != nullptr ? CallWindowProcA(systemProc_, hwnd_, msg, wParam, lParam)
                                : DefWindowProcA(hwnd_, msg, wParam, lParam);
}

bool Window::RunHandler(const std::function<void()>& handler) {
  // This copy lives on the stack and can be asked after the object is gone; alive_ expires with
  // the object.
  const std::weak_ptr<char> alive = alive_;
  widgets_.Dispatch(handler);
  return !alive.expired();
}

void Window::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  SetPropA(hwnd, kObjectProp, this);
}

void Window::Detach() {
  RemovePropA(hwnd_, kObjectProp);
  hwnd_ = nullptr;
}

}  // namespace tmy::win32
