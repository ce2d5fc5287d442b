// The drag on the overlay: selection, live placement of the target, release.
// One 1920 x 1080 monitor with a 1040-high work area and a 12 x 12 grid, so
// columns are 160 wide and rows have the edges 0, 87, 173, 260, 347, ...
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "overlay/ufakeokno.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

using tk::MouseButton;

class DragTest : public GridOverNotepadTest {};

struct DragCase {
  std::string name;
  int pressX, pressY, moveX, moveY;
  Rect expected;  // left, top, right, bottom
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragPlacement : public DragTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragPlacement, FrameAndTargetLandOnTheSelectedCells) {
  const DragCase& c = GetParam();
  Tabla().DoMouseDown(MouseButton::Left, c.pressX, c.pressY);
  Tabla().DoMouseMove(c.moveX, c.moveY);
  EXPECT_EQ(NotepadRect(), c.expected);
  const TfakeOkno& frame = *program.fakeOkno;
  EXPECT_EQ((Rect{frame.Left(), frame.Top(), frame.Left() + frame.Width(), frame.Top() + frame.Height()}),
            c.expected);
  EXPECT_EQ(desktop.Find(program.fakeOkno->Handle())->rect, c.expected);
  EXPECT_TRUE(frame.Visible());
}

const auto kSelections = ::testing::Values(
    DragCase{"DownRight", 330, 100, 700, 300, {320, 87, 800, 347}},
    DragCase{"PressCellIsLowerRight", 330, 100, 200, 50, {160, 0, 480, 173}},
    DragCase{"OneCell", 330, 100, 335, 105, {320, 87, 480, 174}},
    // Dragged past the overlay's border: up to the edge cells.
    DragCase{"PastBottomRight", 330, 100, 2500, 1300, {320, 87, 1920, 1040}},
    DragCase{"PastTopLeft", 330, 100, -50, -50, {0, 0, 480, 173}});

INSTANTIATE_TEST_SUITE_P(Selections, DragPlacement, kSelections,
                         [](const auto& info) { return info.param.name; });

// What the user sees of the frame after each step of one drag: its window
// stands on the selection with the rounded shape of that size, whether the
// step changed the width, the height, both, or only the position.
TEST_F(DragTest, AfterEveryStepTheFrameWindowHasTheSelectionsShapeAndPlace) {
  struct Step {
    int x, y;
    Rect selection;
  };
  const Step steps[] = {
      {700, 300, {320, 87, 800, 347}},   // grows both ways
      {900, 300, {320, 87, 960, 347}},   // wider only
      {900, 100, {320, 87, 960, 174}},   // lower only
      {200, 50, {160, 0, 480, 173}},     // crosses the pressed cell
      {100, 50, {0, 0, 480, 173}},       // wider, same height
      {330, 100, {320, 87, 480, 174}},   // back to the pressed cell
  };
  sim::SimWindow& frame = *desktop.Find(program.fakeOkno->Handle());
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "pointer at " << s.x << ", " << s.y);
    Tabla().DoMouseMove(s.x, s.y);
    EXPECT_EQ(frame.rect, s.selection);
    EXPECT_EQ(frame.region, (Rect{0, 0, s.selection.right - s.selection.left,
                                  s.selection.bottom - s.selection.top}));
    EXPECT_EQ(frame.regionEllipse, 16);
    EXPECT_EQ(NotepadRect(), s.selection);
  }
}

// The frame comes up under the pointer mid-drag; were it to take the
// activation, the overlay would lose the keyboard and the drag its window.
TEST_F(DragTest, TheFrameShowsWithoutTakingTheFocusFromTheOverlay) {
  const WindowHandle overlay = program.Form1->Handle();
  ASSERT_EQ(desktop.GetForegroundWindow(), overlay);
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  ASSERT_TRUE(program.fakeOkno->Showing());
  EXPECT_EQ(desktop.GetForegroundWindow(), overlay) << "the press";
  Tabla().DoMouseMove(700, 300);
  EXPECT_EQ(desktop.GetForegroundWindow(), overlay) << "a move";
}

TEST_F(DragTest, MovesFollowThePointerAndReleaseEndsTheDrag) {
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  EXPECT_TRUE(program.Form1->Placing().LiveMove());
  EXPECT_EQ(program.UndoIndex, 1);
  Tabla().DoMouseMove(700, 300);
  Tabla().DoMouseMove(200, 50);
  EXPECT_EQ(NotepadRect(), (Rect{160, 0, 480, 173}));

  Tabla().DoMouseUp(MouseButton::Left, 200, 50);
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_FALSE(program.fakeOkno->Visible());
  EXPECT_FALSE(program.Form1->Placing().LiveMove());
  EXPECT_FALSE(program.Form1->Timer10.Enabled());
  EXPECT_EQ(NotepadRect(), (Rect{160, 0, 480, 173}));
  // The placed window takes the keyboard, not the hidden overlay.
  EXPECT_EQ(desktop.GetForegroundWindow(), notepad);
  EXPECT_EQ(Count("SetForegroundWindow " + std::to_string(program.Form1->Handle())), 0);
  EXPECT_EQ(Count("ShowWindow " + std::to_string(notepad) + " 9"), 1);

  program.Form1->PopUndo();
  EXPECT_EQ(NotepadRect(), (Rect{100, 100, 700, 500}));
}

TEST_F(DragTest, MaximisedTargetIsRestoredBeforeItIsSized) {
  desktop.Maximize(notepad);
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  const std::string h = std::to_string(notepad);
  ASSERT_GE(calls().size(), 2u);
  const auto show = std::find(calls().begin(), calls().end(), "ShowWindow " + h + " 4");
  const auto move = std::find(calls().begin(), calls().end(), "MoveWindow " + h + " 320 87 480 260");
  ASSERT_NE(show, calls().end());
  ASSERT_NE(move, calls().end());
  EXPECT_LT(show, move);
  EXPECT_EQ(desktop.Find(notepad)->state, sim::ShowState::Normal);
  EXPECT_EQ(NotepadRect(), (Rect{320, 87, 800, 347}));
}

TEST_F(DragTest, RightPressClosesTheOverlayAndRecordsNothing) {
  Tabla().DoMouseDown(MouseButton::Right, 330, 100);
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_EQ(program.UndoIndex, 0);
  EXPECT_FALSE(program.Form1->Placing().LiveMove());
}

TEST_F(DragTest, OtherButtonsAndBareMovesPlaceNothing) {
  Tabla().DoMouseDown(MouseButton::Middle, 330, 100);
  Tabla().DoMouseMove(700, 300);
  EXPECT_EQ(program.CurCol, 4);
  EXPECT_EQ(program.CurRow, 3);
  EXPECT_EQ(Count("MoveWindow"), 0);
  EXPECT_EQ(program.UndoIndex, 0);
  EXPECT_TRUE(program.Form1->Visible());
}

TEST_F(DragTest, TargetWithoutTitleIsNotMovedAndReleaseStillHides) {
  desktop.SetTitle(notepad, "");
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  EXPECT_FALSE(program.Form1->Placing().LiveMove());
  EXPECT_EQ(program.UndoIndex, 0);
  EXPECT_TRUE(program.fakeOkno->Visible());
  Tabla().DoMouseMove(700, 300);
  EXPECT_EQ(Count("MoveWindow"), 0);
  Tabla().DoMouseUp(MouseButton::Left, 700, 300);
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_FALSE(program.fakeOkno->Visible());
}

// A target that closed during the drag is not visible at the release: the
// restore branch is skipped and the live move stays set until the next
// show or hide of the overlay.
TEST_F(DragTest, TargetClosedDuringDragSkipsTheRestore) {
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  desktop.DestroyWindow(notepad);
  Tabla().DoMouseMove(900, 400);
  Tabla().DoMouseUp(MouseButton::Left, 900, 400);
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_TRUE(program.Form1->Placing().LiveMove());
  EXPECT_EQ(Count("ShowWindow " + std::to_string(notepad) + " 9"), 0);
}

// The placement lets queued input run; a move processed there places again
// with the newer cell, and the outer placement finishes untouched.
TEST_F(DragTest, NestedPlacementDuringMessageProcessing) {
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  widgets.Post([this] { Tabla().DoMouseMove(700, 300); });
  Tabla().DoMouseMove(200, 50);
  EXPECT_EQ(Count("MoveWindow"), 2);
  EXPECT_EQ(calls()[calls().size() - 1], "MoveWindow " + std::to_string(notepad) + " 320 87 480 260");
  EXPECT_EQ(NotepadRect(), (Rect{320, 87, 800, 347}));
}

// The release's own message processing may deliver a move still queued for
// the overlay (the system sends one when the capture ends, at wherever the
// pointer is by then). The grid is hidden by then, so the target stays on the
// cells the button went up on.
TEST_F(DragTest, AMoveDeliveredDuringTheReleasePlacesNothing) {
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(200, 50);
  const Rect released = NotepadRect();
  widgets.Post([this] { Tabla().DoMouseMove(700, 300); });
  Tabla().DoMouseUp(MouseButton::Left, 200, 50);
  EXPECT_EQ(NotepadRect(), released);
  EXPECT_EQ(Count("MoveWindow"), 1);
}

// A quick user shows the grid again with Alt+W, and presses on it, while the
// release's own message processing still runs. That showing keeps the
// keyboard and its drag once the release is done: moves place the target,
// and Esc cancels the drag and hides the grid.
TEST_F(DragTest, TheGridShownAgainDuringTheReleaseKeepsTheKeyboardAndItsDrag) {
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(200, 50);
  const Rect placed = NotepadRect();
  widgets.Post([this] { program.fStart->ToggleGrid(true); });
  widgets.Post([this] { Tabla().DoMouseDown(MouseButton::Left, 1000, 200); });
  Tabla().DoMouseUp(MouseButton::Left, 200, 50);

  ASSERT_TRUE(program.Form1->Showing());
  EXPECT_EQ(desktop.GetForegroundWindow(), program.Form1->Handle());
  Tabla().DoMouseMove(1400, 400);
  EXPECT_EQ(NotepadRect(), (Rect{960, 173, 1440, 433}));
  EXPECT_TRUE(program.Form1->DoKeyDown(tk::kVkEscape, 0));
  EXPECT_FALSE(program.Form1->Showing());
  EXPECT_EQ(NotepadRect(), placed);
  EXPECT_EQ(desktop.GetForegroundWindow(), notepad);
}

// A window of Windows 10 and later: its rectangle takes in invisible resize
// borders left, right and below the frame the user sees.
constexpr Margins kBorder{7, 0, 7, 7};

Rect Widened(const Rect& r) {
  return {r.left - kBorder.left, r.top - kBorder.top, r.right + kBorder.right,
          r.bottom + kBorder.bottom};
}

class BorderedDragTest : public DragTest {
 protected:
  void SetUp() override {
    DragTest::SetUp();
    desktop.Find(notepad)->border = kBorder;
  }
  Rect VisibleFrame() {
    const Rect r = NotepadRect();
    return {r.left + kBorder.left, r.top + kBorder.top, r.right - kBorder.right,
            r.bottom - kBorder.bottom};
  }
};

class BorderedPlacement : public BorderedDragTest,
                          public ::testing::WithParamInterface<DragCase> {};

TEST_P(BorderedPlacement, VisibleFrameLandsOnTheSelectedCells) {
  const DragCase& c = GetParam();
  Tabla().DoMouseDown(MouseButton::Left, c.pressX, c.pressY);
  Tabla().DoMouseMove(c.moveX, c.moveY);
  EXPECT_EQ(VisibleFrame(), c.expected);
  EXPECT_EQ(desktop.Find(program.fakeOkno->Handle())->rect, c.expected);
  EXPECT_EQ(desktop.frameMarginQueries, 1);
}

INSTANTIATE_TEST_SUITE_P(Selections, BorderedPlacement, kSelections,
                         [](const auto& info) { return info.param.name; });

// A maximised window shows no borders; they come back with the restore, so
// they are asked for after it.
TEST_F(BorderedDragTest, MaximisedTargetGetsTheBordersOfItsNormalState) {
  desktop.Maximize(notepad);
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  EXPECT_EQ(desktop.Find(notepad)->state, sim::ShowState::Normal);
  EXPECT_EQ(VisibleFrame(), (Rect{320, 87, 800, 347}));
}

// Restoring another program's window is asynchronous: the placement tick
// runs while the restore is under way, and the first one after it has taken
// effect reads the borders of the normal window and moves the target again.
TEST_F(BorderedDragTest, AMaximisedTargetThatRestoresLateGetsTheBordersOfItsNormalState) {
  desktop.Maximize(notepad);
  desktop.Find(notepad)->restoreLagMs = 30;
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  EXPECT_TRUE(program.Form1->Timer10.Enabled());
  desktop.Elapse(1000);
  program.Form1->Timer10.DoTick();
  EXPECT_FALSE(program.Form1->Timer10.Enabled());
  EXPECT_EQ(desktop.Find(notepad)->state, sim::ShowState::Normal);
  EXPECT_EQ(VisibleFrame(), (Rect{320, 87, 800, 347}));
}

// A maximised target whose program never gets to the restore: the drag's
// moves cost what a healthy target's do, nothing waits on the thread, the
// frame follows the pointer, and the ticks meanwhile move nothing more.
TEST_F(BorderedDragTest, AHungMaximisedTargetKeepsTheDragsPace) {
  desktop.Maximize(notepad);
  desktop.Find(notepad)->restoreLagMs = 1u << 30;
  const std::size_t sleeps = widgets.sleeps.size();
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  const Rect frames[] = {{320, 87, 800, 347}, {160, 0, 480, 173}, {320, 87, 1120, 520}};
  const std::pair<int, int> moves[] = {{700, 300}, {200, 50}, {1000, 500}};
  const std::string h = std::to_string(notepad);
  for (int i = 0; i < 3; ++i) {
    const int shows = Count("ShowWindow " + h), moved = Count("MoveWindow " + h);
    Tabla().DoMouseMove(moves[i].first, moves[i].second);
    EXPECT_EQ(desktop.Find(program.fakeOkno->Handle())->rect, frames[i]);
    // The restore asked again, and the move: as for any maximised target.
    EXPECT_EQ(Count("ShowWindow " + h), shows + 1);
    EXPECT_EQ(Count("MoveWindow " + h), moved + 1);
    program.Form1->Timer10.DoTick();
  }
  EXPECT_EQ(widgets.sleeps.size(), sleeps) << "the thread waited for the restore";
  EXPECT_TRUE(program.Form1->Timer10.Enabled());
  Tabla().DoMouseUp(MouseButton::Left, 1000, 500);
  EXPECT_FALSE(program.Form1->Timer10.Enabled());
  EXPECT_EQ(widgets.sleeps.size(), sleeps);
}

// Each margin widens its own side: a top margin too, left and right apart.
TEST_F(DragTest, EveryBorderWidensItsOwnSide) {
  desktop.Find(notepad)->border = Margins{3, 5, 11, 13};
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  EXPECT_EQ(NotepadRect(), (Rect{320 - 3, 87 - 5, 800 + 11, 347 + 13}));
}

// The history keeps the rectangle as the window had it, borders and all, and
// undo puts exactly that back.
TEST_F(BorderedDragTest, UndoRestoresTheRecordedRectangles) {
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  Tabla().DoMouseUp(MouseButton::Left, 700, 300);
  program.Form1->Show();
  Tabla().DoMouseDown(MouseButton::Left, 200, 50);
  Tabla().DoMouseMove(100, 20);
  Tabla().DoMouseUp(MouseButton::Left, 100, 20);
  ASSERT_EQ(program.UndoIndex, 2);

  program.Form1->PopUndo();
  EXPECT_EQ(NotepadRect(), Widened({320, 87, 800, 347}));
  program.Form1->PopUndo();
  EXPECT_EQ(NotepadRect(), (Rect{100, 100, 700, 500}));
}

TEST_F(DragTest, ActivationSetsTheHintThenTheLoopWarnsWhenMonitorsDiffer) {
  program.Form1->Hide();
  program.MonitorsDiffer = true;
  program.Form1->Show();
  EXPECT_EQ(Tabla().Hint(), "Active window: Untitled - Notepad");
  EXPECT_TRUE(widgets.messageBoxes.empty()) << "not inside the activation";
  program.Application.ProcessMessages();
  ASSERT_EQ(widgets.messageBoxes.size(), 1u);
  EXPECT_EQ(widgets.messageBoxes[0].text,
            "Primary and secondary monitors screen resolutions are different.\r\r"
            "Different screens resolutions can produce errors.");
  EXPECT_EQ(widgets.messageBoxes[0].caption, "Warning");
  EXPECT_EQ(widgets.messageBoxes[0].flags, tk::kMbIconWarning | tk::kMbOk);
}

}  // namespace
}  // namespace tmy::testing
