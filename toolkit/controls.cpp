#include "toolkit/controls.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "toolkit/window_order.h"

namespace tmy::tk {

Bitmap::Bitmap(WidgetSet& widgets) : peer_(widgets.CreateBitmap()) {}

void Bitmap::SetSize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  peer_->SetSize(width_, height_);
}

Control::Control(Form& form, ControlKind kind, Control* parent)
    : form_(form), kind_(kind), parent_(parent), peer_(form.Peer().CreateControl(*this)) {}

void Control::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  peer_->SetBounds(left, top, width, height);
}

void Control::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  peer_->SetText(text);
}

void Control::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  peer_->SetHint(hint);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  peer_->SetVisible(visible);
}

void Control::DoClick() {
  if (OnClick) OnClick();
}

bool Control::Focusable() const {
  switch (kind_) {
    case ControlKind::Edit:
    case ControlKind::TrackBar:
    case ControlKind::CheckBox:
    case ControlKind::ColorButton:
    case ControlKind::Button:
    case ControlKind::HotKey: return true;
    default: return false;
  }
}

// "&&" shows one '&' and marks nothing.
unsigned Control::AccessKey() const {
  for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
    if (text_[i] != '&') continue;
    if (text_[i + 1] != '&') return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(text_[i + 1])));
    ++i;
  }
  return 0;
}

void Image::ClearPicture() { Peer().ClearPicture(); }

void Image::SetPictures(const std::vector<Placed>& pictures) {
  std::vector<PlacedPeer> peers;
  peers.reserve(pictures.size());
  for (const Placed& p : pictures) peers.push_back({&p.bitmap.Peer(), p.left, p.top});
  Peer().SetPictures(peers);
}

void Image::DoMouseDown(MouseButton button, int x, int y) {
  if (OnMouseDown) OnMouseDown(button, x, y);
}

void Image::DoMouseMove(int x, int y) {
  if (OnMouseMove) OnMouseMove(x, y);
}

void Image::DoMouseUp(MouseButton button, int x, int y) {
  if (OnMouseUp) OnMouseUp(button, x, y);
}

TrackBar::TrackBar(Form& form, int min, int max, int lineSize, int position)
    : Control(form, ControlKind::TrackBar, nullptr),
      min_(min), max_(max), lineSize_(lineSize), position_(position) {
  Peer().SetRange(min, max, lineSize);
  Peer().SetPosition(position);
}

void TrackBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  Peer().SetPosition(position);
  if (OnChange) OnChange();
}

void TrackBar::SetMin(int min) {
  min = std::min(min, max_);
  if (min == min_) return;
  min_ = min;
  Peer().SetRange(min_, max_, lineSize_);
  SetPosition(position_);
}

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Peer().SetChecked(checked);
  if (OnChange) OnChange();
}

ColorButton::ColorButton(Form& form, Colour colour)
    : Control(form, ControlKind::ColorButton, nullptr), colour_(colour) {
  Peer().SetColour(colour);
}

void ColorButton::SetButtonColor(Colour colour) {
  if (colour == colour_) return;
  colour_ = colour;
  Peer().SetColour(colour);
  if (OnColorChanged) OnColorChanged();
}

void ColorButton::DoClick() {
  Colour chosen = colour_;
  if (Owner().App().ChooseColour(colour_, chosen)) SetButtonColor(chosen);
}

void HotKey::SetValue(unsigned value) {
  value_ = value;
  Peer().SetHotKey(value);
}

// A key with no modifier, or with Shift alone, would take a letter from
// every program: the field puts Ctrl+Alt in their place, as the system's
// field does with the rules its backend gives it (HKM_SETRULES), and shows
// what it holds.
void HotKey::DoUserValue(unsigned value) {
  const unsigned flags = value >> 8;
  const unsigned held = flags & (kHotkeyfShift | kHotkeyfControl | kHotkeyfAlt);
  if ((value & 0xFF) != 0 && (held == 0 || held == kHotkeyfShift)) {
    value = (value & 0xFF) | ((flags & kHotkeyfExt) | kHotkeyfControl | kHotkeyfAlt) << 8;
    Peer().SetHotKey(value);
  }
  if (value == value_) return;
  value_ = value;
  if (OnChange) OnChange();
}

void HotKey::DoEnter() {
  if (hasKeyboard_) return;
  hasKeyboard_ = true;
  if (OnEnter) OnEnter();
}

void HotKey::DoExit() {
  if (!hasKeyboard_) return;
  hasKeyboard_ = false;
  if (OnExit) OnExit();
}

void Button::DoClick() {
  Control::DoClick();
  if (modalResult_ != kMrNone) Owner().SetModalResult(modalResult_);
}

Form::Form(Application& app, const std::string& caption, BorderStyle border, FormInput input)
    : app_(app),
      peer_(app.Widgets().CreateForm(*this)),
      caption_(caption),
      border_(border),
      input_(input) {
  activateOnShow = TakesInput();
  peer_->SetCaption(caption);
  app_.screen_.push_back(this);
}

Form::~Form() { std::erase(app_.screen_, this); }

void Form::ApplyBounds() {
  boundsPending_ = false;
  peer_->SetBounds(left_, top_, width_, height_);
}

void Form::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (boundsBatches_ > 0) {
    boundsPending_ = true;
    resizePending_ = resizePending_ || resized;
    return;
  }
  ApplyBounds();
  if (resized) Resized();
}

void Form::Resized() {
  LayoutAligned();
  if (OnResize) OnResize();
}

// The new shape before the move: a window that grows never shows for a
// moment cut to its old region.
void Form::EndBoundsBatch() {
  if (resizePending_) {
    resizePending_ = false;
    Resized();
  }
  if (boundsPending_) ApplyBounds();
}

void Form::LayoutAligned() {
  for (auto& c : controls_) {
    if (!c->AlignClient()) continue;
    const Control* p = c->Parent();
    c->SetBounds(0, 0, p ? p->Width() : width_, p ? p->Height() : height_);
  }
}

void Form::SetAlphaBlend(bool on, int value) {
  alphaOn_ = on;
  alphaValue_ = value;
  peer_->SetAlpha(on, static_cast<std::uint8_t>(value));
}

void Form::SetWindowState(WindowState state) {
  state_ = state;
  peer_->SetWindowState(state);
}

void Form::SetShowInTaskbar(bool show) { peer_->SetShowInTaskbar(show); }

// The focus starts on the first tab stop; the window gives it to the active
// control when it is activated.
void Form::Show() {
  if (!visible_) {
    for (auto& c : controls_) c->DoFormShow();
    if (OnShow) OnShow();
  }
  visible_ = true;
  if (activateOnShow) {
    for (auto& c : controls_) {
      if (!c->IsTabStop()) continue;
      activeControl_ = c.get();
      break;
    }
  }
  peer_->SetVisible(true);
}

void Form::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (systemBoxes_ == 0) peer_->SetEnabled(enabled);
}

void Form::Hide() {
  const bool was = visible_;
  visible_ = false;
  peer_->SetVisible(false);
  if (was && OnHide) OnHide();
}

void Form::DoClose() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  if (!canClose) return;
  if (OnClose) OnClose();
  Hide();
  // Closing the main form ends the program, as Exit does.
  if (app_.MainForm() == this) app_.Terminate();
}

bool Form::Modal() const { return app_.IsModal(*this); }

void Form::Close() {
  if (Modal()) {
    if (modalResult_ == kMrNone) SetModalResult(kMrCancel);
    return;
  }
  DoClose();
}

void Form::SetModalResult(int result) {
  modalResult_ = result;
  if (Modal()) app_.Widgets().WakeUp();
}

// The form leaves the modal stack once it has closed, so that its window
// asks the application, while it hides, whether it was showing modally.
int Form::ShowModal() {
  modalResult_ = kMrNone;
  const std::vector<Form*> disabled = app_.DisableForms(this);
  SetEnabled(true);
  app_.modalStack_.push_back(this);
  Show();
  while (modalResult_ == kMrNone && !app_.Terminated()) app_.HandleMessage();
  // Before this form hides, so the activation passes to one of the others.
  app_.EnableForms(disabled);
  const int result = modalResult_;
  DoClose();
  std::erase(app_.modalStack_, this);
  app_.FrontAfterClose(nullptr);
  return result;
}

void Form::BringToFront() {
  if (Form* modal = app_.ModalForm(); modal != nullptr && modal != this) return;
  peer_->BringToFront();
}

void Form::SetActiveControl(Control& control) {
  activeControl_ = &control;
  if (visible_) control.SetFocus();
}

void Form::DoActivate() {
  if (OnActivate) OnActivate();
}

void Form::DoWindowStateChange(WindowState state) {
  state_ = state;
  if (OnWindowStateChange) OnWindowStateChange();
}

void Form::DoMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (OnMessage) OnMessage(msg, wParam, lParam);
}

void Form::DoEndSession() { app_.EndSession(); }

void Form::DoDesktopChange() { app_.DesktopChanged(); }

bool Form::SpacePresses() const {
  const Control* focused = activeControl_;
  return focused != nullptr && focused->Focusable() && focused->Kind() != ControlKind::Edit &&
         focused->Kind() != ControlKind::TrackBar && focused->Kind() != ControlKind::HotKey;
}

// Space, Enter and Esc press once per press: a held key's repeats would
// otherwise toggle a checkbox over and over, or close a box and then press
// what lies beneath it.
bool Form::DoKeyDown(unsigned key, unsigned shift, bool repeat) {
  if (OnKeyDown && OnKeyDown(key, shift)) return true;
  Control* focused = activeControl_;
  // A hotkey field takes every combination but Tab, Enter and Esc, as the
  // system's dialogs give it them: Alt+letter is a key to set, not an access key.
  if (focused != nullptr && focused->Kind() == ControlKind::HotKey && key != kVkTab &&
      key != kVkReturn && key != kVkEscape)
    return false;
  const bool modified = (shift & (kCtrlKey | kAltKey)) != 0;
  switch (key) {
    case kVkTab:
      return !modified && SelectNext((shift & kShiftKey) == 0);
    case kVkSpace:
      // Presses what the focus is on when it comes up; a checkbox toggles.
      // Shift and Ctrl change nothing, as on the system's buttons; Alt+Space
      // is the window menu's.
      if ((shift & kAltKey) != 0 || !SpacePresses()) return false;
      if (!repeat) spaceDown_ = focused;
      return true;
    case kVkReturn: {
      if (modified) return false;
      Control* pressed = focused;
      if (pressed == nullptr ||
          (pressed->Kind() != ControlKind::Button && pressed->Kind() != ControlKind::ColorButton))
        pressed = FindButton(&Button::isDefault);
      if (pressed == nullptr) return false;
      if (!repeat) pressed->DoClick();
      return true;
    }
    case kVkEscape: {
      Button* cancel = modified ? nullptr : FindButton(&Button::cancel);
      if (cancel == nullptr) return false;
      if (!repeat) cancel->DoClick();
      return true;
    }
    case kVkLeft:
    case kVkUp:
    case kVkRight:
    case kVkDown:
      if (modified || focused == nullptr || focused->Kind() != ControlKind::TrackBar) return false;
      static_cast<TrackBar&>(*focused).Step(key == kVkRight || key == kVkDown ? 1 : -1);
      return true;
    default: return PressAccessKey(key, shift, repeat);
  }
}

// The focus moving away in between, by Tab or a click, presses nothing. A
// key-up whose key-down the control had itself goes to the control too, or
// a button would stay drawn pushed.
bool Form::DoKeyUp(unsigned key) {
  if (key != kVkSpace || spaceDown_ == nullptr) return false;
  Control* pressed = spaceDown_;
  spaceDown_ = nullptr;
  if (pressed == activeControl_ && SpacePresses()) pressed->DoClick();
  return true;
}

// In the order the controls were added, which is the tab order. From a
// control outside it (a trackbar the user clicked) the next one along.
bool Form::SelectNext(bool forward) {
  const int count = static_cast<int>(controls_.size());
  int from = forward ? -1 : count;
  for (int i = 0; i < count; ++i)
    if (controls_[i].get() == activeControl_) from = i;
  for (int step = 1; step <= count; ++step) {
    const int i = ((from + (forward ? step : -step)) % count + count) % count;
    if (!controls_[i]->IsTabStop()) continue;
    SetActiveControl(*controls_[i]);
    return true;
  }
  return false;
}

Button* Form::FindButton(bool Button::*role) {
  for (auto& c : controls_) {
    if (c->Kind() != ControlKind::Button || !c->Visible()) continue;
    auto& button = static_cast<Button&>(*c);
    if (button.*role) return &button;
  }
  return nullptr;
}

// Alt with the key, or the key alone where the focus takes no typing.
bool Form::PressAccessKey(unsigned key, unsigned shift, bool repeat) {
  const bool alnum = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (!alnum || (shift & kCtrlKey) != 0) return false;
  if ((shift & kAltKey) == 0 && activeControl_ != nullptr &&
      activeControl_->Kind() == ControlKind::Edit)
    return false;
  for (auto& c : controls_) {
    if (!c->Visible() || c->AccessKey() != key) continue;
    if (c->Focusable()) SetActiveControl(*c);
    if (!repeat && c->Kind() != ControlKind::Edit && c->Kind() != ControlKind::TrackBar) c->DoClick();
    return true;
  }
  return false;
}

Timer::Timer(WidgetSet& widgets, unsigned intervalMs, bool enabled)
    : peer_(widgets.CreateTimer(*this)), interval_(intervalMs), enabled_(enabled) {
  peer_->Set(enabled, intervalMs);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  peer_->Set(enabled, interval_);
}

void Timer::DoTick() {
  if (enabled_ && OnTimer) OnTimer();
}

void PopupMenu::DoClick(std::size_t index) {
  if (index < items.size() && items[index].OnClick) items[index].OnClick();
}

TrayIcon::TrayIcon(WidgetSet& widgets) : peer_(widgets.CreateTray(*this)) {}

void TrayIcon::SetVisible(bool visible) {
  visible_ = visible;
  peer_->SetVisible(visible);
}

void TrayIcon::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  peer_->SetHint(hint);
}

void TrayIcon::ShowBalloon(const std::string& title, const std::string& text) {
  if (visible_) peer_->ShowBalloon(title, text);
}

void TrayIcon::DoMouseUp(MouseButton button) {
  if (button == MouseButton::Left) {
    if (OnClick) OnClick();
  } else if (button == MouseButton::Right && popupMenu != nullptr) {
    peer_->PopUp(*popupMenu);
  }
}

void TrayIcon::DoMouseMove() {
  if (OnMouseMove) OnMouseMove();
}

Application::Application(WidgetSet& widgets) : widgets_(widgets) { widgets.Attach(*this); }

Application::~Application() { DestroyForms(); }

// In the reverse order of their creation, each told first.
void Application::DestroyForms() {
  modalStack_.clear();
  while (!forms_.empty()) {
    Form& form = *forms_.back();
    if (form.OnDestroy) form.OnDestroy();
    if (mainForm_ == &form) mainForm_ = nullptr;
    forms_.pop_back();
  }
}

void Application::EndSession() {
  terminated_ = true;
  DestroyForms();
}

std::vector<Form*> Application::DisableForms(const Form* except) {
  std::vector<Form*> disabled;
  for (Form* f : screen_) {
    if (f == except || !f->Showing() || !f->Enabled()) continue;
    f->SetEnabled(false);
    disabled.push_back(f);
  }
  return disabled;
}

void Application::EnableForms(const std::vector<Form*>& forms) {
  for (Form* form : forms)
    if (std::find(screen_.begin(), screen_.end(), form) != screen_.end()) form->SetEnabled(true);
}

// The system gives the activation back to a box's owner itself; in front
// again, it stands above the windows the box's time let pass it (the
// tracker's topmost step, another program's).
void Application::FrontAfterClose(Form* boxOwner) {
  if (Form* modal = ModalForm(); modal != nullptr && modal->Showing()) {
    modal->BringToFront();
    return;
  }
  if (boxOwner == nullptr || std::find(screen_.begin(), screen_.end(), boxOwner) == screen_.end())
    return;
  if (WindowOrder::Of(*this).MayActivate(*boxOwner)) boxOwner->BringToFront();
}

void Application::SetTitle(const std::string& title) {
  title_ = title;
  widgets_.SetApplicationTitle(title);
}

void Application::Loaded(Form& form) {
  if (form.OnCreate) form.OnCreate();
}

void Application::Release(Form& form) { released_.push_back(&form); }

void Application::DestroyForm(Form& form) {
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [&](const std::unique_ptr<Form>& f) { return f.get() == &form; });
  if (it == forms_.end()) return;
  if (form.OnDestroy) form.OnDestroy();
  if (mainForm_ == &form) mainForm_ = nullptr;
  forms_.erase(it);
}

void Application::DestroyReleasedForms() {
  auto released = std::move(released_);
  released_.clear();
  for (Form* form : released) DestroyForm(*form);
}

void Application::ProcessMessages() {
  DestroyReleasedForms();
  widgets_.ProcessMessages();
}

void Application::HandleMessage() {
  DestroyReleasedForms();
  widgets_.HandleMessage();
}

void Application::Run() {
  while (!terminated_) HandleMessage();
}

void Application::Terminate() {
  terminated_ = true;
  widgets_.CloseSystemBoxes();
  widgets_.WakeUp();
}

void Application::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    MessageBox(e.what(), title_, kMbIconError);
  }
}

void Application::QueueAsyncCall(std::function<void()> call) {
  widgets_.QueueCall([this, call = std::move(call)] { Dispatch(call); });
}

// The flag goes before the handler runs: a change that comes while it runs
// is raised again.
void Application::DesktopChanged() {
  if (desktopChangeQueued_) return;
  desktopChangeQueued_ = true;
  QueueAsyncCall([this] {
    desktopChangeQueued_ = false;
    if (OnDesktopChange) OnDesktopChange();
  });
}

int Application::MessageBox(const std::string& text, const std::string& caption,
                            unsigned flags, Form* owner) {
  // A box given no caption shows the toolkit's standard one for its kind.
  std::string shown = caption;
  if (shown.empty()) {
    switch (flags & 0xF0) {
      case kMbIconWarning: shown = "Warning"; break;
      case kMbIconInformation: shown = "Information"; break;
      case kMbIconError: shown = "Error"; break;
      default: shown = title_; break;
    }
  }
  return RunSystemBox(owner, 0,
                      [&](Form* boxOwner) { return widgets_.MessageBox(boxOwner, text, shown, flags); });
}

bool Application::ChooseColour(Colour initial, Colour& chosen) {
  return RunSystemBox(nullptr, false,
                      [&](Form* owner) { return widgets_.ChooseColour(owner, initial, chosen); });
}

// The owner is left to the system: were it disabled here, it would still be
// disabled when the box's window goes, and the system would activate
// another program's window instead.
// A box asked for by a form that has just been shown names that form: its
// activation may still be on its way, and an unowned box would then end up
// under it.
template <class Result, class Open>
Result Application::RunSystemBox(Form* owner, Result closed, Open open) {
  if (terminated_) return closed;
  const auto canOwn = [](const Form* f) { return f != nullptr && f->Showing() && f->Enabled(); };
  if (!canOwn(owner)) owner = widgets_.ActiveForm();
  if (!canOwn(owner)) owner = nullptr;
  const std::vector<Form*> disabled = DisableForms(owner);
  if (owner != nullptr) ++owner->systemBoxes_;
  const auto release = [this, owner] {
    if (owner == nullptr || std::find(screen_.begin(), screen_.end(), owner) == screen_.end()) return;
    // The system enabled its window again; a form disabled meanwhile is
    // disabled once more.
    if (--owner->systemBoxes_ == 0 && !owner->enabled_) owner->peer_->SetEnabled(false);
  };
  Result result = closed;
  ++openBoxes_;
  try {
    result = open(owner);
  } catch (...) {
    --openBoxes_;
    release();
    throw;
  }
  --openBoxes_;
  release();
  EnableForms(disabled);
  FrontAfterClose(owner);
  return result;
}

bool Application::IsModal(const Form& form) const {
  return std::find(modalStack_.begin(), modalStack_.end(), &form) != modalStack_.end();
}

}  // namespace tmy::tk
