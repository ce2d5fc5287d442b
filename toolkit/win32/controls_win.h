// The controls: child windows of a form or of a panel. Edit, trackbar, hotkey
// field and the buttons are the system's controls; panels, labels, images and the icon are
// windows of the backend's own class that paint themselves. Properties the
// portable side sets after making a control (font, colours, alignment,
// cursor) are read when they are used.
#pragma once

#include <memory>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/win32/window_win.h"

namespace tmy::win32 {

class FormWindow;

class ControlWindow : public Window, public tk::ControlPeer {
 public:
  ~ControlWindow() override;

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetText(const std::string& text) override;
  void SetHint(const std::string& hint) override;
  void SetFocus() override;
  void SetRange(int, int, int) override {}
  void SetPosition(int) override {}
  void SetChecked(bool) override {}
  void SetColour(Colour) override {}
  void SetHotKey(unsigned) override {}
  void SetPicture(const tk::BitmapPeer&) override {}
  void ClearPicture() override {}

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
  void MakeSystem(const char* className, DWORD extraStyle, DWORD extraExStyle = 0);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // What a kind of the backend's own class shows.
  virtual void PaintContent(HDC, const RECT&) {}

  tk::Control& Control() const { return control_; }
  // The colour of what the control sits on: its parent control or its form.
  Colour ParentColour() const;
  HBRUSH ParentBrush() { return parentBrush_.Get(ParentColour()); }
  // The control's font, each unset field taken from the form's.
  HFONT Font();
  COLORREF TextColour() const;
  // A system control draws with the font it was last handed.
  void HandFont();

 private:
  tk::FontSpec EffectiveFont() const;

  FormWindow& form_;
  tk::Control& control_;
  BrushCache parentBrush_;
  GdiObject<HFONT> font_;
  tk::FontSpec fontSpec_;
  HFONT fontHanded_ = nullptr;
  // The form's tooltip, once the control has had a hint.
  HWND tooltip_ = nullptr;
  bool hasTool_ = false;
};

std::unique_ptr<ControlWindow> MakeControl(Win32WidgetSet& widgets, FormWindow& form,
                                           tk::Control& control);

// Passes a notification a container (form or panel) receives about one of
// its child controls on to that control. False when it is no such message.
bool RouteToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace tmy::win32
