// The grid from the keyboard, end to end: Alt+W, then the arrows pick cells
// under the preview frame (Shift moves the far corner), Enter places notepad
// on them and Ctrl+U puts it back; Esc hides the grid and records nothing; a
// press during a keyboard selection starts an ordinary drag.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

class GridKeys : public NotepadTargetTest {
 protected:
  // The grid in front with the keyboard, the pointer away from it.
  void ShowGrid() {
    ParkMouse();
    ASSERT_TRUE(ShowGridWithHotkey(App(), grid_.CellPoint(1, 1)));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == App().Overlay(); }))
        << "the grid does not have the keyboard";
  }

  // One key (with Shift when `shift`), then the frame on the cells spanned
  // by `anchor` and `corner`, and notepad still where it was.
  void Key(WORD vk, bool shift, Cell anchor, Cell corner) {
    SCOPED_TRACE(::testing::Message() << (shift ? "Shift+" : "") << "key " << vk << ": cells ("
                                      << anchor.col << ", " << anchor.row << ") to ("
                                      << corner.col << ", " << corner.row << ")");
    const Rect before = notepad_->Bounds();
    if (shift)
      Chord({VK_SHIFT, vk});
    else
      Chord({vk});
    const Rect want = grid_.Selection(anchor.col, anchor.row, corner.col, corner.row);
    const auto frameOn = [&] {
      const HWND frame = App().PreviewFrame();
      return frame != nullptr && IsWindowVisible(frame) && WindowRect(frame) == want;
    };
    EXPECT_TRUE(WaitUntil(frameOn)) << "the preview frame is at " << WindowRect(App().PreviewFrame())
                                    << ", the selection is " << want;
    EXPECT_EQ(notepad_->Bounds(), before) << "notepad moved before Enter";
  }

  void ExpectGridGone() {
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "the grid stayed";
    const HWND frame = App().PreviewFrame();
    EXPECT_TRUE(frame == nullptr || WaitUntil([&] { return !IsWindowVisible(frame); }))
        << "the preview frame stayed";
  }

  // The cell under notepad's middle, where the first arrow starts.
  Cell TargetCell() const {
    const Rect r = notepad_->Bounds();
    return {grid_.ColumnAt(r.left + r.width / 2), grid_.RowAt(r.top + r.height / 2)};
  }

  // Picks a block from the target's cell with arrows and Shift+arrows and
  // places notepad on it with Enter; returns where it went.
  Rect PlaceWithKeys() {
    const Cell s = TargetCell();
    Key(VK_RIGHT, false, s, s);                                      // the first arrow: one cell
    Key(VK_RIGHT, false, {s.col + 1, s.row}, {s.col + 1, s.row});    // moves it
    Key(VK_DOWN, false, {s.col + 1, s.row + 1}, {s.col + 1, s.row + 1});
    Key(VK_RIGHT, true, {s.col + 1, s.row + 1}, {s.col + 2, s.row + 1});  // grows right
    Key(VK_DOWN, true, {s.col + 1, s.row + 1}, {s.col + 2, s.row + 2});   // and down
    Key(VK_LEFT, true, {s.col + 1, s.row + 1}, {s.col + 1, s.row + 2});   // shrinks
    Key(VK_LEFT, true, {s.col + 1, s.row + 1}, {s.col, s.row + 2});       // past the anchor
    Key(VK_LEFT, true, {s.col + 1, s.row + 1}, {s.col - 1, s.row + 2});
    Key(VK_UP, false, {s.col + 1, s.row}, {s.col - 1, s.row + 1});        // moves it all
    const Rect want = grid_.Selection(s.col + 1, s.row, s.col - 1, s.row + 1);
    Chord({VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "after Enter notepad is at " << notepad_->Bounds() << ", the selection is " << want;
    ExpectGridGone();
    return want;
  }
};

TEST_F(GridKeys, ArrowsShiftArrowsAndEnterPlaceNotepadAndUndoPutsItBack) {
  ASSERT_NO_FATAL_FAILURE(ShowGrid());
  const Rect placed = PlaceWithKeys();
  EXPECT_EQ(notepad_->Bounds(), placed);
  UndoAndExpect(kHome);
}

TEST_F(GridKeys, EscHidesTheGridMovesNothingAndRecordsNothing) {
  ASSERT_NO_FATAL_FAILURE(ShowGrid());
  const Rect placed = PlaceWithKeys();

  ASSERT_NO_FATAL_FAILURE(ShowGrid());
  const Cell s = TargetCell();
  Key(VK_RIGHT, false, s, s);
  Key(VK_DOWN, true, s, {s.col, s.row + 1});
  Chord({VK_ESCAPE});
  ExpectGridGone();
  EXPECT_EQ(notepad_->Bounds(), placed) << "Esc moved notepad";

  // Had Esc recorded a step, this undo would leave notepad where it is; it
  // takes back the placement by Enter instead.
  UndoAndExpect(kHome);
}

TEST_F(GridKeys, APressDuringAKeySelectionStartsAnOrdinaryDrag) {
  ASSERT_NO_FATAL_FAILURE(ShowGrid());
  const Cell from{5, 4}, to{7, 6};
  ASSERT_TRUE(MoveMouse(grid_.CellPoint(from.col, from.row)));
  // The first arrow takes the cell under the pointer.
  Key(VK_LEFT, false, from, from);
  Key(VK_UP, true, from, {from.col, from.row - 1});
  // The press lands inside the frame's cells.
  Press(Button::Left);
  ASSERT_TRUE(MoveMouse(grid_.CellPoint(to.col, to.row)));
  ASSERT_TRUE(MoveMouse(grid_.CellPoint(to.col, to.row, 3, 2)));
  const Rect want = grid_.Selection(from.col, from.row, to.col, to.row);
  EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
      << "the drag left notepad at " << notepad_->Bounds() << ", the selection is " << want;
  Release(Button::Left);
  ExpectGridGone();
  EXPECT_EQ(notepad_->Bounds(), want);
  UndoAndExpect(kHome);
}

}  // namespace
}  // namespace e2e
