// What the user is told after a drag whose target does not go where the
// cells ask, end to end: a window of another program that refuses every
// move, and one with a minimum size. The balloon's text is read where the
// user sees it, from the shell's balloon at the notification area; Ctrl+U
// shows what the undo history kept.
#include <gtest/gtest.h>

#include <string>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

// A window of the project's helper program (tests/e2e/helpers), which does
// not go where it is asked (`how`: "refuse", "minsize W H", or "hang" for
// one that stops answering at Hang); it opens at `at`.
class StubbornWindow {
 public:
  StubbornWindow(const Rect& at, const std::string& title, const std::string& how)
      : title_(title) {
    const std::string command = Quoted(STUBBORN_WINDOW_EXE) + " " + std::to_string(at.left) + " " +
                                std::to_string(at.top) + " " + std::to_string(at.width) + " " +
                                std::to_string(at.height) + " " + Quoted(title) + " " + how;
    process_ = Process::Start(command);
    if (!process_.Started()) return;
    WaitUntil([&] {
      window_ = FindTopLevel(process_.Id(),
                             [&](HWND h) { return IsWindowVisible(h) && Title(h) == title_; });
      return window_ != nullptr;
    });
  }

  bool Ready() const { return window_ != nullptr; }
  Rect Bounds() const { return WindowRect(window_); }
  const std::string& WindowTitle() const { return title_; }
  bool BringToFront() const { return desk::BringToFront(window_); }
  // Its thread stops taking messages; true once the system counts it hung.
  bool Hang() const {
    PostMessageA(window_, WM_APP, 0, 0);
    return WaitUntil([&] { return IsHungAppWindow(window_) != FALSE; }, Ms(15000));
  }

 private:
  std::string title_;
  Process process_;
  HWND window_ = nullptr;
};

class PlacementResult : public NotepadTargetTest {
 protected:
  // Alt+W, a press on `from`, moves to `to`, the release; the grid goes.
  void DragOver(Cell from, Cell to) {
    ASSERT_TRUE(ShowGridWithHotkey(App(), grid_.CellPoint(from.col, from.row)));
    MoveToCell(grid_, from);
    Press(Button::Left);
    MoveToCell(grid_, {(from.col + to.col + 1) / 2, (from.row + to.row + 1) / 2});
    MoveToCell(grid_, to);
    MoveToCell(grid_, to);
    Release(Button::Left);
    ASSERT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
        << "the grid stayed after the release";
  }

  // Makes the window the program's target, as the user does by working in it.
  void Target(const StubbornWindow& window) {
    ASSERT_TRUE(window.Ready()) << "the helper's window did not open";
    ASSERT_TRUE(window.BringToFront());
    ASSERT_TRUE(WaitUntil([&] { return TrayHint() == window.WindowTitle(); }))
        << "the tray hint is \"" << TrayHint().value_or("(no tooltip)") << "\"";
  }

  // How a balloon names a window: its title in quotes, cut if long.
  static std::string Named(const std::string& title) {
    std::string out(1, '"');
    return out.append(title, 0, 30);
  }

  // The balloon naming `title`, once the shell shows it (Wine's waits two
  // seconds before it does).
  ::testing::AssertionResult BalloonSays(const std::string& title, const std::string& words) {
    std::string seen = "(none)";
    if (WaitUntil([&] {
          const auto text = TrayBalloonText();
          if (!text) return false;
          seen = *text;
          return text->find(Named(title)) != std::string::npos;
        }) &&
        seen.find(words) != std::string::npos)
      return ::testing::AssertionSuccess() << seen;
    return ::testing::AssertionFailure()
           << "no balloon naming \"" << title << "\" with \"" << words << "\"; last seen: " << seen;
  }
};

// Ctrl+U then moves back the window placed before, not a step spent on a
// placement that never happened.
TEST_F(PlacementResult, AWindowThatRefusesMovesStaysAndTheBalloonSaysSo) {
  DragOver({2, 1}, {4, 3});
  const Rect placed = grid_.Selection(2, 1, 4, 3);
  ASSERT_TRUE(WaitUntil([&] { return notepad_->Bounds() == placed; }));

  const Rect home{760, 360, 420, 300};
  const StubbornWindow stubborn(home, "Refuses moves", "refuse");
  Target(stubborn);
  DragOver({1, 6}, {3, 8});
  EXPECT_TRUE(BalloonSays(stubborn.WindowTitle(), "did not move"));
  EXPECT_EQ(stubborn.Bounds(), home);

  UndoAndExpect(kHome);
  EXPECT_EQ(stubborn.Bounds(), home);
}

TEST_F(PlacementResult, AWindowWithAMinimumSizeKeepsItAndCtrlUPutsItBack) {
  const Rect home{700, 300, 620, 520};
  const StubbornWindow stubborn(home, "Keeps its size", "minsize 600 500");
  Target(stubborn);
  DragOver({1, 1}, {2, 2});
  const Rect cells = grid_.Selection(1, 1, 2, 2);
  const Rect kept{cells.left, cells.top, 600, 500};
  ASSERT_LT(cells.width, 600);
  ASSERT_LT(cells.height, 500);
  EXPECT_TRUE(WaitUntil([&] { return stubborn.Bounds() == kept; }))
      << "the window is at " << stubborn.Bounds() << ", expected " << kept;
  EXPECT_TRUE(BalloonSays(stubborn.WindowTitle(), "keeps a size of its own (600 x 500)"));

  Tilemoory::PressUndo();
  EXPECT_TRUE(WaitUntil([&] { return stubborn.Bounds() == home; }))
      << "after Ctrl+U the window is at " << stubborn.Bounds() << ", expected " << home;
}

// Nothing waits for a target that stopped answering: the grid shows and
// hides as ever, and the balloon says the window did not move.
TEST_F(PlacementResult, AHungWindowHoldsNothingUpAndTheBalloonSaysSo) {
  const Rect home{760, 360, 420, 300};
  const StubbornWindow stuck(home, "Stops answering", "hang");
  Target(stuck);
  ASSERT_TRUE(stuck.Hang()) << "the window is not counted as hung";
  DragOver({1, 6}, {3, 8});
  EXPECT_TRUE(BalloonSays(stuck.WindowTitle(), "did not move: it is not responding"));
  EXPECT_EQ(stuck.Bounds(), home);
}

// Wine's shell shows a balloon two seconds after it is asked for: one that
// has not come within twice that never will.
TEST_F(PlacementResult, AWindowThatMovesNormallyBringsNoBalloon) {
  DragOver({3, 2}, {5, 4});
  EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == grid_.Selection(3, 2, 5, 4); }));
  const std::string name = Named(notepad_->WindowTitle());
  EXPECT_FALSE(WaitUntil(
      [&] {
        const auto text = TrayBalloonText();
        return text && text->find(name) != std::string::npos;
      },
      Ms(4000)))
      << TrayBalloonText().value_or("");
}

}  // namespace
}  // namespace e2e
