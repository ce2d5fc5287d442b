// The desktop changing while the program runs: the Wine virtual desktop
// takes a new resolution (ChangeDisplaySettingsExA, as a person's display
// settings would) with the grid hidden, shown, and in the middle of a drag.
// After each change the grid covers the new desktop and a drag lands on the
// cells drawn. Every test puts the desktop's own resolution back.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

bool ScreenIs(int width, int height) {
  return GetSystemMetrics(SM_CXSCREEN) == width && GetSystemMetrics(SM_CYSCREEN) == height;
}

// The primary monitor's work area as the system reports it now. Wine's lags
// one change behind (after 1600 x 900 to 1280 x 720 it still reads 880
// high, past the screen, where the program cuts it), so a test asks for it
// afresh, as the program does, and never works it out from the mode.
RECT PrimaryWorkArea() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

// The desktop as it is now, its work area the primary monitor's, within
// the screen.
Desktop CurrentDesktop() {
  Desktop d = ReadDesktop();
  RECT work = PrimaryWorkArea();
  work.bottom = std::min<LONG>(work.bottom, GetSystemMetrics(SM_CYSCREEN));
  d.workArea = ToRect(work);
  return d;
}

// Brings the pointer within a desktop of `width` x `height` before it
// takes that size: Wine moves no pointer left outside a shrunk desktop
// any more, and puts it back there after every move.
void KeepPointerWithin(int width, int height) {
  POINT at{};
  if (!GetCursorPos(&at)) return;
  const POINT inside{std::min<LONG>(at.x, width - 40), std::min<LONG>(at.y, height - 40)};
  if (inside.x != at.x || inside.y != at.y) MoveMouse(inside);
}

// Switches the desktop to one of the modes it offers and waits until the
// system reports the new size.
::testing::AssertionResult SetMode(DEVMODEA mode) {
  const int w = static_cast<int>(mode.dmPelsWidth), h = static_cast<int>(mode.dmPelsHeight);
  KeepPointerWithin(w, h);
  const LONG result = ChangeDisplaySettingsExA(nullptr, &mode, nullptr, 0, nullptr);
  if (result != DISP_CHANGE_SUCCESSFUL)
    return ::testing::AssertionFailure() << "ChangeDisplaySettingsExA gave " << result;
  if (!WaitUntil([&] { return ScreenIs(w, h); }))
    return ::testing::AssertionFailure() << "the desktop did not become " << w << " x " << h;
  if (!MoveMouse({w / 2, h - 40}))
    return ::testing::AssertionFailure() << "the pointer does not move on the new desktop";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SetResolution(int width, int height) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i)
    if (static_cast<int>(mode.dmPelsWidth) == width &&
        static_cast<int>(mode.dmPelsHeight) == height)
      return SetMode(mode);
  return ::testing::AssertionFailure()
         << "the desktop offers no mode of " << width << " x " << height;
}

// Puts the resolution of its making back when dropped, with the work area
// it had: as Wine's lags a change behind, the mode is set again until the
// work area is the old one.
class ResolutionKeeper {
 public:
  ResolutionKeeper() {
    mode_.dmSize = sizeof mode_;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode_);
    work_ = PrimaryWorkArea();
  }
  ~ResolutionKeeper() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const RECT work = PrimaryWorkArea();
      if (ScreenIs(static_cast<int>(mode_.dmPelsWidth), static_cast<int>(mode_.dmPelsHeight)) &&
          EqualRect(&work_, &work))
        return;
      EXPECT_TRUE(SetMode(mode_)) << "the resolution could not be put back";
    }
    const RECT now = PrimaryWorkArea();
    EXPECT_TRUE(EqualRect(&work_, &now)) << "the work area did not come back";
  }
  ResolutionKeeper(const ResolutionKeeper&) = delete;
  ResolutionKeeper& operator=(const ResolutionKeeper&) = delete;

 private:
  DEVMODEA mode_{};
  RECT work_{};
};

class DisplayChange : public NotepadTargetTest {
 protected:
  // The grid of the desktop as it is now, with the default 12 columns per
  // monitor.
  static Grid GridNow() {
    const Desktop d = CurrentDesktop();
    return Grid(12 * d.monitors, d);
  }
  // The shown overlay stands over the whole new desktop: the virtual
  // screen's width from its left edge, the primary work area's height.
  void ExpectOverlayCovers(const Desktop& d) {
    const Rect want = OverlayRect(d);
    EXPECT_TRUE(WaitUntil([&] { return WindowRect(App().Overlay()) == want; }))
        << "the grid is at " << WindowRect(App().Overlay()) << ", the desktop's is " << want;
  }

  // A drag from near the top left to near the bottom right of the screen:
  // notepad lands on the selection the grid drawn now gives.
  void DragAcross(const Grid& grid) {
    const int lastCol = grid.Columns() - 2, lastRow = grid.Rows() - 2;
    MoveToCell(grid, 1, 1);
    Press(Button::Left);
    MoveToCell(grid, 3, 2);
    const Rect want = grid.Selection(1, 1, lastCol, lastRow);
    MoveToCell(grid, lastCol, lastRow);
    POINT at{};
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "notepad is at " << notepad_->Bounds() << ", the cells drawn span " << want
        << "; the pointer is at " << (GetCursorPos(&at), at.x) << ", " << at.y;
    Release(Button::Left);
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
        << "the grid stayed after the release";
  }

  ResolutionKeeper keeper_;
};

// A smaller desktop shown by Alt+W, then a larger one shown by a click on
// the tray icon, which shows the grid without placing it anew.
TEST_F(DisplayChange, TheNextGridCoversASmallerAndThenALargerDesktop) {
  struct Step {
    int width, height;
    bool trayClick;
  };
  for (const Step step : {Step{1280, 720, false}, Step{1920, 1080, true}}) {
    SCOPED_TRACE(::testing::Message() << step.width << " x " << step.height);
    ASSERT_TRUE(SetResolution(step.width, step.height));
    const Desktop d = CurrentDesktop();
    const Grid grid = GridNow();
    if (step.trayClick) {
      App().ClickTrayIcon();
      ASSERT_TRUE(WaitUntil([&] {
        return App().OverlayShowing() && RootAt(grid.CellPoint(1, 1)) == App().Overlay() &&
               IsTopmost(App().Overlay());
      })) << "a click on the tray icon did not show the grid";
    } else {
      ASSERT_TRUE(ShowGridWithHotkey(App(), grid.CellPoint(1, 1)));
    }
    ExpectOverlayCovers(d);
    DragAcross(grid);
  }
}

// The grid on screen goes when the desktop changes under it, also in the
// middle of a drag, and nothing more is placed with its cells; the next
// Alt+W shows the new desktop's grid.
TEST_F(DisplayChange, AGridOnScreenGoesWithTheOldDesktop) {
  const Grid before = GridNow();
  ASSERT_TRUE(ShowGridWithHotkey(App(), before.CellPoint(1, 1)));
  ASSERT_TRUE(SetResolution(1280, 720));
  EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
      << "the grid of the old desktop stayed on screen";

  const Grid smaller = GridNow();
  ASSERT_TRUE(ShowGridWithHotkey(App(), smaller.CellPoint(1, 1)));
  ExpectOverlayCovers(CurrentDesktop());
  MoveToCell(smaller, 1, 1);
  Press(Button::Left);
  MoveToCell(smaller, 3, 3);
  const Rect placed = smaller.Selection(1, 1, 3, 3);
  ASSERT_TRUE(WaitUntil([&] { return notepad_->Bounds() == placed; }))
      << "notepad is at " << notepad_->Bounds() << ", the cells drawn span " << placed;

  ASSERT_TRUE(SetResolution(1920, 1080));
  EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
      << "the grid stayed on screen during the drag";
  const HWND frame = App().PreviewFrame();
  EXPECT_TRUE(frame == nullptr || WaitUntil([&] { return !IsWindowVisible(frame); }))
      << "the preview frame stayed";
  MoveToCell(smaller, 6, 5);
  EXPECT_FALSE(WaitUntil([&] { return notepad_->Bounds() != placed; }, Ms(1500)))
      << "notepad was placed at " << notepad_->Bounds() << " after the change";
  Release(Button::Left);

  const Grid larger = GridNow();
  ASSERT_TRUE(ShowGridWithHotkey(App(), larger.CellPoint(1, 1)));
  ExpectOverlayCovers(CurrentDesktop());
  DragAcross(larger);
}

}  // namespace
}  // namespace e2e
