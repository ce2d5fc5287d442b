// The notification-area icon, with a hidden top-level window of its own that
// receives the icon's callbacks and owns its menu. The window's title is
// "apptitle": the target tracker never takes a window of that title, so the
// foreground that the menu needs is not mistaken for a target.
#pragma once

#include <string>

#include "toolkit/controls.h"
#include "toolkit/win32/window_win.h"

namespace tmy::win32 {

class TrayWindow final : public Window, public tk::TrayPeer {
 public:
  TrayWindow(Win32WidgetSet& widgets, tk::TrayIcon& tray);
  ~TrayWindow() override;

  void SetVisible(bool visible) override;
  void SetHint(const std::string& hint) override;
  void ShowBalloon(const std::string& title, const std::string& text) override;
  void PopUp(tk::PopupMenu& menu) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Notify(DWORD message, UINT flags, const std::string& infoTitle = {},
              const std::string& info = {});
  void Add();
  void Remove();

  tk::TrayIcon& tray_;
  std::string hint_;
  bool visible_ = false;
  bool added_ = false;
  // Broadcast by a shell that (re)starts; its notification area is empty.
  UINT taskbarCreated_;
};

}  // namespace tmy::win32
