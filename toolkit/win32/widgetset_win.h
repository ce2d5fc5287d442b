// The Win32 backend of the component library.
//
// Forms are top-level windows of one class, controls are child windows (the
// system's edit, button and trackbar, or windows of the backend's own class
// that paint themselves). Two windows are never shown: a message-only one on
// which the timers tick and the queued calls run, and a top-level one that
// owns the forms without a taskbar button. The tray icon has a hidden window
// of its own. Every window procedure is thin:
// it unpacks the message and calls the portable Do* entry point through
// Dispatch, which turns an escaped error into a message box.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/win32/gdi_win.h"
#include "toolkit/win32/queued_call_win.h"

namespace tmy::win32 {

class TimersAndCallsWindow;
class HiddenOwnerWindow;
class HintWindow;

// A window of the system's dialog class: a message box or the colour chooser.
bool IsSystemBox(HWND window);

// While one lives, the windows of system classes this thread makes (a
// control, a box of the system's) are common controls 6, with the
// system's current look, when the program file carries their manifest as
// resource ISOLATIONAWARE_MANIFEST_RESOURCE_ID; comctl32 is loaded with the
// first. The program's own manifest binds no common controls, so neither a
// start nor the grid loads any: under Wine that is comctl32 with its theming
// and its tooltip icons, about 3 MB, for a text field the grid hides.
class CommonControls {
 public:
  CommonControls();
  ~CommonControls();
  CommonControls(const CommonControls&) = delete;
  CommonControls& operator=(const CommonControls&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

class Win32WidgetSet : public tk::WidgetSet {
 public:
  // `iconId`: the icon resource of the forms and the tray icon.
  Win32WidgetSet(HINSTANCE instance, int iconId);
  ~Win32WidgetSet() override;
  Win32WidgetSet(const Win32WidgetSet&) = delete;
  Win32WidgetSet& operator=(const Win32WidgetSet&) = delete;

  std::unique_ptr<tk::FormPeer> CreateForm(tk::Form& form) override;
  std::unique_ptr<tk::TimerPeer> CreateTimer(tk::Timer& timer) override;
  std::unique_ptr<tk::TrayPeer> CreateTray(tk::TrayIcon& tray) override;
  std::unique_ptr<tk::BitmapPeer> CreateBitmap() override;

  void ProcessMessages() override;
  void HandleMessage() override;
  void WakeUp() override;
  void Sleep(unsigned ms) override;
  void QueueCall(std::function<void()> call) override;
  QueuedCalls& Queued() { return queuedCalls_; }

  int MessageBox(tk::Form* owner, const std::string& text, const std::string& caption,
                 unsigned flags) override;
  bool ChooseColour(tk::Form* owner, Colour initial, Colour& chosen) override;
  void CloseSystemBoxes() override;
  tk::Form* ActiveForm() override;
  void SetApplicationTitle(const std::string& title) override { title_ = title; }
  // The title a message box without a caption of its own shows.
  std::string ApplicationTitle() const;

  // For the backend's windows.
  HINSTANCE Instance() const { return instance_; }
  // The program's icon, or the system's application icon where the module
  // has none (a test program).
  HICON MainIcon() const { return icon_; }
  tk::Application* App() const { return app_; }
  void Dispatch(const std::function<void()>& handler);
  // The message-only window: the timers tick on it, told apart by their
  // ids, and the queued calls run there.
  HWND TimersAndCalls() const;
  // The owner of the forms that must have no taskbar button: a shell shows a
  // button for a visible top-level window only when it has no owner.
  HWND OwnerWindow() const;
  // The box that shows the controls' hints.
  HintWindow& Hint() const { return *hint_; }
  UINT_PTR AddTimer(tk::Timer& timer);
  void RemoveTimer(UINT_PTR id);
  void Tick(UINT_PTR id);

 private:
  void Deliver(MSG& msg);
  bool HandleDialogKey(const MSG& msg);
  // The window of the box (`owner`: a form, or null) as the system takes it.
  static HWND BoxOwner(tk::Form* owner);

  HINSTANCE instance_;
  HICON icon_;
  DWORD thread_;
  std::string title_;
  std::unique_ptr<TimersAndCallsWindow> timersAndCalls_;
  std::unique_ptr<HiddenOwnerWindow> ownerWindow_;
  std::unique_ptr<HintWindow> hint_;
  std::map<UINT_PTR, tk::Timer*> timers_;
  QueuedCalls queuedCalls_;
  UINT_PTR nextTimerId_ = 1;
  // The colour chooser's sixteen custom colours, kept between its openings.
  std::array<COLORREF, 16> customColours_{};
};

// Every CR not followed by LF becomes CR LF: a message box breaks lines only
// at CR LF, and the program separates lines by a single CR.
std::string WithCrLf(const std::string& text);

}  // namespace tmy::win32
