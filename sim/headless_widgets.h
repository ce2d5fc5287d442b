// The headless backend: forms become windows of the simulated desktop, the
// message queue is a list of events the test posts, bitmaps record what was
// drawn, and message boxes and the colour chooser answer as the test says.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/sim_desktop.h"
#include "toolkit/controls.h"

namespace tmy::sim {

struct DrawOp {
  enum Kind { Rectangle, RoundRect } kind;
  int x1, y1, x2, y2, ew, eh;
  Colour pen;
  int penWidth;
  Colour brush;
};

struct MessageBoxCall {
  std::string text;
  std::string caption;
  unsigned flags;
  bool duringActivation;  // opened while a form's activation handler ran
  const tk::Form* owner;  // the form the box belongs to, null for none
};

class HeadlessBitmap : public tk::BitmapPeer {
 public:
  void SetSize(int width, int height) override { width_ = width, height_ = height; }
  void SetPen(Colour colour, int width) override { pen_ = colour, penWidth_ = width; }
  void SetBrush(Colour colour) override { brush_ = colour; }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void RoundRect(int x1, int y1, int x2, int y2, int ew, int eh) override;
  std::unique_ptr<tk::BitmapPeer> Clone() const override;
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<DrawOp>& Ops() const { return ops_; }
  // Another picture's figures drawn into this one with its corner at
  // (left, top), as an image shows it there; the size grows to hold it.
  void Place(const HeadlessBitmap& other, int left, int top);

 private:
  int width_ = 0, height_ = 0;
  Colour pen_ = 0, brush_ = 0xFFFFFF;
  int penWidth_ = 1;
  std::vector<DrawOp> ops_;
};

// What a control peer was last told, for tests to read.
struct ControlState {
  Rect bounds;
  bool visible = true;
  std::string text, hint;
  int position = 0;
  bool checked = false;
  Colour colour = 0;
  unsigned hotKey = 0;
  int focusCount = 0;
  HeadlessBitmap picture;  // what the image shows, its pictures in one
  int pictureSets = 0;  // pictures given: one per rebuild of the grid
};

// A window of the desktop that becomes the foreground window has its form's
// activation raised. A box (message box, colour chooser) behaves as the
// system's: it disables its owner (the given form, else the window active
// when it opened) while it is open and takes the activation; closing, it
// enables the owner again, and the activation goes to the window below it,
// the owner when that can take it.
class HeadlessWidgetSet : public tk::WidgetSet {
 public:
  explicit HeadlessWidgetSet(SimDesktop& desktop);
  ~HeadlessWidgetSet() override;
  HeadlessWidgetSet(const HeadlessWidgetSet&) = delete;
  HeadlessWidgetSet& operator=(const HeadlessWidgetSet&) = delete;

  // Queues an event for the message loop, as the system would queue input.
  void Post(std::function<void()> event) { queue_.push_back(std::move(event)); }
  std::size_t Pending() const { return queue_.size(); }
  // Runs when a loop waits on an empty queue (inside a modal dialog, say).
  // Without it, such a wait is a test error.
  std::function<void()> onIdle;
  // Chooses an item while the tray menu is open; the menu closes after it.
  std::function<void(tk::PopupMenu&)> onPopUp;

  std::vector<MessageBoxCall> messageBoxes;
  // The boxes open now, and the most ever open at once.
  int openBoxes = 0;
  int mostOpenBoxes = 0;
  // Calls of CloseSystemBoxes, as Application::Terminate makes them.
  int systemBoxCloses = 0;
  // Answers a box while it is open; the box closes after it.
  std::function<int(const MessageBoxCall&)> onMessageBox;
  std::function<bool(Colour, Colour&)> colourChooser;
  std::vector<unsigned> sleeps;
  // What the user could see happen, in order: "show <caption>", "hide
  // <caption>", "tray icon shown", and where the thread let messages through
  // ("process messages") or slept ("sleep <ms>").
  std::vector<std::string> timeline;
  std::string applicationTitle;
  // The tray icon as the shell would show it.
  bool trayVisible = false;
  std::string trayHint;
  int trayHintCalls = 0;

  SimDesktop& Desktop() { return desktop_; }
  ControlState& StateOf(const tk::Control& control) { return controls_[&control]; }
  void ForgetControl(const tk::Control& control) { controls_.erase(&control); }
  std::map<const tk::Timer*, std::pair<bool, unsigned>> timers;
  void AddForm(WindowHandle window, tk::Form& form) { forms_[window] = &form; }
  void RemoveForm(WindowHandle window) { forms_.erase(window); }
  // Raises the form's activation handler, as WM_ACTIVATE would.
  void Activated(tk::Form& form);

  std::unique_ptr<tk::FormPeer> CreateForm(tk::Form& form) override;
  std::unique_ptr<tk::TimerPeer> CreateTimer(tk::Timer& timer) override;
  std::unique_ptr<tk::TrayPeer> CreateTray(tk::TrayIcon& tray) override;
  std::unique_ptr<tk::BitmapPeer> CreateBitmap() override;
  void ProcessMessages() override;
  void HandleMessage() override;
  void WakeUp() override {}
  void QueueCall(std::function<void()> call) override { Post(std::move(call)); }
  // Other programs go on meanwhile.
  void Sleep(unsigned ms) override {
    sleeps.push_back(ms);
    timeline.push_back("sleep " + std::to_string(ms));
    desktop_.Elapse(ms);
  }
  int MessageBox(tk::Form* owner, const std::string& text, const std::string& caption,
                 unsigned flags) override;
  bool ChooseColour(tk::Form* owner, Colour initial, Colour& chosen) override;
  void CloseSystemBoxes() override { ++systemBoxCloses; }
  tk::Form* ActiveForm() override;
  void SetApplicationTitle(const std::string& title) override { applicationTitle = title; }

 private:
  SimDesktop& desktop_;
  std::deque<std::function<void()>> queue_;
  std::map<const tk::Control*, ControlState> controls_;
  std::map<WindowHandle, tk::Form*> forms_;
  // Runs `body` as a box of the system's over `owner`.
  template <class Body>
  auto RunBox(tk::Form* owner, Body body);

  int activating_ = 0;
};

}  // namespace tmy::sim
