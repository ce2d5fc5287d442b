// What the user hears after a placement they finished, and what the undo
// history keeps, for targets that do not go where the cells ask: one that
// refuses every move, one with a minimum size, one of an administrator's
// process, one that hangs. One 1920 x 1080 monitor, a 12 x 12 grid; every
// placement here asks for the cells (2, 1) to (4, 3): {320, 87, 800, 347}.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "overlay/placement_check.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

using tk::MouseButton;

constexpr Rect kHome = SimProgram::kNotepadStart;
constexpr Rect kAsked{320, 87, 800, 347};

class PlacementCheckTest : public GridOverNotepadTest {
 protected:
  PlacementCheck& Check() { return program.Form1->ResultCheck(); }
  const std::vector<sim::Balloon>& Balloons() { return desktop.balloons; }

  void Drag() {
    Tabla().DoMouseDown(MouseButton::Left, 330, 100);
    Tabla().DoMouseMove(600, 200);
    Tabla().DoMouseMove(700, 300);
    Tabla().DoMouseUp(MouseButton::Left, 700, 300);
  }
  // The same cells from the keyboard: the first arrow takes the cell under
  // the pointer, Shift and the arrows reach the far corner, Enter places.
  void Keys() {
    desktop.cursorX = 330;
    desktop.cursorY = 100;
    for (unsigned vk : {tk::kVkRight, tk::kVkRight, tk::kVkRight, tk::kVkDown, tk::kVkDown})
      program.Form1->DoKeyDown(vk, tk::kShiftKey);
    program.Form1->DoKeyDown(tk::kVkReturn, 0);
  }
  // Time passes as the check's timer ticks: other programs take what is due.
  void Wait(int ticks = PlacementCheck::kTicks) {
    for (int i = 0; i < ticks && Check().Watching(); ++i) {
      desktop.Elapse(PlacementCheck::kTickMs);
      Check().Ticks().DoTick();
    }
  }
};

struct TargetCase {
  std::string name;
  std::function<void(sim::SimWindow&)> make;
  Rect after;
  const char* says;  // a phrase of the balloon, or null for none
  int undoEntries;   // after the placement
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

const TargetCase kTargets[] = {
    {"MovesNormally", [](sim::SimWindow&) {}, kAsked, nullptr, 1},
    {"RefusesMoves", [](sim::SimWindow& w) { w.refusesMoves = true; }, kHome,
     "did not move: it would not take the place you chose", 0},
    {"HasAMinimumSize",
     [](sim::SimWindow& w) {
       w.minWidth = 600;
       w.minHeight = 400;
     },
     {320, 87, 920, 487}, "keeps a size of its own (600 x 400), so it was placed as close", 1},
    {"RunsAsAdministrator", [](sim::SimWindow& w) { w.elevated = true; }, kHome,
     "runs as administrator. Tilemoory can move it only when Tilemoory runs as administrator too",
     0},
    // It may take the moves posted to it when it answers again: its entry
    // stays, so Ctrl+U can still put it back.
    {"Hangs", [](sim::SimWindow& w) { w.hung = true; }, kHome, "did not move: it is not responding",
     1},
};

enum class Finish { Release, Enter };

class EveryTarget : public PlacementCheckTest,
                    public ::testing::WithParamInterface<std::tuple<TargetCase, Finish>> {};

TEST_P(EveryTarget, TheBalloonAndTheHistorySayWhatBecameOfIt) {
  const auto& [c, finish] = GetParam();
  c.make(*desktop.Find(notepad));
  finish == Finish::Release ? Drag() : Keys();
  ASSERT_FALSE(program.Form1->Showing());
  EXPECT_EQ(NotepadRect(), c.after);

  // Nothing is said before the target has had its time.
  Wait(PlacementCheck::kTicks - 1);
  if (c.says != nullptr) {
    EXPECT_TRUE(Balloons().empty());
  }
  Wait(1);
  EXPECT_FALSE(Check().Watching());
  EXPECT_FALSE(Check().Ticks().Enabled());
  if (c.says == nullptr) {
    EXPECT_TRUE(Balloons().empty());
  } else {
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].title, "Tilemoory");
    EXPECT_NE(Balloons()[0].text.find("\"Untitled - Notepad\""), std::string::npos)
        << Balloons()[0].text;
    EXPECT_NE(Balloons()[0].text.find(c.says), std::string::npos) << Balloons()[0].text;
  }
  EXPECT_EQ(program.UndoIndex, c.undoEntries);
  // Said once: the check has ended, and more ticks say nothing more.
  Check().Ticks().DoTick();
  EXPECT_LE(Balloons().size(), 1u);

  // Ctrl+U puts back what the placement moved, and spends no step on what
  // it did not.
  program.Form1->PopUndo();
  EXPECT_EQ(program.UndoIndex, 0);
  if (!desktop.Find(notepad)->hung) {
    EXPECT_EQ(NotepadRect(), kHome);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, EveryTarget,
    ::testing::Combine(::testing::ValuesIn(kTargets), ::testing::Values(Finish::Release, Finish::Enter)),
    [](const auto& info) {
      return std::get<0>(info.param).name +
             (std::get<1>(info.param) == Finish::Release ? "AfterARelease" : "AfterEnter");
    });

// A window that moves normally ends the watch at the first tick.
TEST_F(PlacementCheckTest, ATargetOnItsCellsEndsTheWatchAtOnce) {
  Drag();
  ASSERT_TRUE(Check().Watching());
  Wait(1);
  EXPECT_FALSE(Check().Watching());
  EXPECT_TRUE(Balloons().empty());
  EXPECT_EQ(program.UndoIndex, 1);
}

// Another program takes its restore and the move behind it when its thread
// gets to them: within the watch, that is a placement like any other.
TEST_F(PlacementCheckTest, ATargetThatTakesItsMoveLateWithinTheWatchIsPlaced) {
  desktop.Maximize(notepad);
  desktop.Find(notepad)->restoreLagMs = 3 * PlacementCheck::kTickMs;
  Drag();
  Wait();
  EXPECT_EQ(NotepadRect(), kAsked);
  EXPECT_TRUE(Balloons().empty());
  EXPECT_EQ(program.UndoIndex, 1);
}

TEST_F(PlacementCheckTest, EscDuringTheDragSaysNothingAndLeavesNoEntry) {
  desktop.Find(notepad)->refusesMoves = true;
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  EXPECT_TRUE(program.Form1->DoKeyDown(tk::kVkEscape, 0));
  Tabla().DoMouseUp(MouseButton::Left, 700, 300);
  EXPECT_FALSE(Check().Watching());
  Wait();
  EXPECT_TRUE(Balloons().empty());
  EXPECT_EQ(program.UndoIndex, 0);
}

// Neither during a drag, nor for the placement before it once the grid has
// come back for the next one.
TEST_F(PlacementCheckTest, NothingIsSaidDuringADrag) {
  desktop.Find(notepad)->refusesMoves = true;
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  for (int x = 400; x <= 700; x += 100) {
    Tabla().DoMouseMove(x, 300);
    Wait(2);
  }
  EXPECT_FALSE(Check().Watching());
  Tabla().DoMouseUp(MouseButton::Left, 700, 300);
  Wait(2);
  program.fStart->ToggleGrid(true);
  Tabla().DoMouseDown(MouseButton::Left, 1000, 500);
  Tabla().DoMouseMove(1200, 600);
  Wait();
  EXPECT_TRUE(Balloons().empty());
  EXPECT_FALSE(Check().Watching());
}

// The user who undoes during the watch has moved on: nothing is said, and
// the history stays as they left it.
TEST_F(PlacementCheckTest, CtrlUDuringTheWatchEndsItWithoutAWord) {
  desktop.Find(notepad)->minWidth = 600;
  Drag();
  program.Form1->PopUndo();
  Wait();
  EXPECT_TRUE(Balloons().empty());
  EXPECT_EQ(program.UndoIndex, 0);
  EXPECT_EQ(NotepadRect(), kHome);
}

TEST_F(PlacementCheckTest, ATargetClosedDuringTheWatchEndsIt) {
  desktop.Find(notepad)->refusesMoves = true;
  Drag();
  desktop.DestroyWindow(notepad);
  Wait();
  EXPECT_FALSE(Check().Watching());
  EXPECT_TRUE(Balloons().empty());
}

// The history after a placement that did not happen: Ctrl+U moves back the
// window placed before it, not a step spent on nothing.
TEST_F(PlacementCheckTest, CtrlUAfterARefusedPlacementMovesBackTheWindowPlacedBefore) {
  Drag();
  Wait();
  const WindowHandle stubborn = desktop.AddWindow("Stubborn", {1000, 500, 1400, 800});
  desktop.Find(stubborn)->refusesMoves = true;
  desktop.Activate(stubborn);
  program.Form1->Timer1.DoTick();
  ASSERT_EQ(program.TargetWindow, stubborn);
  program.fStart->ToggleGrid(true);
  Drag();
  Wait();
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_NE(Balloons()[0].text.find("\"Stubborn\" did not move"), std::string::npos);
  EXPECT_EQ(program.UndoIndex, 1);
  program.Form1->PopUndo();
  EXPECT_EQ(NotepadRect(), kHome);
}

// A press and a release on one spot asks nothing of the target: no word,
// and no entry for a placement that changed nothing.
TEST_F(PlacementCheckTest, APressAndReleaseWithoutAMoveLeavesNoEntry) {
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseUp(MouseButton::Left, 330, 100);
  Wait();
  EXPECT_TRUE(Balloons().empty());
  EXPECT_EQ(program.UndoIndex, 0);
}

// With the history full the press records nothing, so the newest entry is
// an older placement's, which stays; a target whose corner is not where the
// cells begin is still said to have stayed.
TEST_F(PlacementCheckTest, WithAFullHistoryTheOlderEntriesStay) {
  for (int i = 0; i < kUndoCapacity; ++i) program.Form1->CopyUndo();
  desktop.Find(notepad)->refusesMoves = true;
  Drag();
  Wait();
  EXPECT_EQ(program.UndoIndex, kUndoCapacity);
  ASSERT_EQ(Balloons().size(), 1u);
  EXPECT_NE(Balloons()[0].text.find("did not move"), std::string::npos);
}

TEST_F(PlacementCheckTest, ALongTitleIsCut) {
  const std::string title(80, 'x');
  desktop.SetTitle(notepad, title + " - Notepad");
  desktop.Find(notepad)->refusesMoves = true;
  Drag();
  Wait();
  ASSERT_EQ(Balloons().size(), 1u);
  std::string cut = "\"";
  cut.append(title, 0, PlacementCheck::kMaxTitle - 3).append("...\"");
  EXPECT_EQ(Balloons()[0].text.rfind(cut, 0), 0u) << Balloons()[0].text;
}

}  // namespace
}  // namespace tmy::testing
