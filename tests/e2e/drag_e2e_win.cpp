// The typical drag, end to end: notepad in front, Alt+W, a left press on a
// cell and moves over others place notepad on the cells spanned, release
// hides the grid, Ctrl+U puts notepad back.
#include <gtest/gtest.h>

#include <vector>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

class Drag : public NotepadTargetTest {
 protected:
  // Presses at `from`, moves through `path` and checks after every move that
  // notepad and the preview frame cover the selection.
  void DragOver(Cell from, const std::vector<Cell>& path) {
    ASSERT_TRUE(ShowGridWithHotkey(App(), grid_.CellPoint(from.col, from.row)));
    MoveToCell(grid_, from);
    Press(Button::Left);
    for (const Cell& to : path) {
      SCOPED_TRACE(::testing::Message() << "from cell (" << from.col << ", " << from.row
                                        << ") to (" << to.col << ", " << to.row << ")");
      MoveToCell(grid_, to);
      const Rect want = grid_.Selection(from.col, from.row, to.col, to.row);
      EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
          << "notepad is at " << notepad_->Bounds() << ", the selection is " << want;
      const HWND frame = App().PreviewFrame();
      EXPECT_TRUE(frame != nullptr && IsWindowVisible(frame)) << "no preview frame";
      // The frame takes its four bounds one at a time.
      EXPECT_TRUE(frame == nullptr || WaitUntil([&] { return WindowRect(frame) == want; }))
          << "the preview frame is at " << WindowRect(frame) << ", the selection is " << want;
    }
    // A late echo of an earlier move can still take the pointer, and with it
    // notepad, back after the last check: the last cell is pointed at once
    // more, and notepad seen there, just before the release.
    if (!path.empty()) {
      const Cell last = path.back();
      MoveToCell(grid_, last);
      const Rect want = grid_.Selection(from.col, from.row, last.col, last.row);
      EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
          << "before the release notepad is at " << notepad_->Bounds() << ", the selection is "
          << want;
    }
    Release(Button::Left);
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
        << "the grid stayed after the release";
    const HWND frame = App().PreviewFrame();
    EXPECT_TRUE(frame == nullptr || !IsWindowVisible(frame)) << "the preview frame stayed";
  }
};

TEST_F(Drag, PlacesTheTargetOnEverySelectionAndUndoPutsItBack) {
  // Down and right, back up past the start (which becomes the lower right
  // corner), then within the start cell alone.
  DragOver({2, 1}, {{4, 3}, {1, 0}, {6, 5}, {2, 1}});
  const Rect placed = grid_.Selection(2, 1, 2, 1);
  EXPECT_EQ(notepad_->Bounds(), placed) << "notepad did not stay where the drag ended";
  UndoAndExpect(kHome);
}

TEST_F(Drag, RestoresAMaximisedTargetBeforeSizingIt) {
  ShowWindow(notepad_->Window(), SW_MAXIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(notepad_->Window()) != 0; }));
  const Rect maximised = notepad_->Bounds();

  DragOver({3, 2}, {{5, 4}});
  EXPECT_FALSE(IsZoomed(notepad_->Window())) << "notepad is still maximised";
  // Undo gives back the rectangle only, not the maximised state.
  UndoAndExpect(maximised);
  EXPECT_FALSE(IsZoomed(notepad_->Window()));
}

TEST_F(Drag, RightPressHidesTheGridAndRecordsNoUndoStep) {
  DragOver({1, 1}, {{2, 2}});
  const Rect placed = grid_.Selection(1, 1, 2, 2);
  ASSERT_EQ(notepad_->Bounds(), placed);

  const Cell corner{grid_.Columns() - 2, grid_.Rows() - 2};
  ASSERT_TRUE(ShowGridWithHotkey(App(), grid_.CellPoint(corner.col, corner.row)));
  MoveToCell(grid_, corner);
  Press(Button::Right);
  EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
      << "a right press did not hide the grid";
  Release(Button::Right);
  // Whatever the release opened under the pointer (not this program's).
  if (VisibleMenu() != nullptr) Chord({VK_ESCAPE});
  EXPECT_EQ(notepad_->Bounds(), placed) << "a right press moved notepad";

  // Had the right press recorded a step, this undo would leave notepad where
  // it is; it takes back the drag instead.
  UndoAndExpect(kHome);
}

TEST(DragWithoutTarget, MovesNothingAndStillHidesTheGrid) {
  CleanRegistry registry;
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  // A window that is never in front, so nothing ever becomes the target.
  Notepad bystander(TestName(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(bystander.Ready());
  ASSERT_NE(GetForegroundWindow(), bystander.Window()) << "notepad came up in front";
  const Rect home = bystander.Bounds();

  const Desktop desktop = ReadDesktop();
  const Grid grid(12 * desktop.monitors, desktop);
  ASSERT_TRUE(ShowGridWithHotkey(app, grid.CellPoint(1, 1)));
  ASSERT_TRUE(WaitForTick(app));
  EXPECT_EQ(TrayHint(), std::optional<std::string>("")) << "a target was taken";

  MoveToCell(grid, {1, 1});
  Press(Button::Left);
  MoveToCell(grid, {3, 3});
  MoveToCell(grid, {4, 2});
  Release(Button::Left);
  EXPECT_TRUE(WaitUntil([&] { return !app.OverlayShowing(); }))
      << "the grid stayed after the release";
  EXPECT_EQ(bystander.Bounds(), home) << "a window was moved without a target";
}

}  // namespace
}  // namespace e2e
