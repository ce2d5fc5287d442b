// The undo history: one stack of window rectangles, 1000 deep, no redo.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "overlay/mainunit.h"

namespace tmy::testing {
namespace {

class UndoTest : public ProgramTest {
 protected:
  // CopyUndo records the window in TargetWindow, so the fixture sets one up before any test pushes
  // an entry.
  void SetUp() override {
    Start();
    notepad = desktop.AddWindow("Untitled - Notepad", {0, 0, 100, 100});
    program.TargetWindow = notepad;
  }
  TForm1& form() { return *program.Form1; }
  // Gives entries that can be told apart by size as well as place: At(3) is {3, 6, 106, 56}, 103
  // wide and 50 high. The width repeats every 7 entries, the position does not.
  Rect At(int i) const { return {i, 2 * i, i + 100 + i % 7, 2 * i + 50}; }
  void Place(const Rect& r) { desktop.MoveWindow(notepad, r.left, r.top, r.Width(), r.Height()); }
  int MoveCalls() const {
    int n = 0;
    // rfind with position 0 matches only at the start of the string, which makes it a prefix test;
    // each match adds 1.
    for (const auto& c : desktop.calls) n += c.rfind("MoveWindow", 0) == 0;
    return n;
  }

  WindowHandle notepad = 0;
};

TEST_F(UndoTest, EmptyHistoryDoesNothing) {
  desktop.calls.clear();
  form().PopUndo();
  EXPECT_EQ(MoveCalls(), 0);
  EXPECT_EQ(program.UndoIndex, 0);
}

TEST_F(UndoTest, StepsRestoreInReverseOrderThenStop) {
  for (int i = 0; i < 3; ++i) {
    Place(At(i));
    form().CopyUndo();
  }
  // Moves the window off the last recorded place, so that the first step back has a visible effect
  // too.
  Place(At(99));
  for (int i = 2; i >= 0; --i) {
    form().PopUndo();
    EXPECT_EQ(desktop.Find(notepad)->rect, At(i)) << "step back to entry " << i;
  }
  desktop.calls.clear();
  form().PopUndo();
  EXPECT_EQ(MoveCalls(), 0);
}

TEST_F(UndoTest, FullHistoryKeepsTheOldestAndDropsNewPushes) {
  for (int i = 0; i < kUndoCapacity; ++i) {
    Place(At(i));
    form().CopyUndo();
  }
  // A rectangle that no entry holds. Had the push been accepted, the first step back would restore
  // it instead of At(kUndoCapacity - 1).
  Place(At(5000));
  form().CopyUndo();
  EXPECT_EQ(program.UndoIndex, kUndoCapacity);
  form().PopUndo();
  EXPECT_EQ(desktop.Find(notepad)->rect, At(kUndoCapacity - 1));
  // Starts at 1 because one entry has been popped already; the last pop reaches entry 0.
  for (int i = 1; i < kUndoCapacity; ++i) form().PopUndo();
  EXPECT_EQ(desktop.Find(notepad)->rect, At(0));
  EXPECT_EQ(program.UndoIndex, 0);
}

TEST_F(UndoTest, ClosedWindowUsesUpItsEntry) {
  const auto other = desktop.AddWindow("Calculator", {5, 5, 55, 55});
  form().CopyUndo();
  program.TargetWindow = other;
  form().CopyUndo();
  // The top entry now names a window that is gone. Popping it must lower the index from 2 to 1
  // without restoring anything.
  desktop.DestroyWindow(other);
  form().PopUndo();
  EXPECT_EQ(program.UndoIndex, 1);
  Place(At(3));
  // TargetWindow still holds the closed window, yet the notepad moves: an entry is restored to the
  // window it was recorded for, not to the current target.
  form().PopUndo();
  EXPECT_EQ(desktop.Find(notepad)->rect, (Rect{0, 0, 100, 100}));
}

TEST_F(UndoTest, NothingRecordedWithoutATitledTarget) {
  // Two separate reasons to record nothing: a live window with an empty title, and no target at
  // all.
  desktop.SetTitle(notepad, "");
  form().CopyUndo();
  program.TargetWindow = 0;
  form().CopyUndo();
  EXPECT_EQ(program.UndoIndex, 0);
}

// Undo puts back position and size only: a window maximised when recorded
// comes back as an ordinary window on the maximised rectangle.
TEST_F(UndoTest, RestoresTheRectangleNotTheShowState) {
  desktop.Maximize(notepad);
  form().CopyUndo();
  desktop.ShowWindow(notepad, kSwRestore);
  form().PopUndo();
  EXPECT_EQ(desktop.Find(notepad)->rect, desktop.GetWorkArea());
  EXPECT_EQ(desktop.Find(notepad)->state, sim::ShowState::Normal);
}

}  // namespace
}  // namespace tmy::testing
