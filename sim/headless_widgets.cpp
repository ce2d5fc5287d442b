/*
 * Stands in for the real user interface: widgets write what they are told into plain records, and
 * windows live on a SimDesktop. Controls, timers and the tray icon keep their state in the shared
 * HeadlessWidgetSet, where it can be read back, while forms keep theirs in the simulated window.
 * Activations from the desktop reach a form at once; broadcasts and desktop changes are posted and
 * wait until ProcessMessages or HandleMessage runs them. Message boxes and the colour chooser are
 * answered by callbacks inside RunBox, which imitates a modal box's effect on its owner and on
 * activation.
 */
#include "sim/headless_widgets.h"

#include <algorithm>
#include <stdexcept>

namespace tmy::sim {
namespace {

// Keeps no state of its own: each setter looks up the control's record in the widget set, and the
// destructor has that record forgotten.
class HeadlessControl : public tk::ControlPeer {
 public:
  HeadlessControl(HeadlessWidgetSet& ws, tk::Control& control) : ws_(ws), control_(control) {}
  ~HeadlessControl() override { ws_.ForgetControl(control_); }
  void SetBounds(int l, int t, int w, int h) override { S().bounds = {l, t, l + w, t + h}; }
  void SetVisible(bool v) override { S().visible = v; }
  void SetText(const std::string& t) override { S().text = t; }
  void SetHint(const std::string& h) override { S().hint = h; }
  // Counts the requests and moves no keyboard focus itself.
  void SetFocus() override { ++S().focusCount; }
  void SetPosition(int p) override { S().position = p; }
  void SetChecked(bool c) override { S().checked = c; }
  void SetColour(Colour c) override { S().colour = c; }
  void SetHotKey(unsigned v) override { S().hotKey = v; }
  // Builds the new picture apart and then swaps it in, so nothing of the previous one remains.
  // Pictures are added in list order. The cast requires that each peer is a HeadlessBitmap, as
  // CreateBitmap makes them.
  void SetPictures(const std::vector<tk::PlacedPeer>& pictures) override {
    HeadlessBitmap shown;
    for (const tk::PlacedPeer& p : pictures)
      shown.Place(static_cast<const HeadlessBitmap&>(*p.picture), p.left, p.top);
    S().picture = std::move(shown);
    ++S().pictureSets;
  }
  void ClearPicture() override { S().picture = HeadlessBitmap{}; }

 private:
  ControlState& S() { return ws_.StateOf(control_); }
  HeadlessWidgetSet& ws_;
  tk::Control& control_;
};

// Owns one window on the simulated desktop from construction to destruction. The window is looked
// up by handle on each use, and the setters that write to it directly do nothing when it is not
// found.
class HeadlessForm : public tk::FormPeer {
 public:
  HeadlessForm(HeadlessWidgetSet& ws, tk::Form& form)
      : ws_(ws), form_(form),
        handle_(ws.Desktop().AddWindow("", {}, SimDesktop::kOwnPid, false)) {
    ws_.AddForm(handle_, form_);
  }
  ~HeadlessForm() override {
    ws_.RemoveForm(handle_);
    ws_.Desktop().DestroyWindow(handle_);
  }

  WindowHandle Handle() override { return handle_; }
  void SetBounds(int l, int t, int w, int h) override {
    if (SimWindow* win = W()) {
      win->rect = win->normalRect = {l, t, l + w, t + h};
      ++win->boundsSets;
    }
  }
  void SetVisible(bool visible) override {
    // Logged before the visibility changes, so whatever the change sets off appears after it in
    // the timeline.
    ws_.timeline.push_back((visible ? "show " : "hide ") + form_.Caption());
    ws_.Desktop().SetVisible(handle_, visible);
    // A window that is active already (a hidden one can be) is not told
    // again, as the system sends no activation then.
    if (visible && form_.activateOnShow) ws_.Desktop().Activate(handle_);
  }
  void SetEnabled(bool enabled) override {
    if (SimWindow* win = W()) win->enabled = enabled;
  }
  void SetCaption(const std::string& caption) override { ws_.Desktop().SetTitle(handle_, caption); }
  void SetAlpha(bool enabled, std::uint8_t value) override {
    // With blending off the window counts as opaque, whatever value came along.
    if (SimWindow* win = W()) win->alpha = enabled ? value : 255;
  }
  void SetWindowState(tk::WindowState) override {}
  void SetShowInTaskbar(bool) override {}
  void BringToFront() override { ws_.Desktop().SetForegroundWindow(handle_); }
  std::unique_ptr<tk::ControlPeer> CreateControl(tk::Control& control) override {
    return std::make_unique<HeadlessControl>(ws_, control);
  }

 private:
  SimWindow* W() { return ws_.Desktop().Find(handle_); }
  HeadlessWidgetSet& ws_;
  tk::Form& form_;
  WindowHandle handle_;
};

// Records the settings under the timer's address and never ticks by itself. The entry appears at
// the first Set, not at creation.
class HeadlessTimer : public tk::TimerPeer {
 public:
  HeadlessTimer(HeadlessWidgetSet& ws, tk::Timer& timer) : ws_(ws), timer_(timer) {}
  ~HeadlessTimer() override { ws_.timers.erase(&timer_); }
  void Set(bool enabled, unsigned interval) override { ws_.timers[&timer_] = {enabled, interval}; }

 private:
  HeadlessWidgetSet& ws_;
  tk::Timer& timer_;
};

class HeadlessTray : public tk::TrayPeer {
 public:
  explicit HeadlessTray(HeadlessWidgetSet& ws) : ws_(ws) {}
  ~HeadlessTray() override { ws_.trayVisible = false; }
  void SetVisible(bool v) override {
    // Only the step from hidden to visible is logged, so showing a visible icon again adds no
    // line.
    if (v && !ws_.trayVisible) ws_.timeline.push_back("tray icon shown");
    ws_.trayVisible = v;
  }
  void SetHint(const std::string& h) override {
    ws_.trayHint = h;
    ++ws_.trayHintCalls;
  }
  void ShowBalloon(const std::string& title, const std::string& text) override {
    ws_.Desktop().balloons.push_back({title, text});
  }
  void PopUp(tk::PopupMenu& menu) override {
    if (ws_.onPopUp) ws_.onPopUp(menu);
  }

 private:
  HeadlessWidgetSet& ws_;
};

}  // namespace

void HeadlessBitmap::Rectangle(int x1, int y1, int x2, int y2) {
  // The pen and brush are copied into the operation, so changing them later leaves earlier drawing
  // as it was.
  ops_.push_back({DrawOp::Rectangle, x1, y1, x2, y2, 0, 0, pen_, penWidth_, brush_});
}

void HeadlessBitmap::RoundRect(int x1, int y1, int x2, int y2, int ew, int eh) {
  ops_.push_back({DrawOp::RoundRect, x1, y1, x2, y2, ew, eh, pen_, penWidth_, brush_});
}

// Appends the other bitmap's operations, shifted, and grows this one to hold them. A picture 10
// wide placed at left 5 makes the width at least 15, and its rectangle from 0 to 10 becomes 5 to
// 15. The corner sizes of a rounded rectangle are not positions and stay unshifted.
void HeadlessBitmap::Place(const HeadlessBitmap& other, int left, int top) {
  width_ = std::max(width_, left + other.width_);
  height_ = std::max(height_, top + other.height_);
  for (DrawOp op : other.ops_) {
    op.x1 += left, op.x2 += left, op.y1 += top, op.y2 += top;
    ops_.push_back(op);
  }
}

std::unique_ptr<tk::BitmapPeer> HeadlessBitmap::Clone() const {
  return std::make_unique<HeadlessBitmap>(*this);
}

HeadlessWidgetSet::HeadlessWidgetSet(SimDesktop& desktop) : desktop_(desktop) {
  // Runs the form's handler inside the call that activates the window; windows that belong to no
  // form are passed over.
  desktop_.onActivate = [this](WindowHandle window) {
    auto it = forms_.find(window);
    if (it != forms_.end()) Activated(*it->second);
  };
  // Broadcasts and the desktop's changes are sent, not posted, on a real
  // desktop: each arrives wherever the thread next lets messages through,
  // inside a drag's placement step or a modal loop too. Each form's window
  // gets its own.
  desktop_.onBroadcast = [this](unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // The handle is captured, not the form, and looked up again on delivery, so a form that has
    // gone by then is skipped.
    for (const auto& entry : forms_)
      Post([this, window = entry.first, msg, wParam, lParam] {
        auto it = forms_.find(window);
        if (it != forms_.end()) it->second->DoMessage(msg, wParam, lParam);
      });
  };
  desktop_.onDesktopChange = [this] {
    for (const auto& entry : forms_)
      Post([this, window = entry.first] {
        auto it = forms_.find(window);
        if (it != forms_.end()) it->second->DoDesktopChange();
      });
  };
}

HeadlessWidgetSet::~HeadlessWidgetSet() {
  // The callbacks hold this object's address and the desktop is not owned here, so they must go
  // before this object does.
  desktop_.onActivate = nullptr;
  desktop_.onBroadcast = nullptr;
  desktop_.onDesktopChange = nullptr;
}

// A count rather than a flag, since one activation can set off another. MessageBox reads it to
// record whether a box opened during an activation, so it must come down again when the handler
// throws.
void HeadlessWidgetSet::Activated(tk::Form& form) {
  ++activating_;
  try {
    form.DoActivate();
  } catch (...) {
    --activating_;
    throw;
  }
  --activating_;
}

std::unique_ptr<tk::FormPeer> HeadlessWidgetSet::CreateForm(tk::Form& form) {
  return std::make_unique<HeadlessForm>(*this, form);
}

std::unique_ptr<tk::TimerPeer> HeadlessWidgetSet::CreateTimer(tk::Timer& timer) {
  return std::make_unique<HeadlessTimer>(*this, timer);
}

std::unique_ptr<tk::TrayPeer> HeadlessWidgetSet::CreateTray(tk::TrayIcon&) {
  return std::make_unique<HeadlessTray>(*this);
}

std::unique_ptr<tk::BitmapPeer> HeadlessWidgetSet::CreateBitmap() {
  return std::make_unique<HeadlessBitmap>();
}

// Also runs events that are posted while it drains the queue. Each event leaves the queue before
// it runs, so a handler that calls back in here does not run it twice.
void HeadlessWidgetSet::ProcessMessages() {
  timeline.push_back("process messages");
  while (!queue_.empty()) {
    auto event = std::move(queue_.front());
    queue_.pop_front();
    event();
  }
}

// Runs one event, or one idle call when none waits. With no idle callback nothing could ever wake
// the loop, so it throws instead of hanging.
void HeadlessWidgetSet::HandleMessage() {
  if (queue_.empty()) {
    if (!onIdle) throw std::logic_error("headless message loop would wait forever");
    onIdle();
    return;
  }
  auto event = std::move(queue_.front());
  queue_.pop_front();
  event();
}

// Runs body as a modal box: the owner, or the foreground window when no form is given, is disabled
// and no window is active meanwhile. With eight boxes open a ninth throws before anything is
// changed.
template <class Body>
auto HeadlessWidgetSet::RunBox(tk::Form* ownerForm, Body body) {
  // Boxes that keep opening one another would never end on a real desktop.
  if (openBoxes >= 8) throw std::logic_error("message boxes keep opening one another");
  const WindowHandle owner = ownerForm != nullptr ? ownerForm->Handle() : desktop_.GetForegroundWindow();
  SimWindow* ownerWindow = desktop_.Find(owner);
  // A nested box on the same owner finds it disabled already and leaves it so; the box that
  // disabled it enables it again.
  const bool disabledOwner = ownerWindow != nullptr && ownerWindow->enabled;
  if (disabledOwner) ownerWindow->enabled = false;
  mostOpenBoxes = std::max(mostOpenBoxes, ++openBoxes);
  desktop_.Activate(0);
  const auto close = [&] {
    --openBoxes;
    // Looked up afresh, as the owner's window may have been destroyed while the box was open.
    if (SimWindow* w = desktop_.Find(owner); w != nullptr && disabledOwner) w->enabled = true;
    desktop_.ActivateTopmost();
  };
  try {
    auto result = body();
    close();
    return result;
  } catch (...) {
    close();
    throw;
  }
}

int HeadlessWidgetSet::MessageBox(tk::Form* owner, const std::string& text,
                                  const std::string& caption, unsigned flags) {
  messageBoxes.push_back({text, caption, flags, activating_ > 0, owner});
  // A copy, because the callback may open another box, and growing messageBoxes would leave a
  // reference into it dangling. The call is recorded before RunBox, so a box refused by the limit
  // is listed too.
  const MessageBoxCall call = messageBoxes.back();
  return RunBox(owner, [&] { return onMessageBox ? onMessageBox(call) : tk::kIdOk; });
}

bool HeadlessWidgetSet::ChooseColour(tk::Form* owner, Colour initial, Colour& chosen) {
  // Without a chooser the result is false, as for a cancelled dialog, and chosen is left
  // untouched.
  return RunBox(owner, [&] { return colourChooser ? colourChooser(initial, chosen) : false; });
}

tk::Form* HeadlessWidgetSet::ActiveForm() {
  // Null when the foreground window is not one of this widget set's forms.
  auto it = forms_.find(desktop_.GetForegroundWindow());
  return it != forms_.end() ? it->second : nullptr;
}

}  // namespace tmy::sim
