#include "tray/uStart.h"

#include <algorithm>
#include <vector>

#include "dialogs/help.h"
#include "dialogs/uabout.h"
#include "forms/layout_tray.h"
#include "overlay/mainunit.h"
#include "overlay/ufakeokno.h"
#include "settings/hotkeys.h"
#include "settings/uoptions.h"

namespace tmy {

TfStart::TfStart(tk::Application& app, Program& program)
    : tk::Form(app, forms::tray::kCaption, tk::BorderStyle::Dialog), tic(app.Widgets()), p_(program) {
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

  OnCreate = [this] { FormCreate(); };
  OnWindowStateChange = [this] { FormWindowStateChange(); };
  OnClose = [this] { FormClose(); };
  OnDestroy = [this] { FormDestroy(); };
}

void TfStart::FormCreate() {
  CreateHot();

  // Computed anew whenever the overlay takes a changed desktop.
  p_.MonitorsDiffer = HeightsDiffer(p_.wm.Monitors());

  SetTop(forms::tray::kTop);
  Hide();
}

// A work area that reaches past its monitor (Wine reports the old one for a
// while after the resolution changes) is cut at the monitor's bottom: the
// overlay never stands where no screen is.
int WorkAreaHeight(const Monitor& m) {
  return std::min(m.workArea.bottom, m.bounds.bottom) - m.workArea.top;
}

bool HeightsDiffer(const std::vector<Monitor>& monitors) {
  const int height = monitors[0].bounds.Height();
  return std::any_of(monitors.begin(), monitors.end(),
                     [height](const Monitor& m) { return m.bounds.Height() != height; });
}

void TfStart::FormWindowStateChange() {
  TForm1& overlay = *p_.Form1;
  if (overlay.State() != tk::WindowState::Minimized) return;
  overlay.SetWindowState(tk::WindowState::Normal);
  overlay.Hide();
  overlay.SetShowInTaskbar(false);
}

void TfStart::FormClose() { UnregisterHotkeys(); }

void TfStart::FormDestroy() { UnregisterHotkeys(); }

// Unregistering an id twice does no harm, so close and destroy both do it.
void TfStart::UnregisterHotkeys() {
  p_.wm.UnregisterHotKey(Handle(), kHotkeyGrid);
  p_.wm.UnregisterHotKey(Handle(), kHotkeyUndo);
}

void TfStart::fsGridClick() { ToggleGrid(true); }

void TfStart::ticClick() { ToggleGrid(false); }

void TfStart::ticMouseMove() {}

void TfStart::pUndoClick() { p_.Form1->PopUndo(); }

void TfStart::MenuItem5Click() {
  Tfoptions& dialog = *p_.foptions;
  if (dialog.Showing()) return;
  if (p_.DesktopChanged) TakeDesktop();
  dialog.Labelx106.SetText(TransparencyText(p_.GridTransparency));
  dialog.ShowGridCount();
  dialog.ColorButton1.SetButtonColor(p_.GridColor);
  dialog.ShowHotkeys();
  p_.Form1->Show();
  // The tracker raises a shown overlay that is not yet topmost above every
  // window, which would bury the dialog under it. Made topmost now, before
  // the dialog shows, the overlay stays behind it.
  p_.wm.SetTopmost(p_.Form1->Handle());
  dialog.ShowModal();
}

void TfStart::MenuItem3Click() {
  // No caption of its own: the toolkit's standard one for information boxes.
  App().MessageBox(HelpText(HotkeyName(p_.HotkeyGrid), HotkeyName(p_.HotkeyUndo)), "",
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
  RegisterHotkeys();
}

// A hotkey another program holds stays missing and is only noted, for the
// settings dialog to say; the menu and the icon still do its work. The
// menu names the keys chosen.
void TfStart::RegisterHotkeys() {
  gridTaken_ = !p_.wm.RegisterHotKey(Handle(), kHotkeyGrid, HotkeyModifiers(p_.HotkeyGrid),
                                     HotkeyKey(p_.HotkeyGrid));
  undoTaken_ = !p_.wm.RegisterHotKey(Handle(), kHotkeyUndo, HotkeyModifiers(p_.HotkeyUndo),
                                     HotkeyKey(p_.HotkeyUndo));
  PopUp1.items[forms::tray::kFsGridIndex].shortcut = HotkeyName(p_.HotkeyGrid);
  PopUp1.items[forms::tray::kPUndoIndex].shortcut = HotkeyName(p_.HotkeyUndo);
}

void TfStart::ChangeHotkeys(std::uint32_t grid, std::uint32_t undo) {
  UnregisterHotkeys();
  p_.HotkeyGrid = grid;
  p_.HotkeyUndo = undo;
  lent_ = false;
  RegisterHotkeys();
}

void TfStart::LendHotkeys(bool lent) {
  if (lent == lent_) return;
  lent_ = lent;
  if (lent)
    UnregisterHotkeys();
  else
    RegisterHotkeys();
}

bool TfStart::HotkeyTaken(int id) const {
  if (id == kHotkeyGrid) return gridTaken_;
  if (id == kHotkeyUndo) return undoTaken_;
  return false;
}

void TfStart::HotKeyPressed(std::int32_t Id) {
  if (Id == kHotkeyGrid) ToggleGrid(true);
  if (Id == kHotkeyUndo) p_.Form1->PopUndo();
}

// The toggle keeps no state of its own: other paths hide the overlay too.
void TfStart::ToggleGrid(bool replace) {
  TForm1& overlay = *p_.Form1;
  p_.LiveMove = false;
  overlay.Timer10.SetEnabled(false);
  if (overlay.Showing()) {
    overlay.Hide();
    return;
  }
  if (p_.DesktopChanged) TakeDesktop();
  if (!replace) {
    overlay.Show();
    return;
  }
  // The new height rebuilds the grid before the overlay shows; the width is
  // the virtual desktop's (taken at creation or from a changed desktop), so
  // the left edge is the virtual screen's.
  overlay.SetHeight(WorkAreaHeight(p_.wm.Monitors()[0]));
  overlay.Show();
  overlay.SetTop(0);
  overlay.SetLeft(p_.wm.VirtualScreenLeft());
}

// Docking brings several messages in a row: each only marks the desktop as
// changed, and the one rebuild waits for the next showing.
void TfStart::DesktopChange() {
  p_.DesktopChanged = true;
  // Messages can come while start-up still creates the forms; the overlay
  // then takes the desktop when it is first shown.
  if (p_.foptions != nullptr && p_.foptions->Showing()) {
    TakeDesktop();
    p_.foptions->ShowGridCount();
    return;
  }
  if (p_.Form1 == nullptr || !p_.Form1->Showing()) return;
  // Hidden as Alt+W hides it, mid-drag too: with LiveMove cleared no move
  // places anything with the old cells. The frame drawn on them goes first.
  if (p_.fakeOkno != nullptr && p_.fakeOkno->Showing()) p_.fakeOkno->Hide();
  ToggleGrid(true);
}

void TfStart::TakeDesktop() {
  p_.DesktopChanged = false;
  const std::vector<Monitor> monitors = p_.wm.Monitors();
  const int count = static_cast<int>(monitors.size());
  // The per-monitor count stays, as a restart would load it. The same
  // number of monitors keeps the count itself: a moved taskbar must not
  // turn the 13 columns someone chose on two monitors into 12.
  if (count != p_.DesktopMonitors) {
    p_.GridCount = std::max(p_.GridCount / std::max(p_.DesktopMonitors, 1), 1) * count;
    p_.DesktopMonitors = count;
  }
  p_.MonitorsDiffer = HeightsDiffer(monitors);

  TForm1& overlay = *p_.Form1;
  const int width = p_.wm.VirtualScreenWidth();
  const int height = WorkAreaHeight(monitors[0]);
  // One rebuild: the resize's, or, when the size stays, one asked for, as
  // the number of monitors and with it the grid count can change all the same.
  const bool resized = width != overlay.Width() || height != overlay.Height();
  overlay.SetBounds(p_.wm.VirtualScreenLeft(), 0, width, height);
  if (!resized) overlay.RisiMrezo();
}

void StartWndProc(Program& program, unsigned msg, std::uintptr_t wParam, std::intptr_t) {
  // The id travels in wParam; it is compared as a 32-bit number.
  if (msg == kWmHotkey) program.fStart->HotKeyPressed(static_cast<std::int32_t>(wParam));
  if (msg == kWmDisplayChange || (msg == kWmSettingChange && wParam == kSpiSetWorkArea))
    program.fStart->DesktopChange();
}

}  // namespace tmy
