// The drag as one session: Esc cancels whatever the undo history did or
// could not do, a maximised or minimised target gets its state back and
// never takes the keyboard from the grid meanwhile, and a grid shown again
// while a placement lets messages through stays shown. One 1920 x 1080
// monitor, a 1040-high work area, a 12 x 12 grid (columns of 160, rows with
// the edges 0, 87, 173, 260, 347, ...).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "overlay/ufakeokno.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

using tk::MouseButton;

constexpr Rect kHome = SimProgram::kNotepadStart;

class DragSession : public GridOverNotepadTest {
 protected:
  bool Esc() { return program.Form1->DoKeyDown(tk::kVkEscape, 0); }
  WindowHandle Front() { return desktop.GetForegroundWindow(); }
  // A drag placed and released: notepad on (320, 87)-(800, 347), one entry.
  Rect PlaceOnce() {
    Tabla().DoMouseDown(MouseButton::Left, 330, 100);
    Tabla().DoMouseMove(700, 300);
    Tabla().DoMouseUp(MouseButton::Left, 700, 300);
    program.Form1->Show();
    return NotepadRect();
  }
};

// What happens to the history between the press and Esc.
struct HistoryCase {
  std::string name;
  bool full;        // 1000 entries before the press: it records nothing
  int undosMidDrag;  // Ctrl+U while the button is held
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class CancelWhateverTheHistory : public DragSession,
                                 public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(CancelWhateverTheHistory, PutsTheTargetBackAndTheHistoryAsThePressFoundThem) {
  const HistoryCase& c = GetParam();
  const Rect placed = PlaceOnce();
  if (c.full) program.UndoIndex = kUndoCapacity;
  const int before = program.UndoIndex;

  Tabla().DoMouseDown(MouseButton::Left, 1000, 500);
  Tabla().DoMouseMove(1200, 700);
  for (int i = 0; i < c.undosMidDrag; ++i) program.fStart->pUndoClick();
  Tabla().DoMouseMove(1500, 800);  // the drag goes on after the undo
  ASSERT_NE(NotepadRect(), placed);

  EXPECT_TRUE(Esc());
  EXPECT_EQ(NotepadRect(), placed) << "not where the press found it";
  EXPECT_EQ(program.UndoIndex, before);
  EXPECT_FALSE(program.Form1->Showing());
  EXPECT_EQ(Front(), notepad);
  Tabla().DoMouseUp(MouseButton::Left, 1500, 800);
  EXPECT_EQ(NotepadRect(), placed);
  if (!c.full) {
    program.fStart->pUndoClick();
    EXPECT_EQ(NotepadRect(), kHome) << "the entry before the press was lost";
  }
}

INSTANTIATE_TEST_SUITE_P(Histories, CancelWhateverTheHistory,
                         ::testing::Values(HistoryCase{"Untouched", false, 0},
                                           HistoryCase{"Full", true, 0},
                                           HistoryCase{"FullAndUndoneOnce", true, 1},
                                           HistoryCase{"UndoneOnce", false, 1},
                                           HistoryCase{"UndoneTwice", false, 2},
                                           HistoryCase{"UndoneBeyondTheStart", false, 3}),
                         [](const auto& info) { return info.param.name; });

// The target's show state at the press, and how long its program takes to
// restore it.
class CancelGivesTheStateBack
    : public DragSession,
      public ::testing::WithParamInterface<std::tuple<sim::ShowState, unsigned>> {
 protected:
  // Notepad in the case's state, taking its restores that late.
  sim::SimWindow& Prepare() {
    const auto [state, lag] = GetParam();
    sim::SimWindow& w = *desktop.Find(notepad);
    if (state == sim::ShowState::Maximized) desktop.Maximize(notepad);
    if (state == sim::ShowState::Minimized) desktop.Minimize(notepad);
    w.restoreLagMs = lag;
    return w;
  }
};

TEST_P(CancelGivesTheStateBack, AndTheKeyboardStaysWithTheGridUntilThen) {
  const auto [state, lag] = GetParam();
  sim::SimWindow& w = Prepare();
  const Rect found = w.rect;
  const WindowHandle overlay = program.Form1->Handle();
  ASSERT_EQ(Front(), overlay);

  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  desktop.Elapse(lag);
  program.Form1->Timer10.DoTick();
  Tabla().DoMouseMove(900, 400);
  EXPECT_EQ(w.state, sim::ShowState::Normal);
  EXPECT_EQ(NotepadRect(), (Rect{320, 87, 960, 434}));
  EXPECT_EQ(Front(), overlay) << "the restore took the keyboard from the grid";

  EXPECT_TRUE(Esc());
  desktop.Elapse(lag);
  EXPECT_EQ(w.state, state);
  EXPECT_EQ(w.normalRect, kHome) << "its next restore would not bring it home";
  if (state != sim::ShowState::Minimized) {
    EXPECT_EQ(NotepadRect(), found);
  }
  EXPECT_FALSE(program.Form1->Showing());
  EXPECT_FALSE(program.Form1->Timer10.Enabled());
  EXPECT_EQ(program.UndoIndex, 0);
  // The release that follows, still captured by the hidden grid, changes
  // nothing.
  Tabla().DoMouseUp(MouseButton::Left, 900, 400);
  desktop.Elapse(lag);
  EXPECT_EQ(w.state, state) << "the release after Esc";
}

// Esc before the restore has taken effect, and before any move.
TEST_P(CancelGivesTheStateBack, EvenBeforeTheRestoreHasTakenEffect) {
  const auto [state, lag] = GetParam();
  sim::SimWindow& w = Prepare();
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  EXPECT_TRUE(Esc());
  desktop.Elapse(lag);
  EXPECT_EQ(w.state, state);
  EXPECT_EQ(w.normalRect, kHome);
}

INSTANTIATE_TEST_SUITE_P(
    States, CancelGivesTheStateBack,
    ::testing::Combine(::testing::Values(sim::ShowState::Normal, sim::ShowState::Maximized,
                                         sim::ShowState::Minimized),
                       ::testing::Values(0u, 30u)),
    [](const auto& info) {
      const sim::ShowState s = std::get<0>(info.param);
      return std::string(s == sim::ShowState::Normal      ? "Normal"
                         : s == sim::ShowState::Maximized ? "Maximised"
                                                          : "Minimised") +
             (std::get<1>(info.param) ? "Late" : "AtOnce");
    });

// Only what the user pressed Esc on goes back: a press with nothing placed
// leaves the target alone.
TEST_F(DragSession, EscRightAfterThePressMovesNothing) {
  desktop.Maximize(notepad);
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  calls().clear();
  EXPECT_TRUE(Esc());
  EXPECT_EQ(Count("MoveWindow " + std::to_string(notepad)), 0);
  EXPECT_EQ(Count("ShowWindow " + std::to_string(notepad)), 0);
  EXPECT_EQ(desktop.Find(notepad)->state, sim::ShowState::Maximized);
}

// Enter's step lets messages through: a second Alt+W there hides the grid,
// a held key's repeat shows it again. That showing stays, with the keyboard,
// and its keys work; the placement still lands.
TEST_F(DragSession, AGridShownAgainDuringEntersStepStaysShown) {
  desktop.cursorX = 960;  // on the taskbar: the first arrow takes notepad's cell
  desktop.cursorY = 1060;
  program.Form1->DoKeyDown(tk::kVkRight, 0);
  program.Form1->DoKeyDown(tk::kVkRight, tk::kShiftKey);
  widgets.Post([this] { program.fStart->ToggleGrid(true); });
  widgets.Post([this] { program.fStart->ToggleGrid(true); });
  EXPECT_TRUE(program.Form1->DoKeyDown(tk::kVkReturn, 0));
  EXPECT_EQ(NotepadRect(), (Rect{320, 260, 640, 347}));
  ASSERT_TRUE(program.Form1->Showing()) << "the grid shown again was hidden";
  EXPECT_EQ(Front(), program.Form1->Handle());
  EXPECT_TRUE(program.Form1->DoKeyDown(tk::kVkRight, 0));
  EXPECT_TRUE(program.fakeOkno->Showing());
  EXPECT_TRUE(Esc());
  EXPECT_FALSE(program.Form1->Showing());
  EXPECT_EQ(Front(), notepad);
}

// The session says when the placement tick runs: while a held drag's restore
// is under way, never after the release, Esc or Alt+W.
TEST_F(DragSession, ThePlacementTickRunsOnlyWhileARestoreIsUnderWay) {
  const std::function<void()> endings[] = {
      [&] { Tabla().DoMouseUp(MouseButton::Left, 700, 300); },
      [&] { Esc(); },
      [&] { program.fStart->ToggleGrid(true); },
      [&] { program.Form1->Close(); },
  };
  for (const auto& end : endings) {
    program.Form1->Show();
    desktop.Maximize(notepad);
    desktop.Find(notepad)->restoreLagMs = 1000;
    Tabla().DoMouseDown(MouseButton::Left, 330, 100);
    EXPECT_FALSE(program.Form1->Timer10.Enabled());
    Tabla().DoMouseMove(700, 300);
    EXPECT_TRUE(program.Form1->Timer10.Enabled());
    end();
    EXPECT_FALSE(program.Form1->Timer10.Enabled());
    desktop.Elapse(1000);
  }
}

}  // namespace
}  // namespace tmy::testing
