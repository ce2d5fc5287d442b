// A form: a top-level window of the backend's form class. Width and Height
// are the client size; Left and Top place the outer window. The window is
// made on first need, a dialog's only when it is shown or its handle is asked
// for; properties such as the colour, "stay on top" and "centred" are read
// when they matter (painting, showing).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/win32/window_win.h"

namespace tmy::win32 {

class ControlWindow;
class DeferredControl;
class DrawnControl;

class FormWindow final : public Window, public tk::FormPeer {
 public:
  FormWindow(Win32WidgetSet& widgets, tk::Form& form) : Window(widgets), form_(form) {}
  // The window goes before the brush it paints with.
  ~FormWindow() override { Destroy(); }

  WindowHandle Handle() override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetCaption(const std::string& caption) override;
  void SetAlpha(bool enabled, std::uint8_t value) override;
  void SetWindowState(tk::WindowState state) override;
  void SetShowInTaskbar(bool show) override;
  void BringToFront() override;
  std::unique_ptr<tk::ControlPeer> CreateControl(tk::Control& control) override;

  tk::Form& Form() const { return form_; }
  // The window a control is made in: its parent control's, else the form's.
  HWND ContainerFor(const tk::Control* parent);
  void Register(const tk::Control& control, ControlWindow& window) {
    controls_[&control] = &window;
  }
  void Unregister(const tk::Control& control) { controls_.erase(&control); }
  // The controls made while the window waits, in order; made with it.
  void Defer(DeferredControl& control) { waiting_.push_back(&control); }
  void Forget(DeferredControl& control);
  // The controls drawn on the form, in order; each is painted over the last.
  void Draw(DrawnControl& control) { drawn_.push_back(&control); }
  void Undraw(DrawnControl& control);
  void Redraw();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND EnsureWindow();
  // A dialog's window, with its controls, is made when it is first needed
  // (shown, or its handle asked for): most starts never open one, and the
  // portable form holds all it was told meanwhile.
  bool NotMadeYet() const { return !made_ && form_.Border() == tk::BorderStyle::Dialog; }
  // What the portable form was told while its window waited.
  void TakeWaitingState();
  void ApplyTaskbarStyle();
  enum class OrderChange { Shown, Hidden, Moved };
  void KeepOrder(OrderChange change);
  // The order lets this form take the activation, and its window is enabled
  // (the system disables a box's owner itself).
  bool MayActivate() const;
  void Centre();
  int ShowCommand(bool activate) const;
  LRESULT Activated(WPARAM wParam, LPARAM lParam);
  // A click-through form's pointer message, handed to the window of its
  // owner under the point; false when it has no shown owner.
  bool PassToOwner(UINT msg, WPARAM wParam, LPARAM lParam);
  void PaintContent(HDC dc, const RECT& rect);

  tk::Form& form_;
  std::map<const tk::Control*, ControlWindow*> controls_;
  std::vector<DeferredControl*> waiting_;
  std::vector<DrawnControl*> drawn_;
  bool made_ = false;
  bool showInTaskbar_ = true;
  BrushCache background_;
};

}  // namespace tmy::win32
