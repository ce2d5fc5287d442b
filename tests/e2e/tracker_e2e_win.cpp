// The target follows the window in front, shown as the tray icon's hint, and
// holds still while the grid is in front: the drag then acts on it.
#include <gtest/gtest.h>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

class Tracker : public SharedProgramTest {};

TEST_F(Tracker, FollowsTheWindowInFrontAndHoldsItWhileTheGridShows) {
  Notepad first(TestName() + "-first"), second(TestName() + "-second");
  ASSERT_TRUE(first.Ready() && second.Ready()) << "notepad did not open";
  const Rect firstHome{60, 60, 400, 300}, secondHome{700, 300, 400, 300};
  first.Place(firstHome);
  second.Place(secondHome);

  // Ends on the first window, so that one is the target when the grid comes up. Returning to it
  // also checks that the hint goes back to a window it has shown before.
  for (Notepad* front : {&first, &second, &first}) {
    SCOPED_TRACE(front->WindowTitle());
    ASSERT_TRUE(front->BringToFront());
    EXPECT_TRUE(WaitUntil([&] { return TrayHint() == front->WindowTitle(); }))
        << "the tray hint is \"" << TrayHint().value_or("(no tooltip)") << "\"";
  }

  const Desktop desktop = ReadDesktop();
  const Grid grid(12 * desktop.monitors, desktop);
  ASSERT_TRUE(ShowGridWithHotkey(App(), grid.CellPoint(8, 8)));
  // The hint is compared at once, not polled: with the grid in front it must already be right. A
  // second tick catches a target that changes only after the first.
  for (int tick = 0; tick < 2; ++tick) {
    ASSERT_TRUE(WaitForTick(App()));
    EXPECT_EQ(TrayHint(), first.WindowTitle()) << "after tick " << tick << " with the grid up";
  }

  MoveMouse(grid.CellPoint(8, 8));
  MoveMouse(grid.CellPoint(8, 8, 3, 2));
  Press(Button::Left);
  MoveMouse(grid.CellPoint(9, 9));
  MoveMouse(grid.CellPoint(9, 9, 3, 2));
  // Columns 8 to 9 and rows 8 to 9, two cells each way. The bounds are awaited before the release,
  // since the target follows the selection while the button is held.
  const Rect want = grid.Selection(8, 8, 9, 9);
  EXPECT_TRUE(WaitUntil([&] { return first.Bounds() == want; }))
      << "the target is at " << first.Bounds() << ", the selection is " << want;
  Release(Button::Left);
  EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }));
  EXPECT_EQ(second.Bounds(), secondHome) << "the window that is not the target moved";

  // One undo goes back to the place before the drag.
  Tilemoory::PressUndo();
  EXPECT_TRUE(WaitUntil([&] { return first.Bounds() == firstHome; }))
      << "after Ctrl+U the target is at " << first.Bounds();
}

}  // namespace
}  // namespace e2e
