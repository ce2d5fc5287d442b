#include "toolkit/controls.h"

#include <algorithm>
#include <exception>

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

void Image::ClearPicture() {
  pictureWidth_ = pictureHeight_ = 0;
  Peer().ClearPicture();
}

void Image::SetPicture(const Bitmap& bitmap) {
  pictureWidth_ = bitmap.Width();
  pictureHeight_ = bitmap.Height();
  Peer().SetPicture(bitmap.Peer());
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
  if (Owner().App().Widgets().ChooseColour(colour_, chosen)) SetButtonColor(chosen);
}

void Button::DoClick() {
  Control::DoClick();
  if (modalResult_ != kMrNone) Owner().SetModalResult(modalResult_);
}

Form::Form(Application& app, const std::string& caption, BorderStyle border)
    : app_(app), peer_(app.Widgets().CreateForm(*this)), caption_(caption), border_(border) {
  peer_->SetCaption(caption);
}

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

void Form::Show() {
  if (!visible_ && OnShow) OnShow();
  visible_ = true;
  peer_->SetVisible(true);
}

void Form::Hide() {
  visible_ = false;
  peer_->SetVisible(false);
}

void Form::DoClose() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  if (!canClose) return;
  if (OnClose) OnClose();
  Hide();
}

void Form::Close() {
  if (modal_) {
    if (modalResult_ == kMrNone) SetModalResult(kMrCancel);
    return;
  }
  DoClose();
}

void Form::SetModalResult(int result) {
  modalResult_ = result;
  if (modal_) app_.Widgets().WakeUp();
}

int Form::ShowModal() {
  modal_ = true;
  modalResult_ = kMrNone;
  app_.modalStack_.push_back(this);
  Show();
  while (modalResult_ == kMrNone && !app_.Terminated()) app_.HandleMessage();
  app_.modalStack_.pop_back();
  modal_ = false;
  const int result = modalResult_;
  DoClose();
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

void Form::DoCancelKey() {
  for (auto& c : controls_) {
    if (c->Kind() == ControlKind::Button && static_cast<Button&>(*c).cancel) {
      c->DoClick();
      return;
    }
  }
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

Application::~Application() {
  // Forms go in the reverse order of their creation, each told first.
  while (!forms_.empty()) {
    Form& form = *forms_.back();
    if (form.OnDestroy) form.OnDestroy();
    forms_.pop_back();
  }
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

void Application::RunQueued() {
  auto released = std::move(released_);
  released_.clear();
  for (Form* form : released) DestroyForm(*form);
}

void Application::ProcessMessages() {
  RunQueued();
  widgets_.ProcessMessages();
}

void Application::HandleMessage() {
  RunQueued();
  widgets_.HandleMessage();
}

void Application::Run() {
  while (!terminated_) HandleMessage();
}

void Application::Terminate() {
  terminated_ = true;
  widgets_.WakeUp();
}

void Application::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    widgets_.MessageBox(e.what(), title_, kMbIconError);
  }
}

void Application::QueueAsyncCall(std::function<void()> call) {
  widgets_.QueueCall([this, call = std::move(call)] { Dispatch(call); });
}

int Application::MessageBox(const std::string& text, const std::string& caption,
                            unsigned flags) {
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
  return widgets_.MessageBox(text, shown, flags);
}

}  // namespace tmy::tk
