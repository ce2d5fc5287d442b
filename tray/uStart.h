// The tray form: the application's main form, never shown. It owns the
// notification-area icon with its menu and the two global hotkeys, and
// shows and hides the grid overlay.
#pragma once

#include <cstdint>

#include "app/program.h"
#include "toolkit/controls.h"

namespace tmy {

inline constexpr int kHotkeyGrid = 701;
inline constexpr int kHotkeyUndo = 702;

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
  void ToggleGrid(bool replace);

 private:
  Program& p_;
};

// Every message of the tray form's window passes through here first.
void StartWndProc(Program& program, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace tmy
