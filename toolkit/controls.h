// The portable component library: application, forms, controls, timers, the
// tray icon and off-screen bitmaps.
//
// These classes hold the state and decide when events fire, so both backends
// behave the same. In particular, setting a value from code (a trackbar's
// position, a checkbox's state, a colour button's colour) raises the change
// event exactly when the value changes, as a user's action would.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/move_order.h"
#include "toolkit/widgetset.h"

namespace tmy::tk {

class Application;

using NotifyEvent = std::function<void()>;
using MouseEvent = std::function<void(MouseButton, int x, int y)>;
using MouseMoveEvent = std::function<void(int x, int y)>;
using CloseEvent = std::function<void()>;
using CloseQueryEvent = std::function<void(bool& canClose)>;
// A key the form sees before its dialog keys; true when it used the key.
using KeyEvent = std::function<bool(unsigned key, unsigned shift)>;
// Every message of a form's window passes through this hook before its
// ordinary handling.
using MessageHook = std::function<void(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)>;

inline constexpr int kMrNone = 0;
inline constexpr int kMrOk = 1;
inline constexpr int kMrCancel = 2;
inline constexpr int kMrClose = 11;

// Keys as the system's virtual-key codes; letters and digits are their
// upper-case characters.
inline constexpr unsigned kVkTab = 0x09;
inline constexpr unsigned kVkReturn = 0x0D;
inline constexpr unsigned kVkEscape = 0x1B;
inline constexpr unsigned kVkSpace = 0x20;
inline constexpr unsigned kVkLeft = 0x25;
inline constexpr unsigned kVkUp = 0x26;
inline constexpr unsigned kVkRight = 0x27;
inline constexpr unsigned kVkDown = 0x28;
// The modifier keys held with a key.
inline constexpr unsigned kShiftKey = 1;
inline constexpr unsigned kCtrlKey = 2;
inline constexpr unsigned kAltKey = 4;

class Bitmap {
 public:
  explicit Bitmap(WidgetSet& widgets);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height);
  void SetPen(Colour colour, int width) { peer_->SetPen(colour, width); }
  void SetBrush(Colour colour) { peer_->SetBrush(colour); }
  void Rectangle(int x1, int y1, int x2, int y2) { peer_->Rectangle(x1, y1, x2, y2); }
  void RoundRect(int x1, int y1, int x2, int y2, int ew, int eh) {
    peer_->RoundRect(x1, y1, x2, y2, ew, eh);
  }
  const BitmapPeer& Peer() const { return *peer_; }

 private:
  std::unique_ptr<BitmapPeer> peer_;
  int width_ = 0;
  int height_ = 0;
};

class Form;

class Control {
 public:
  Control(Form& form, ControlKind kind, Control* parent);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  Form& Owner() { return form_; }
  const Form& Owner() const { return form_; }
  Control* Parent() const { return parent_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  // Fills the parent's client area, following its size.
  bool AlignClient() const { return alignClient_; }
  void SetAlignClient(bool on) { alignClient_ = on; }

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void SetFocus() { peer_->SetFocus(); }
  // Edits, trackbars, checkboxes and buttons take the focus; texts, panels
  // and pictures never do.
  bool Focusable() const;
  // Focusable, shown and in the tab order.
  bool IsTabStop() const { return tabStop && visible_ && Focusable(); }
  // The upper-case character after a single '&' of the text, or 0.
  unsigned AccessKey() const;

  FontSpec font;
  Colour colour = 0x323232;
  bool transparent = false;
  bool rightAligned = false;
  bool handCursor = false;
  bool tabStop = true;
  NotifyEvent OnClick;

  // Backend entry point.
  virtual void DoClick();
  // The form is being shown.
  virtual void DoFormShow() {}

 protected:
  ControlPeer& Peer() { return *peer_; }

 private:
  Form& form_;
  ControlKind kind_;
  Control* parent_;
  std::unique_ptr<ControlPeer> peer_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool alignClient_ = false;
  bool visible_ = true;
  std::string text_;
  std::string hint_;
};

class Image : public Control {
 public:
  Image(Form& form, Control* parent) : Control(form, ControlKind::Image, parent) {}
  // A bitmap and where its top-left corner stands in the image.
  struct Placed {
    const Bitmap& bitmap;
    int left, top;
  };
  // Shows a copy of the bitmap at the top-left corner, unscaled.
  void SetPicture(const Bitmap& bitmap) { SetPictures({{bitmap, 0, 0}}); }
  // Shows copies of the bitmaps, each unscaled at its place; where none is,
  // the image shows what it sits on.
  void SetPictures(const std::vector<Placed>& pictures);
  // Shows nothing, and lets go of the pictures' memory.
  void ClearPicture();

  MouseEvent OnMouseDown;
  MouseMoveEvent OnMouseMove;
  MouseEvent OnMouseUp;
  void DoMouseDown(MouseButton button, int x, int y);
  void DoMouseMove(int x, int y);
  void DoMouseUp(MouseButton button, int x, int y);
  // The backend raises a move only when it comes in order; the order starts
  // anew at a press (the backend's) and at every showing of the form.
  MoveOrder& Moves() { return moves_; }
  void DoFormShow() override { moves_.Forget(); }

 private:
  MoveOrder moves_;
};

class TrackBar : public Control {
 public:
  TrackBar(Form& form, int min, int max, int lineSize, int position);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // Limits the value to Min..Max; raises OnChange when the position changes.
  void SetPosition(int position);
  // A new lower limit (at most Max); a position below it moves up to it, as
  // SetPosition would.
  void SetMin(int min);
  // Moves by `lines` arrow-key steps, as the arrow keys do.
  void Step(int lines) { SetPosition(position_ + lines * lineSize_); }
  NotifyEvent OnChange;
  void DoUserPosition(int position) { SetPosition(position); }

 private:
  int min_, max_, lineSize_, position_;
};

class CheckBox : public Control {
 public:
  explicit CheckBox(Form& form) : Control(form, ControlKind::CheckBox, nullptr) {}
  bool Checked() const { return checked_; }
  // Raises OnChange when, and only when, the state changes.
  void SetChecked(bool checked);
  NotifyEvent OnChange;
  void DoClick() override { SetChecked(!checked_); }

 private:
  bool checked_ = false;
};

class ColorButton : public Control {
 public:
  ColorButton(Form& form, Colour colour);
  Colour ButtonColor() const { return colour_; }
  // Raises OnColorChanged when, and only when, the colour changes.
  void SetButtonColor(Colour colour);
  NotifyEvent OnColorChanged;
  // A click opens the system colour chooser.
  void DoClick() override;

 private:
  Colour colour_;
};

// A field that takes one key combination, as the system's hotkey control
// does. Its value is that control's: the virtual key in the low byte, the
// HOTKEYF_ modifier flags (kHotkeyf*) in the next.
inline constexpr unsigned kHotkeyfShift = 0x1;
inline constexpr unsigned kHotkeyfControl = 0x2;
inline constexpr unsigned kHotkeyfAlt = 0x4;
inline constexpr unsigned kHotkeyfExt = 0x8;

class HotKey : public Control {
 public:
  explicit HotKey(Form& form) : Control(form, ControlKind::HotKey, nullptr) {}
  unsigned Value() const { return value_; }
  // Raises nothing: only the user's typing is news.
  void SetValue(unsigned value);
  // The field has the keyboard focus, so keys typed reach it.
  bool HasKeyboard() const { return hasKeyboard_; }
  NotifyEvent OnEnter;
  NotifyEvent OnExit;
  // The user typed a combination other than the one shown.
  NotifyEvent OnChange;

  // Backend entry points: the user typed a combination; the field got or
  // lost the keyboard focus.
  void DoUserValue(unsigned value);
  void DoEnter();
  void DoExit();

 private:
  unsigned value_ = 0;
  bool hasKeyboard_ = false;
};

class Button : public Control {
 public:
  Button(Form& form, int modalResult) : Control(form, ControlKind::Button, nullptr), modalResult_(modalResult) {}
  bool cancel = false;  // Esc presses it
  bool isDefault = false;
  void DoClick() override;

 private:
  int modalResult_;
};

class Form {
 public:
  Form(Application& app, const std::string& caption, BorderStyle border,
       FormInput input = FormInput::Taken);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& App() { return app_; }
  WindowHandle Handle() { return peer_->Handle(); }
  FormPeer& Peer() { return *peer_; }

  // Left and Top place the window; Width and Height are its client size.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  // Raises OnResize when the size changes.
  void SetBounds(int left, int top, int width, int height);

  // While one lives, the form takes every bounds change at once, but raises
  // OnResize and moves its window only when the last one ends: OnResize once,
  // for the final size, then one move. A handler that sets Width, Height,
  // Left and Top in turn on a shown window (the preview frame, at every step
  // of a drag) then costs the window system one reshape and one move rather
  // than two and four, and the window never stands at a size in between.
  class BoundsBatch {
   public:
    explicit BoundsBatch(Form& form) : form_(form) { ++form_.boundsBatches_; }
    // A resize handler's error reaches the caller, as it would unbatched.
    ~BoundsBatch() noexcept(false) {
      if (--form_.boundsBatches_ == 0) form_.EndBoundsBatch();
    }
    BoundsBatch(const BoundsBatch&) = delete;
    BoundsBatch& operator=(const BoundsBatch&) = delete;

   private:
    Form& form_;
  };

  const std::string& Caption() const { return caption_; }
  BorderStyle Border() const { return border_; }
  bool TakesInput() const { return input_ == FormInput::Taken; }
  void SetAlphaBlend(bool on, int value);
  int AlphaBlendValue() const { return alphaValue_; }
  bool AlphaBlend() const { return alphaOn_; }
  WindowState State() const { return state_; }
  void SetWindowState(WindowState state);
  void SetShowInTaskbar(bool show);

  // From Show until Hide: one state, which the program's forms know by two
  // names, the Visible property and the Showing state.
  bool Visible() const { return visible_; }
  bool Showing() const { return Visible(); }
  void Show();
  void Hide();
  // Asks OnCloseQuery, then runs OnClose and hides the form; closing the
  // main form then terminates the application. A modal form instead ends its
  // modal loop with kMrCancel and closes there.
  void Close();
  // Runs a nested loop until a modal result is set. Meanwhile the form takes
  // input and the other forms on screen do not; those it disabled are
  // enabled again when it closes, so modal forms nest in any order.
  int ShowModal();
  // From ShowModal until the form has closed; the application keeps the
  // modal state.
  bool Modal() const;
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  // Moves the form to the front, unless another form is showing modally.
  void BringToFront();
  void SetActiveControl(Control& control);
  Control* ActiveControl() const { return activeControl_; }
  // A disabled form takes no input: a modal form disables the others. A form
  // that owns a box the system runs is disabled by the system meanwhile (see
  // Application::MessageBox), and nothing here enables its window then.
  bool Enabled() const { return enabled_ && systemBoxes_ == 0; }
  void SetEnabled(bool enabled);

  template <class C, class... Args>
  C& Add(Args&&... args) {
    auto control = std::make_unique<C>(*this, std::forward<Args>(args)...);
    C& ref = *control;
    controls_.push_back(std::move(control));
    return ref;
  }
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  Colour colour = 0x323232;
  FontSpec font;
  bool stayOnTop = false;
  bool centred = false;
  // Showing the form makes it the active window; the preview frame opts out,
  // and a form that takes no input never does.
  bool activateOnShow = true;
  // The form's window stays above this form's window, whatever changes the
  // order of the windows (a window the other owns). Taken when shown.
  Form* ownerForm = nullptr;
  // Pointer input passes through the form to the window of its owner form
  // under it, and a click never activates the form.
  bool clickThrough = false;

  NotifyEvent OnCreate;
  // Raised when a hidden form is shown, before its window shows.
  NotifyEvent OnShow;
  // Raised when a shown form is hidden, after its window hides.
  NotifyEvent OnHide;
  NotifyEvent OnResize;
  NotifyEvent OnActivate;
  CloseEvent OnClose;
  CloseQueryEvent OnCloseQuery;
  NotifyEvent OnDestroy;
  NotifyEvent OnWindowStateChange;
  MessageHook OnMessage;
  KeyEvent OnKeyDown;

  // Backend entry points.
  void DoActivate();
  void DoCloseBox() { Close(); }
  void DoWindowStateChange(WindowState state);
  void DoMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
  // A key pressed while the form is active, before the focused control sees
  // it: OnKeyDown first, then the dialog keys (Tab, Space, Enter, Esc, the
  // arrows on a trackbar, access keys). True when the form used it; the
  // control then never sees it. `repeat`: the key's auto-repeat, which moves
  // the focus and steps a trackbar but presses nothing.
  bool DoKeyDown(unsigned key, unsigned shift, bool repeat = false);
  // A key let go: Space presses what it went down on, as a button does.
  bool DoKeyUp(unsigned key);
  // The system moved the focus to one of the form's controls (a click).
  void DoFocus(Control& control) { activeControl_ = &control; }
  // The user's session ends (log off, shut down): see Application::EndSession.
  void DoEndSession();
  // The system told the form's window that the monitors, the resolution or
  // the work area changed: see Application::OnDesktopChange.
  void DoDesktopChange();

 private:
  friend class Application;
  void DoClose();
  // Moves the focus to the next (previous) tab stop, round the end.
  bool SelectNext(bool forward);
  Button* FindButton(bool Button::*role);
  bool PressAccessKey(unsigned key, unsigned shift, bool repeat);
  // Space presses the focused control unless the focus takes typing.
  bool SpacePresses() const;
  void LayoutAligned();
  void ApplyBounds();
  void Resized();
  void EndBoundsBatch();

  Application& app_;
  std::unique_ptr<FormPeer> peer_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::string caption_;
  BorderStyle border_;
  FormInput input_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int boundsBatches_ = 0;
  bool boundsPending_ = false;
  bool resizePending_ = false;
  bool alphaOn_ = false;
  int alphaValue_ = 255;
  WindowState state_ = WindowState::Normal;
  bool visible_ = false;
  bool enabled_ = true;
  // Boxes the system runs with this form as their owner.
  int systemBoxes_ = 0;
  int modalResult_ = kMrNone;
  Control* activeControl_ = nullptr;
  // The control Space went down on, pressed when it comes up there.
  Control* spaceDown_ = nullptr;
};

class Timer {
 public:
  Timer(WidgetSet& widgets, unsigned intervalMs, bool enabled);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  NotifyEvent OnTimer;
  void DoTick();

 private:
  std::unique_ptr<TimerPeer> peer_;
  unsigned interval_;
  bool enabled_;
};

struct MenuItem {
  std::string caption;   // "-" for a separator; '&' marks the access key
  std::string shortcut;  // shown right-aligned, e.g. "Alt+W"
  NotifyEvent OnClick;
  bool IsSeparator() const { return caption == "-"; }
};

class PopupMenu {
 public:
  std::vector<MenuItem> items;
  void DoClick(std::size_t index);
};

class TrayIcon {
 public:
  TrayIcon(WidgetSet& widgets);
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }
  // Skips the shell when the text is unchanged; nothing visible differs.
  void SetHint(const std::string& hint);
  const std::string& Hint() const { return hint_; }
  // A short message at the icon; nothing while the icon is hidden.
  void ShowBalloon(const std::string& title, const std::string& text);
  PopupMenu* popupMenu = nullptr;
  NotifyEvent OnClick;
  NotifyEvent OnMouseMove;
  // Backend entry points: a button released over the icon, the pointer moving.
  void DoMouseUp(MouseButton button);
  void DoMouseMove();

 private:
  std::unique_ptr<TrayPeer> peer_;
  bool visible_ = false;
  std::string hint_;
};

class Application {
 public:
  explicit Application(WidgetSet& widgets);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  WidgetSet& Widgets() { return widgets_; }
  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }
  bool scaled = true;
  bool showMainForm = true;

  // Creates a form owned by the application. `ref` is assigned before the
  // form's creation handler runs; the first form made so is the main form.
  template <class F, class... Args>
  F& CreateForm(F*& ref, Args&&... args) {
    auto form = std::make_unique<F>(*this, std::forward<Args>(args)...);
    ref = form.get();
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) mainForm_ = ref;
    Loaded(*ref);
    return *ref;
  }
  // A form the application owns but that is not made through CreateForm.
  template <class F, class... Args>
  F& Construct(F*& ref, Args&&... args) {
    auto form = std::make_unique<F>(*this, std::forward<Args>(args)...);
    ref = form.get();
    forms_.push_back(std::move(form));
    Loaded(*ref);
    return *ref;
  }
  // Destroys the form when the main loop next runs.
  void Release(Form& form);
  Form* MainForm() const { return mainForm_; }

  void ProcessMessages();
  void HandleMessage();
  void Run();
  // The main loop ends once the current message is done; boxes the system
  // runs (a message box, the colour chooser, the tray menu) are closed, so
  // that their loops return too.
  void Terminate();
  // The session ends and the system ends the process once the handler that
  // calls this returns: the forms go at once, as they would after the main
  // loop (the tray icon leaves, the hotkeys are freed). Nothing is saved.
  void EndSession();
  bool Terminated() const { return terminated_; }

  // Runs a handler raised by the backend. An error that escapes it is shown
  // in a message box, and the program goes on.
  void Dispatch(const std::function<void()>& handler);
  // A modal box: the forms on screen take no input until it is closed. The
  // box belongs to `owner` when that form is on screen and enabled, else to
  // the active form, if one is: the system disables that one itself and
  // enables it again before the box's window goes, so that the activation
  // comes back to it; meanwhile the box stands above it. Once the
  // application terminates, no box opens and 0 is returned.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags,
                 Form* owner = nullptr);
  // The system colour chooser, a box as above; true with the chosen colour
  // when confirmed.
  bool ChooseColour(Colour initial, Colour& chosen);
  // Runs `call` through Dispatch once the message loop gets to it.
  void QueueAsyncCall(std::function<void()> call);
  // The monitors, the resolution or the work area changed. The system tells
  // every window, often several times in a row (docking); the application
  // raises this once for them, from the message loop after the messages
  // already queued.
  NotifyEvent OnDesktopChange;
  // The modal state, kept here alone: the forms showing modally, the newest
  // last, each from its ShowModal until it has closed.
  Form* ModalForm() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }
  bool IsModal(const Form& form) const;

 private:
  friend class Form;
  friend class WindowOrder;
  void Loaded(Form& form);
  void DestroyReleasedForms();
  void DesktopChanged();
  void DestroyForm(Form& form);
  void DestroyForms();
  // Disables every shown, enabled form but `except`, and returns them.
  std::vector<Form*> DisableForms(const Form* except);
  // Enables those of the forms that still exist.
  void EnableForms(const std::vector<Form*>& forms);
  // After a modal form or a box closes, the form the window order gives the
  // input takes the front: the modal form under it, else the box's owner.
  void FrontAfterClose(Form* boxOwner);
  // Runs a box of the system's as MessageBox describes; `open` gets its owner.
  template <class Result, class Open>
  Result RunSystemBox(Form* owner, Result closed, Open open);

  WidgetSet& widgets_;
  std::string title_;
  std::vector<std::unique_ptr<Form>> forms_;
  // Every form that exists, owned by the application or not.
  std::vector<Form*> screen_;
  std::vector<Form*> released_;
  std::vector<Form*> modalStack_;
  // Boxes of the system's open now, nested ones included.
  int openBoxes_ = 0;
  Form* mainForm_ = nullptr;
  bool terminated_ = false;
  // OnDesktopChange is queued and not yet raised.
  bool desktopChangeQueued_ = false;
};

}  // namespace tmy::tk
