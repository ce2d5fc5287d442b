// Fixtures shared by the end-to-end suites.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "e2e_harness_win.h"

namespace e2e {

// A suite whose tests share one running program, started once on a clean
// registry (each start costs the 750 ms splash pause and a Wine process).
// Every test begins and ends with the program at rest.
class SharedProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartProgram(); }
  // A suite's own SetUpTestSuite can start it on settings of its own:
  // `prepare` writes them into the clean registry first.
  static void StartProgram(void (*prepare)() = nullptr) {
    registry_ = std::make_unique<CleanRegistry>();
    if (prepare) prepare();
    app_ = std::make_unique<Tilemoory>();
    ready_ = app_->WaitReady();
  }
  static void TearDownTestSuite() {
    app_.reset();
    registry_.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(ready_) << "the program did not finish starting; its windows:"
                        << Describe(TopLevelWindows(app_->Pid()));
    ASSERT_TRUE(app_->Proc().Running()) << "the program has ended";
    app_->Settle();
  }
  void TearDown() override {
    if (app_->Proc().Running()) app_->Settle();
  }

  static Tilemoory& App() { return *app_; }

 private:
  static inline std::unique_ptr<CleanRegistry> registry_;
  static inline std::unique_ptr<Tilemoory> app_;
  static inline bool ready_ = false;
};

// A suite that places notepad with the grid: each test opens one at kHome,
// in front and taken as the target, on the default grid of this desktop.
class NotepadTargetTest : public SharedProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override {
    ReleaseAll();
    SharedProgramTest::TearDown();
    notepad_.reset();
  }

  void UndoAndExpect(const Rect& want) {
    Tilemoory::PressUndo();
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "after Ctrl+U notepad is at " << notepad_->Bounds() << ", expected " << want;
  }

  static constexpr Rect kHome{210, 170, 430, 290};
  const Desktop desktop_ = ReadDesktop();
  const Grid grid_{12 * desktop_.monitors, desktop_};
  std::unique_ptr<Notepad> notepad_;
};


// A cell of the grid, by column and row.
struct Cell {
  int col, row;
};

// Points at a cell with two moves inside it: a late echo of the pointer warp
// then lands in the same cell.
inline void MoveToCell(const Grid& grid, int col, int row) {
  MoveMouse(grid.CellPoint(col, row));
  MoveMouse(grid.CellPoint(col, row, 3, 2));
}
inline void MoveToCell(const Grid& grid, Cell c) { MoveToCell(grid, c.col, c.row); }

// Keeps a screenshot of the moment a test first fails, its file named after
// `prefix` and the test.
class ScreenshotOnFailure : public ::testing::EmptyTestEventListener {
 public:
  explicit ScreenshotOnFailure(std::string prefix = "") : prefix_(std::move(prefix)) {}
  void OnTestStart(const ::testing::TestInfo&) override { saved_ = false; }
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed() || saved_) return;
    saved_ = true;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        prefix_ + (test ? std::string(test->test_suite_name()) + "-" + test->name() : "environment");
    const std::string path = SaveScreen(name);
    std::cout << "screenshot: " << (path.empty() ? "(could not be written)" : path) << "\n";
  }

 private:
  std::string prefix_;
  bool saved_ = false;
};


// Shows the grid with Alt+W and waits until it is in front at `where` and
// a tracking tick has made it topmost, so that no later tick changes the
// order of the windows under a test's hands.
//
// The grid must be hidden first: a release the program has not yet handled
// leaves the last showing on screen a moment longer, and that showing would
// pass for the new one, so the test's next input would land while the
// program is still hiding it.
inline ::testing::AssertionResult ShowGridWithHotkey(Tilemoory& app, POINT where) {
  if (!WaitUntil([&] { return !app.OverlayShowing(); }))
    return ::testing::AssertionFailure() << "the grid still shows from before Alt+W";
  Tilemoory::PressShowGrid();
  if (WaitUntil([&] {
        return app.OverlayShowing() && RootAt(where) == app.Overlay() && IsTopmost(app.Overlay());
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "after Alt+W the overlay is not topmost and in front at (" << where.x << ", " << where.y
         << "); the program's windows:" << Describe(TopLevelWindows(app.Pid()))
         << "\nwindow in front there:" << Describe({RootAt(where)});
}

// Waits for one tracking tick while the grid shows: the tick puts an overlay
// that lost its topmost place back on top. A tick can come between taking
// the place and looking, and on a loaded machine an overdue timer fires
// ticks back to back, so taking the place is tried again for as long as the
// test is patient.
inline ::testing::AssertionResult WaitForTick(Tilemoory& app) {
  const HWND overlay = app.Overlay();
  const bool taken = WaitUntil([&] {
    SetWindowPos(overlay, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return !IsTopmost(overlay);
  });
  if (!taken) return ::testing::AssertionFailure() << "the overlay stays topmost";
  if (WaitUntil([&] { return IsTopmost(overlay); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the shown overlay was not made topmost again by a tracking tick";
}

// The name of the running test, for files and windows named after it.
inline std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '-';
  return name;
}

inline void NotepadTargetTest::SetUp() {
  SharedProgramTest::SetUp();
  if (HasFatalFailure()) return;
  notepad_ = std::make_unique<Notepad>(TestName());
  ASSERT_TRUE(notepad_->Ready()) << "notepad did not open";
  notepad_->Place(kHome);
  ASSERT_EQ(notepad_->Bounds(), kHome);
  ASSERT_TRUE(notepad_->BringToFront());
  ASSERT_TRUE(WaitUntil([&] { return TrayHint() == notepad_->WindowTitle(); }))
      << "the tray hint did not become the target's title \"" << notepad_->WindowTitle()
      << "\"; it is \"" << TrayHint().value_or("(no tooltip)") << "\"";
}

}  // namespace e2e
