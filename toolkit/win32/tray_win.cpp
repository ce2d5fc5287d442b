#include "toolkit/win32/tray_win.h"

#include <shellapi.h>

#include "toolkit/win32/app_messages_win.h"
#include "toolkit/win32/widgetset_win.h"

namespace tmy::win32 {
namespace {

constexpr UINT kIconId = 1;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 1000;
// The tip holds 128 characters with its terminating zero, a balloon's
// title 64 and its text 256.
constexpr std::size_t kMaxTip = 127;
constexpr std::size_t kMaxInfoTitle = 63;
constexpr std::size_t kMaxInfo = 255;
// The shell keeps a balloon up at least this long, and longer while the
// user is away from the keyboard.
constexpr UINT kBalloonMs = 10000;

}  // namespace

TrayWindow::TrayWindow(Win32WidgetSet& widgets, tk::TrayIcon& tray)
    : Window(widgets), tray_(tray), taskbarCreated_(RegisterWindowMessageA("TaskbarCreated")) {
  Create(kHiddenClass, 0, WS_POPUP, "apptitle", nullptr, nullptr);
}

TrayWindow::~TrayWindow() { Remove(); }

bool TrayWindow::Notify(DWORD message, UINT flags, const std::string& infoTitle,
                        const std::string& info) {
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = Hwnd();
  data.uID = kIconId;
  data.uFlags = flags;
  data.uCallbackMessage = kWmAppTrayNotify;
  data.hIcon = Widgets().MainIcon();
  hint_.copy(data.szTip, kMaxTip);
  if (flags & NIF_INFO) {
    infoTitle.copy(data.szInfoTitle, kMaxInfoTitle);
    info.copy(data.szInfo, kMaxInfo);
    data.uTimeout = kBalloonMs;
    data.dwInfoFlags = NIIF_INFO;
  }
  return Shell_NotifyIconA(message, &data) != FALSE;
}

// The shell may not run yet (early at logon), or may have lost the icon
// while restarting: a failed add is tried again every second until it holds.
void TrayWindow::Add() {
  constexpr UINT kAll = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  added_ = Notify(NIM_ADD, kAll) || Notify(NIM_MODIFY, kAll);
  if (added_)
    KillTimer(Hwnd(), kRetryTimer);
  else
    SetTimer(Hwnd(), kRetryTimer, kRetryMs, nullptr);
}

void TrayWindow::Remove() {
  KillTimer(Hwnd(), kRetryTimer);
  if (added_) Notify(NIM_DELETE, 0);
  added_ = false;
}

void TrayWindow::SetVisible(bool visible) {
  visible_ = visible;
  if (visible)
    Add();
  else
    Remove();
}

void TrayWindow::SetHint(const std::string& hint) {
  hint_ = hint.substr(0, kMaxTip);
  if (added_) Notify(NIM_MODIFY, NIF_TIP);
}

// A balloon needs the icon: an icon not (yet) added shows none.
void TrayWindow::ShowBalloon(const std::string& title, const std::string& text) {
  if (added_) Notify(NIM_MODIFY, NIF_INFO, title, text);
}

// The menu pattern the shell asks for: the owner in front while the menu is
// open, and a message posted afterwards so a second opening works.
void TrayWindow::PopUp(tk::PopupMenu& menu) {
  OwnedMenu popup;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const tk::MenuItem& item = menu.items[i];
    if (item.IsSeparator()) {
      AppendMenuA(popup.Get(), MF_SEPARATOR, 0, nullptr);
    } else {
      // After a tab the shortcut shows right-aligned.
      const std::string text =
          item.shortcut.empty() ? item.caption : item.caption + "\t" + item.shortcut;
      AppendMenuA(popup.Get(), MF_STRING, i + 1, text.c_str());
    }
  }
  POINT at{};
  GetCursorPos(&at);
  SetForegroundWindow(Hwnd());
  // The menu runs a message loop of its own, in which any handler may run.
  const std::weak_ptr<char> alive = Token();
  const int chosen =
      TrackPopupMenu(popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Hwnd(), nullptr);
  if (alive.expired()) return;
  PostMessageA(Hwnd(), WM_NULL, 0, 0);
  if (chosen > 0) menu.DoClick(static_cast<std::size_t>(chosen - 1));
}

LRESULT TrayWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kWmAppTrayNotify) {
    switch (LOWORD(lParam)) {
      case WM_LBUTTONUP: RunHandler([this] { tray_.DoMouseUp(tk::MouseButton::Left); }); break;
      case WM_RBUTTONUP: RunHandler([this] { tray_.DoMouseUp(tk::MouseButton::Right); }); break;
      case WM_MOUSEMOVE: RunHandler([this] { tray_.DoMouseMove(); }); break;
      default: break;
    }
    return 0;
  }
  if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
    if (visible_) Add();
    return 0;
  }
  if (msg == WM_TIMER && wParam == kRetryTimer) {
    if (visible_) Add();
    return 0;
  }
  // The icon goes with the program: a close from outside (taskkill) is the
  // main form's to act on.
  if (msg == WM_CLOSE) return 0;
  return DefaultHandling(msg, wParam, lParam);
}

}  // namespace tmy::win32
