// The one base class of the backend's windows.
//
// A window of one of the backend's own classes is attached to its C++ object
// in WM_NCCREATE; a system control (button, edit, trackbar) right after its
// creation, by subclassing it. Either is detached in WM_NCDESTROY, so a window
// destroyed with its parent leaves no dangling object behind, and Destroy can
// run twice. The object is found through a window property, which a tooltip
// subclassing the same window leaves alone.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/win32/gdi_win.h"

namespace tmy::win32 {

class Win32WidgetSet;

// The backend's window classes, registered once per process.
inline constexpr const char* kFormClass = "TilemooryForm";
inline constexpr const char* kControlClass = "TilemooryControl";
inline constexpr const char* kHiddenClass = "TilemooryHidden";

class Window {
 public:
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Hwnd() const { return hwnd_; }
  // Detaches the object first, so no message of the destruction reaches a
  // half-destroyed object, then destroys the window with its children and
  // owned windows. Harmless when the window is already gone.
  void Destroy();

  // The backend object of one of its windows, or null for any other window.
  static Window* FromHandle(HWND hwnd);
  // The window procedure of the backend's classes and subclassed controls.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  explicit Window(Win32WidgetSet& widgets) : widgets_(widgets) {}
  Win32WidgetSet& Widgets() const { return widgets_; }

  // A window of one of the backend's own classes.
  bool Create(const char* className, DWORD exStyle, DWORD style, const char* title, HWND parent,
              HMENU id);
  // A window of a system class, subclassed so that its messages pass through
  // HandleMessage before the class's own procedure.
  bool CreateSystem(const char* className, DWORD exStyle, DWORD style, HWND parent, HMENU id);

  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // DefWindowProc, or the system class's own procedure.
  LRESULT DefaultHandling(UINT msg, WPARAM wParam, LPARAM lParam);

  // Runs a portable handler through the application. Handlers can pump
  // messages, show and hide forms and release them: false says that this
  // object went away meanwhile and must not be touched again.
  bool RunHandler(const std::function<void()>& handler);
  // True while this object lives; for callers outside HandleMessage that
  // make calls which send messages.
  std::weak_ptr<char> Token() const { return alive_; }

 private:
  void Attach(HWND hwnd);
  void Detach();

  Win32WidgetSet& widgets_;
  HWND hwnd_ = nullptr;
  WNDPROC systemProc_ = nullptr;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace tmy::win32
