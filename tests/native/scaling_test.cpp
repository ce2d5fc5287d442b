// A target that follows each monitor's scaling: placed on a monitor of
// another DPI it resizes itself as it takes the move, and the watch after
// the placement puts it on its cells once more. Two 1920 x 1080 monitors
// side by side, the right one at 144 DPI; the band's grid is 24 x 12 cells,
// 160 wide and 86.67 high.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "overlay/placement_check.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

using tk::MouseButton;

class ScalingTest : public ProgramTest {
 protected:
  void SetUp() override {
    SetMonitorCount(2);
    desktop.monitorDpi = {96, 144};
    notepad = StartWithNotepad();
    sim::SimWindow& w = *desktop.Find(notepad);
    w.followsDpi = true;
    w.restoreLagMs = 30;
    program.fStart->ToggleGrid(true);
  }

  Rect NotepadRect() { return desktop.Find(notepad)->rect; }
  int Moves() {
    const std::string prefix = "MoveWindow " + std::to_string(notepad);
    int n = 0;
    for (const std::string& c : desktop.calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  // Cells 12..13 x 1..2: x 1920..2240, y 87..260 on the right monitor.
  void DragOntoTheRightMonitor() {
    tk::Image& tabla = program.Form1->Tabla;
    tabla.DoMouseDown(MouseButton::Left, 2010, 100);
    tabla.DoMouseMove(2230, 250);
    tabla.DoMouseUp(MouseButton::Left, 2230, 250);
  }
  // The watch after a placement.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) program.Form1->ResultCheck().Ticks().DoTick();
  }

  static constexpr Rect kCells{1920, 87, 2240, 260};
  WindowHandle notepad = 0;
};

TEST_F(ScalingTest, AResizeAfterTheMoveIsPutBackOnTheCells) {
  DragOntoTheRightMonitor();
  ASSERT_EQ(NotepadRect(), kCells);
  desktop.Elapse(30);
  ASSERT_EQ(NotepadRect(), (Rect{1920, 87, 2400, 346})) << "the target's own resize";
  const int moves = Moves();
  Ticks(1);
  EXPECT_EQ(NotepadRect(), kCells);
  EXPECT_EQ(Moves(), moves + 1);
  // Once: on its new scaling, nothing moves it again, and nothing is said.
  desktop.Elapse(30);
  Ticks(PlacementCheck::kTicks);
  EXPECT_EQ(Moves(), moves + 1);
  EXPECT_EQ(NotepadRect(), kCells);
  EXPECT_FALSE(program.Form1->ResultCheck().Watching());
  EXPECT_TRUE(desktop.balloons.empty());
}

TEST_F(ScalingTest, EnterPutsTheResizedTargetBackToo) {
  desktop.cursorX = 2010;
  desktop.cursorY = 100;
  program.Form1->DoKeyDown(tk::kVkRight, 0);  // the cell under the pointer
  program.Form1->DoKeyDown(tk::kVkReturn, 0);
  const Rect cell{1920, 87, 2080, 174};
  ASSERT_EQ(NotepadRect(), cell);
  desktop.Elapse(30);
  ASSERT_NE(NotepadRect(), cell);
  Ticks(1);
  EXPECT_EQ(NotepadRect(), cell);
}

// What the user does next wins: an undo, a new showing of the grid.
TEST_F(ScalingTest, AnUndoWins) {
  DragOntoTheRightMonitor();
  program.fStart->HotKeyPressed(kUndoHotkeyId);
  ASSERT_EQ(NotepadRect(), SimProgram::kNotepadStart);
  desktop.Elapse(30);
  Ticks(PlacementCheck::kTicks);
  EXPECT_EQ(NotepadRect(), SimProgram::kNotepadStart);
}

TEST_F(ScalingTest, TheNextShowingWins) {
  DragOntoTheRightMonitor();
  program.fStart->ToggleGrid(true);
  desktop.Elapse(30);
  Ticks(PlacementCheck::kTicks);
  EXPECT_EQ(NotepadRect(), (Rect{1920, 87, 2400, 346}));
}

// A target that keeps its scaling is never moved after its placement, not
// even when its user resizes it at once.
TEST_F(ScalingTest, ATargetOfOneScalingIsLeftToItsUser) {
  desktop.monitorDpi = {96, 96};
  DragOntoTheRightMonitor();
  const int moves = Moves();
  desktop.MoveWindow(notepad, 1920, 87, 500, 400);
  Ticks(PlacementCheck::kTicks);
  EXPECT_EQ(Moves(), moves + 1);
  EXPECT_EQ(NotepadRect(), (Rect{1920, 87, 2420, 487}));
}

}  // namespace
}  // namespace tmy::testing

namespace tmy::testing {
namespace {

// The same with a grid on each monitor: 12 x 12 cells on the right monitor,
// which lie where the band's do on these two monitors of one size.
class ScalingEachTest : public ScalingTest {
 protected:
  void SetUp() override {
    registry.PutDword("Software\\Tilemoor", "GridEach", 1);
    ScalingTest::SetUp();
  }
};

TEST_F(ScalingEachTest, AResizeAfterTheMoveIsPutBackOnTheCells) {
  DragOntoTheRightMonitor();
  const Rect cells{1920, 87, 2240, 260};
  ASSERT_TRUE(program.GridEach);
  ASSERT_EQ(NotepadRect(), cells);
  desktop.Elapse(30);
  ASSERT_NE(NotepadRect(), cells);
  Ticks(1);
  EXPECT_EQ(NotepadRect(), cells);
}

}  // namespace
}  // namespace tmy::testing
