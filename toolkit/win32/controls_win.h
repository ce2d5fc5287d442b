// The controls: child windows of a form or of a panel. Edit, trackbar, hotkey
// field and the buttons are the system's controls; panels, labels, images and the icon are
// windows of the backend's own class that paint themselves, except on a form
// that takes no input, which draws its panels, labels and icon itself. Properties the
// portable side sets after making a control (font, colours, alignment,
// cursor) are read when they are used.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/win32/gdi_win.h"
#include "toolkit/win32/window_win.h"

namespace tmy::win32 {

class FormWindow;

// How a control of the backend's own kinds looks, and what a panel, a label
// and the icon show: the same whether the control is a window of its own or
// is drawn on its form.
class ControlLook {
 public:
  explicit ControlLook(const tk::Control& control) : control_(control) {}

  // The colour of what the control sits on: its parent control or its form.
  Colour ParentColour() const;
  HBRUSH ParentBrush() { return parentBrush_.Get(ParentColour()); }
  // The control's font, each unset field taken from the form's.
  HFONT Font();
  COLORREF TextColour() const;

  // The panel's colour, and its caption centred in its font.
  void PaintPanel(HDC dc, const RECT& rect);
  // Text on what the control sits on.
  void PaintText(HDC dc, const RECT& rect);
  // The icon at 32 x 32 at the top left.
  void PaintIcon(HDC dc, const RECT& rect, HICON icon);

 private:
  tk::FontSpec EffectiveFont() const;

  const tk::Control& control_;
  BrushCache parentBrush_;
  BrushCache own_;
  GdiObject<HFONT> font_;
  tk::FontSpec fontSpec_;
};

class ControlWindow : public Window, public tk::ControlPeer {
 public:
  ~ControlWindow() override;

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetText(const std::string& text) override;
  void SetHint(const std::string& hint) override;
  void SetFocus() override;

  // The portable control's hint, which the program's hint box shows.
  const std::string& Hint() const { return control_.Hint(); }

  // What a container window passes on to the control a notification is about.
  virtual void OnCommand(WORD) {}
  virtual void OnScroll() {}
  virtual HBRUSH OnCtlColor(HDC dc);
  virtual void OnDrawItem(const DRAWITEMSTRUCT&) {}

 protected:
  ControlWindow(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control);
  // Each kind makes its window with one of these, in its container (the
  // parent control's window, else the form's), stacked above earlier ones.
  void MakeOwn(DWORD extraStyle = 0);
  // A system control of common controls 6 (see CommonControls).
  void MakeSystem(const char* className, DWORD extraStyle, DWORD extraExStyle = 0);
  // The system's plain control of the class, which needs no comctl32.
  void MakePlain(const char* className, DWORD extraStyle, DWORD extraExStyle = 0);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // What a kind of the backend's own class shows.
  virtual void PaintContent(HDC, const RECT&) {}

  tk::Control& Control() const { return control_; }
  ControlLook& Look() { return look_; }
  // A system control draws with the font it was last handed.
  void HandFont();

 private:
  FormWindow& form_;
  tk::Control& control_;
  ControlLook look_;
  HFONT fontHanded_ = nullptr;
};

std::unique_ptr<ControlWindow> MakeControl(Win32WidgetSet& widgets, FormWindow& form,
                                           tk::Control& control);

// A control of a form whose window is not made yet (see FormWindow): what the
// portable control asks is kept, in order, and done on the control's window
// once the form makes its own; from then on it is passed straight through.
class DeferredControl final : public tk::ControlPeer {
 public:
  DeferredControl(Win32WidgetSet& widgets, FormWindow& form, tk::Control& control);
  ~DeferredControl() override;
  DeferredControl(const DeferredControl&) = delete;
  DeferredControl& operator=(const DeferredControl&) = delete;

  // Makes the control's window and does what was asked of it meanwhile.
  void Make();

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetText(const std::string& text) override;
  void SetHint(const std::string& hint) override;
  void SetFocus() override;
  void SetRange(int min, int max, int lineSize) override;
  void SetPosition(int position) override;
  void SetChecked(bool checked) override;
  void SetColour(Colour colour) override;
  void SetHotKey(unsigned value) override;
  void SetPictures(const std::vector<tk::PlacedPeer>& pictures) override;
  void ClearPicture() override;

 private:
  void Do(std::function<void(tk::ControlPeer&)> call);

  Win32WidgetSet& widgets_;
  FormWindow& form_;
  tk::Control& control_;
  std::unique_ptr<ControlWindow> window_;
  std::vector<std::function<void(tk::ControlPeer&)>> asked_;
};

// A panel, label or the icon of a form that takes no input: no window of its
// own, but drawn by its form's window where the control and its parents put
// it, clipped to them, above the controls made before it. Nothing is made for
// it but its font, so such a form shows sooner.
class DrawnControl final : public tk::ControlPeer {
 public:
  DrawnControl(FormWindow& form, const tk::Control& control, HICON icon);
  ~DrawnControl() override;
  DrawnControl(const DrawnControl&) = delete;
  DrawnControl& operator=(const DrawnControl&) = delete;

  static bool Drawable(tk::ControlKind kind);
  void Paint(HDC dc);

  void SetBounds(int, int, int, int) override { Changed(); }
  void SetVisible(bool) override { Changed(); }
  void SetText(const std::string&) override { Changed(); }
  void SetHint(const std::string&) override {}
  void SetFocus() override {}

 private:
  void Changed();

  FormWindow& form_;
  const tk::Control& control_;
  ControlLook look_;
  HICON icon_;
};

// Passes a notification a container (form or panel) receives about one of
// its child controls on to that control. False when it is no such message.
bool RouteToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace tmy::win32
