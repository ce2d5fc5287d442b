// The running tilemoory.exe.
#include "e2e_harness_win.h"

#include <cstdlib>

namespace e2e {

using wintest::WindowsPath;

// ------------------------------------------------------------ the programs

std::string ProgramPath() {
  const char* chosen = std::getenv("TILEMOORY_EXE");
  return WindowsPath(chosen != nullptr && *chosen != '\0' ? chosen : TILEMOORY_EXE);
}

Tilemoory::Tilemoory() : process_(Process::Start(Quoted(ProgramPath()))) {}

Tilemoory::~Tilemoory() {
  ReleaseAll();
  process_.Terminate();
  // The shell drops the icon of a vanished window on its own a little later;
  // the next program's icon must find the tray empty to sit where expected.
  WaitUntil([] { return !TrayIconShown(); });
  // The system frees an ended copy's hotkeys a little after its process has
  // gone: a copy started before then runs without them, and its Alt+W shows
  // no grid. A test that holds one of them itself waits a moment only.
  WaitUntil(
      [] {
        const HeldHotKey grid(0xBF01, MOD_ALT, 'W'), undo(0xBF02, MOD_CONTROL, 'U');
        return grid.Held() && undo.Held();
      },
      Ms{2000});
}

bool Tilemoory::WaitReady(Ms limit) {
  return WaitUntil([&] { return desk::StartUpOver(Pid()); }, limit);
}

std::string Tilemoory::ExePath() const { return MainModulePath(process_.Handle()); }

bool Tilemoory::OverlayShowing() const {
  const HWND overlay = Overlay();
  return overlay != nullptr && IsWindowVisible(overlay);
}

HWND Tilemoory::VisibleWindow(const std::string& caption) const {
  return FindTopLevel(Pid(), [&](HWND h) { return IsWindowVisible(h) && Title(h) == caption; });
}

std::vector<HWND> Tilemoory::VisibleWindows(const std::string& caption, SIZE client) const {
  std::vector<HWND> out;
  for (HWND h : VisibleTopLevelWindows(Pid())) {
    const Rect c = ClientRectOnScreen(h);
    if (Title(h) == caption && c.width == client.cx && c.height == client.cy) out.push_back(h);
  }
  return out;
}

::testing::AssertionResult Tilemoory::OpenMenu() {
  const std::string failed = desk::OpenTrayMenu();
  if (!failed.empty()) return ::testing::AssertionFailure() << failed;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Tilemoory::Choose(MenuItem item) {
  const std::string failed = desk::ChooseFromTrayMenu(item);
  if (!failed.empty()) return ::testing::AssertionFailure() << failed;
  return ::testing::AssertionSuccess();
}

void Tilemoory::Settle() {
  ReleaseAll();
  if (VisibleMenu() != nullptr) {
    Chord({VK_ESCAPE});
    if (!WaitUntil([] { return VisibleMenu() == nullptr; }, Ms(2000))) {
      Click({GetSystemMetrics(SM_CXSCREEN) / 2, 2});
      WaitUntil([] { return VisibleMenu() == nullptr; }, Ms(2000));
    }
  }
  // Dialogs and message boxes are the captioned windows; a tooltip must not
  // get a close, which would destroy it.
  const auto dialogs = [&] {
    std::vector<HWND> out;
    for (HWND h : VisibleTopLevelWindows(Pid()))
      if ((GetWindowLongPtrA(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) out.push_back(h);
    return out;
  };
  for (HWND h : dialogs()) PostMessageA(h, WM_CLOSE, 0, 0);
  WaitUntil([&] { return dialogs().empty(); });
  if (OverlayShowing()) {
    PressShowGrid();
    if (!WaitUntil([&] { return !OverlayShowing(); }, Ms(3000))) {
      ClickTrayIcon();
      WaitUntil([&] { return !OverlayShowing(); }, Ms(3000));
    }
  }
  ParkMouse();
}

}  // namespace e2e
