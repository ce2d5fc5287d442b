// The backend behind the portable component library.
//
// The portable classes (Form, TrackBar, Timer, TrayIcon, ...) hold every
// property and decide when an event is raised; a backend only mirrors that
// state onto something real. Win32 mirrors it onto windows, GDI bitmaps and a
// notification icon; the headless backend onto the simulated desktop. Input
// travels the other way: a backend calls the Do* entry points of the portable
// objects (Form::DoActivate, Image::DoMouseDown, Timer::DoTick, ...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace tmy::tk {

class Form;
class Control;
class Timer;
class TrayIcon;
class PopupMenu;

enum class ControlKind { Panel, Image, Icon, Edit, Label, StaticText, TrackBar, CheckBox, ColorButton, Button, HotKey };
enum class BorderStyle { None, Dialog };
// Whether the user works a form or only looks at it (the splash). A form
// that takes no input never takes the keyboard when shown, and a backend may
// draw its panels, labels and icon on it rather than make each a window.
enum class FormInput { Taken, None };
enum class WindowState { Normal, Minimized, Maximized };
enum class MouseButton { Left, Right, Middle, Extra1, Extra2 };

struct FontSpec {
  std::string face;        // empty: the default font
  int height = 0;          // character height in pixels, 0: default
  bool underline = false;
  Colour colour = 0;
};

// Off-screen picture with the few GDI operations the grid needs. Right and
// bottom coordinates are exclusive, as in GDI.
class BitmapPeer {
 public:
  virtual ~BitmapPeer() = default;
  virtual void SetSize(int width, int height) = 0;
  virtual void SetPen(Colour colour, int width) = 0;
  virtual void SetBrush(Colour colour) = 0;
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void RoundRect(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH) = 0;
  virtual std::unique_ptr<BitmapPeer> Clone() const = 0;
};

// A picture an image shows, and where its top-left corner stands in it.
struct PlacedPeer {
  const BitmapPeer* picture;
  int left, top;
};

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetHint(const std::string& hint) = 0;
  virtual void SetFocus() = 0;
  // Kind-specific; a peer ignores what does not apply to it.
  virtual void SetRange(int /*min*/, int /*max*/, int /*lineSize*/) {}
  virtual void SetPosition(int /*position*/) {}
  virtual void SetChecked(bool /*checked*/) {}
  virtual void SetColour(Colour /*colour*/) {}
  // A hotkey field's key, as HotKey::Value holds it.
  virtual void SetHotKey(unsigned /*value*/) {}
  virtual void SetPictures(const std::vector<PlacedPeer>& /*pictures*/) {}
  virtual void ClearPicture() {}
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual WindowHandle Handle() = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetAlpha(bool enabled, std::uint8_t value) = 0;
  virtual void SetWindowState(WindowState state) = 0;
  virtual void SetShowInTaskbar(bool show) = 0;
  virtual void BringToFront() = 0;
  virtual std::unique_ptr<ControlPeer> CreateControl(Control& control) = 0;
};

class TimerPeer {
 public:
  virtual ~TimerPeer() = default;
  virtual void Set(bool enabled, unsigned intervalMs) = 0;
};

class TrayPeer {
 public:
  virtual ~TrayPeer() = default;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetHint(const std::string& hint) = 0;
  // A balloon at the icon, which the shell shows for a while and then lets go.
  virtual void ShowBalloon(const std::string& title, const std::string& text) = 0;
  // Opens the menu at the pointer and returns once it is closed; the chosen
  // item's click is raised through MenuItem::DoClick.
  virtual void PopUp(PopupMenu& menu) = 0;
};

// Message box flags, as MessageBoxA takes them.
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbIconWarning = 0x30;
inline constexpr unsigned kMbIconInformation = 0x40;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr int kIdOk = 1;

class Application;

class WidgetSet {
 public:
  virtual ~WidgetSet() = default;
  // The application whose Dispatch runs every handler the backend raises.
  void Attach(Application& app) { app_ = &app; }
  virtual std::unique_ptr<FormPeer> CreateForm(Form& form) = 0;
  virtual std::unique_ptr<TimerPeer> CreateTimer(Timer& timer) = 0;
  virtual std::unique_ptr<TrayPeer> CreateTray(TrayIcon& tray) = 0;
  virtual std::unique_ptr<BitmapPeer> CreateBitmap() = 0;

  // Dispatches everything pending, without waiting.
  virtual void ProcessMessages() = 0;
  // Waits for at least one message and dispatches it.
  virtual void HandleMessage() = 0;
  // Wakes a HandleMessage that is waiting, so that its caller sees new state.
  virtual void WakeUp() = 0;
  // Blocks the thread; nothing is dispatched meanwhile.
  virtual void Sleep(unsigned ms) = 0;
  // Runs `call` from the message loop, after the messages already queued:
  // for work that must not run inside the handler that asks for it.
  virtual void QueueCall(std::function<void()> call) = 0;

  // The boxes the system runs, each in a loop of its own. `owner` is the
  // form the box belongs to, or null for the window active in the program.
  // The system disables the owner while the box is open and enables it again
  // before the box's window goes.
  virtual int MessageBox(Form* owner, const std::string& text, const std::string& caption,
                         unsigned flags) = 0;
  // The system colour chooser; true with the chosen colour when confirmed.
  virtual bool ChooseColour(Form* owner, Colour initial, Colour& chosen) = 0;
  // Closes the boxes above and ends the tray menu, so that the loops they run
  // return.
  virtual void CloseSystemBoxes() = 0;
  // The program's form whose window is active, or null.
  virtual Form* ActiveForm() = 0;
  // Shows the title the toolkit uses for the application (taskbar, boxes).
  virtual void SetApplicationTitle(const std::string& title) = 0;

 protected:
  Application* app_ = nullptr;
};

}  // namespace tmy::tk
