// The tray form: the application's main form, never shown. It owns the
// notification-area icon with its menu and the two global hotkeys the user
// chooses, and shows and hides the grid overlay.
#pragma once

#include <cstdint>

#include "app/program.h"
#include "settings/hotkeys.h"
#include "toolkit/controls.h"

namespace tmy {

class TfStart : public tk::Form {
 public:
  TfStart(tk::Application& app, Program& program);

  tk::TrayIcon tic;
  tk::PopupMenu PopUp1;

  void FormCreate();
  void FormWindowStateChange();
  void FormClose();
  void FormDestroy();
  void fsGridClick();
  void ticClick();
  void ticMouseMove();
  void pUndoClick();
  void MenuItem5Click();
  void MenuItem3Click();
  void MenuItem1Click();
  void MenuItem2Click();

  void CreateHot();
  void HotKeyPressed(std::int32_t Id);
  // Puts these keys in force at once, each where the system lets it, and
  // says which were refused; the keys in force are the program's GridKey and
  // UndoKey, and the menu names them.
  Refusals ApplyHotkeys(std::uint32_t grid, std::uint32_t undo);
  // Lent to a hotkey field while it has the keyboard, given back after.
  HotkeyRegistration& Hotkeys() { return hotkeys_; }
  const HotkeyRegistration& Hotkeys() const { return hotkeys_; }
  // Shows the overlay when hidden, hides it when showing. With `replace` the
  // overlay comes up on the first monitor's work-area height at the virtual
  // screen's left edge.
  void ToggleGrid(bool replace);

  // The monitors, the resolution or the work area changed (the application's
  // OnDesktopChange, once for a burst). A grid on screen is hidden, as Alt+W
  // hides it; the next showing takes the new desktop. With the settings
  // dialog open, the desktop is taken at once, so the dialog shows its
  // figures.
  void DesktopChange();
  // Where the monitors are asked anew (a showing of the grid or of the
  // dialog): a change the system has told, or one its monitor list shows
  // before the message comes, is taken; else the desktop taken stands.
  void AskDesktop();
  // Covers the desktop `now`: the overlay takes the layout's bounds, the
  // grid is rebuilt once, MonitorsDiffer is computed anew, the grid count
  // follows the number of monitors, and an open settings dialog shows it.
  void TakeDesktop(DesktopLayout now);

 private:
  void NameHotkeys();
  Program& p_;
  HotkeyRegistration hotkeys_;
};

// Every message of the tray form's window passes through here first; a
// hotkey message goes on to the tray form's HotKeyPressed.
void StartWndProc(Program& program, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace tmy
