#include "tray/uStart.h"

#include "dialogs/help.h"
#include "dialogs/uabout.h"
#include "forms/layout_tray.h"
#include "overlay/mainunit.h"
#include "overlay/ufakeokno.h"
#include "settings/hotkeys.h"
#include "settings/settings_store.h"
#include "settings/uoptions.h"

namespace tmy {

TfStart::TfStart(tk::Application& app, Program& program)
    : tk::Form(app, forms::tray::kCaption, tk::BorderStyle::Dialog),
      tic(app.Widgets()),
      p_(program),
      hotkeys_(program.wm, app.Widgets()) {
  using namespace forms::tray;
  SetShowInTaskbar(false);

  PopUp1.items = {
      {kFsGridCaption, kFsGridShortcut, [this] { fsGridClick(); }},
      {kSeparator, "", nullptr},
      {kPUndoCaption, kPUndoShortcut, [this] { pUndoClick(); }},
      {kSeparator, "", nullptr},
      {kMenuItem5Caption, "", [this] { MenuItem5Click(); }},
      {kMenuItem3Caption, "", [this] { MenuItem3Click(); }},
      {kMenuItem1Caption, "", [this] { MenuItem1Click(); }},
      {kMenuItem2Caption, "", [this] { MenuItem2Click(); }},
  };
  // A right-button release opens the menu; the toolkit does that.
  tic.popupMenu = &PopUp1;
  tic.OnClick = [this] { ticClick(); };
  tic.OnMouseMove = [this] { ticMouseMove(); };
  tic.SetVisible(true);

  app.OnDesktopChange = [this] { DesktopChange(); };
  OnCreate = [this] { FormCreate(); };
  OnWindowStateChange = [this] { FormWindowStateChange(); };
  OnClose = [this] { FormClose(); };
  OnDestroy = [this] { FormDestroy(); };
}

void TfStart::FormCreate() {
  CreateHot();

  SetTop(forms::tray::kTop);
  Hide();
}

void TfStart::FormWindowStateChange() {
  TForm1& overlay = *p_.Form1;
  if (overlay.State() != tk::WindowState::Minimized) return;
  overlay.SetWindowState(tk::WindowState::Normal);
  overlay.Hide();
  overlay.SetShowInTaskbar(false);
}

void TfStart::FormClose() { hotkeys_.Release(); }

void TfStart::FormDestroy() { hotkeys_.Release(); }

void TfStart::fsGridClick() { ToggleGrid(true); }

void TfStart::ticClick() { ToggleGrid(false); }

void TfStart::ticMouseMove() {}

void TfStart::pUndoClick() { p_.Form1->PopUndo(); }

void TfStart::MenuItem5Click() {
  Tfoptions& dialog = *p_.foptions;
  if (dialog.Showing()) return;
  dialog.Labelx106.SetText(TransparencyText(p_.GridTransparency));
  dialog.ShowGridCount();
  dialog.ColorButton1.SetButtonColor(p_.GridColor);
  dialog.ShowHotkeys();
  // After the figures, whose change lets messages through: a change of the
  // desktop told meanwhile is taken before the overlay shows. The dialog's
  // activation shows the figures of the desktop taken.
  AskDesktop();
  p_.Form1->Show();
  dialog.ShowModal();
}

void TfStart::MenuItem3Click() {
  // No caption of its own: the toolkit's standard one for information boxes.
  App().MessageBox(HelpText(HotkeyName(p_.GridKey), HotkeyName(p_.UndoKey)), "",
                   tk::kMbIconInformation | tk::kMbOk);
}

void TfStart::MenuItem1Click() {
  // The menu stays usable from the About box's nested loop; one box is enough.
  if (!p_.About->Showing()) p_.About->ShowModal();
}

void TfStart::MenuItem2Click() { App().Terminate(); }

// The keys are read here, before the overlay loads the other settings, so
// that no default is held for a moment in place of the user's choice.
void TfStart::CreateHot() {
  OnMessage = [this](unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
    StartWndProc(p_, msg, wParam, lParam);
  };
  LoadHotkeys(p_);
  // A hotkey another program holds stays missing and is only noted, for the
  // settings dialog to say; the menu and the icon still do its work.
  hotkeys_.Register(Handle(), p_.GridKey, p_.UndoKey);
  NameHotkeys();
}

void TfStart::NameHotkeys() {
  PopUp1.items[forms::tray::kFsGridIndex].shortcut = HotkeyName(p_.GridKey);
  PopUp1.items[forms::tray::kPUndoIndex].shortcut = HotkeyName(p_.UndoKey);
}

Refusals TfStart::ApplyHotkeys(std::uint32_t grid, std::uint32_t undo) {
  const Refusals refused = hotkeys_.Apply(grid, undo);
  p_.GridKey = hotkeys_.Key(Hotkey::Grid);
  p_.UndoKey = hotkeys_.Key(Hotkey::Undo);
  NameHotkeys();
  return refused;
}

// A held key's repeats press nothing.
void TfStart::HotKeyPressed(std::int32_t Id) {
  const std::optional<Hotkey> pressed = hotkeys_.Pressed(Id);
  if (pressed == Hotkey::Grid) ToggleGrid(true);
  if (pressed == Hotkey::Undo) p_.Form1->PopUndo();
}

// The toggle keeps no state of its own: other paths hide the overlay too.
void TfStart::ToggleGrid(bool replace) {
  TForm1& overlay = *p_.Form1;
  overlay.EndPlacement();
  if (overlay.Showing()) {
    overlay.Hide();
    return;
  }
  AskDesktop();
  if (!replace) {
    overlay.Show();
    return;
  }
  // The new height rebuilds the grid before the overlay shows; the width is
  // the virtual desktop's (taken at creation or from a changed desktop), so
  // the left edge is the virtual screen's.
  const Rect bounds = p_.Desktop.OverlayBounds();
  overlay.SetHeight(bounds.Height());
  overlay.Show();
  overlay.SetTop(bounds.top);
  overlay.SetLeft(bounds.left);
}

// Docking brings several messages in a row; the application raises one
// change for them. A hidden grid waits for its next showing.
void TfStart::DesktopChange() {
  p_.DesktopChanged = true;
  // A change can come while start-up still creates the forms; the overlay
  // then takes the desktop when it is first shown.
  if (p_.foptions != nullptr && p_.foptions->Showing() && p_.Form1 != nullptr) {
    AskDesktop();
    return;
  }
  if (p_.Form1 == nullptr || !p_.Form1->Showing()) return;
  // Hidden as Alt+W hides it, mid-drag too: with LiveMove cleared no move
  // places anything with the old cells. The frame drawn on them goes first.
  if (p_.fakeOkno != nullptr && p_.fakeOkno->Showing()) p_.fakeOkno->Hide();
  ToggleGrid(true);
}

void TfStart::AskDesktop() {
  DesktopLayout now = DesktopLayout::Read(p_.wm);
  if (p_.DesktopChanged || now != p_.Desktop) TakeDesktop(std::move(now));
}

void TfStart::TakeDesktop(DesktopLayout now) {
  p_.GridCount = now.CarriedGridCount(p_.GridCount, p_.Desktop);
  p_.TakeDesktop(std::move(now));

  TForm1& overlay = *p_.Form1;
  // One rebuild: the size can stay while the number of monitors, and with
  // it the grid count, changes all the same; an open settings dialog moves
  // its count to the new one.
  const TForm1::RebuildBatch oneRebuild(overlay);
  const Rect bounds = p_.Desktop.OverlayBounds();
  overlay.SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
  overlay.RisiMrezo();
  if (p_.foptions != nullptr && p_.foptions->Showing()) p_.foptions->ShowGridCount();
}

void StartWndProc(Program& program, unsigned msg, std::uintptr_t wParam, std::intptr_t) {
  // The id travels in wParam; it is compared as a 32-bit number.
  if (msg == kWmHotkey) program.fStart->HotKeyPressed(static_cast<std::int32_t>(wParam));
}

}  // namespace tmy
