// The preview frame's rounded shape.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "overlay/ufakeokno.h"

namespace tmy::testing {
namespace {

// Checks that the preview frame's window region follows its size, reading the simulated window's
// state and the desktop's call log after start-up has created the frame.
class FrameTest : public ProgramTest {
 protected:
  void SetUp() override { Start(); }
  // The frame must already have a window, as the result of Find is dereferenced directly.
  sim::SimWindow& Window() { return *desktop.Find(program.fakeOkno->Handle()); }
};

TEST_F(FrameTest, ShapedAtCreationWithoutRedrawAndNeverShown) {
  const std::string h = std::to_string(program.fakeOkno->Handle());
  // The whole string must match, so a call logged with a trailing " redraw" would not satisfy
  // this.
  EXPECT_NE(std::find(desktop.calls.begin(), desktop.calls.end(), "SetRoundRegion " + h + " 320 240 16"),
            desktop.calls.end());
  EXPECT_EQ(Window().region, (Rect{0, 0, 320, 240}));
  EXPECT_FALSE(Window().visible);
  EXPECT_EQ(Window().title, "Tilemoor");
  EXPECT_EQ(Window().alpha, 1);
  // 801 - 481 = 320 and 423 - 183 = 240: the region's size, though the region starts at 0, 0.
  EXPECT_EQ(Window().rect, (Rect{481, 183, 801, 423}));
}

TEST_F(FrameTest, ReshapedOnResizeButNotOnMove) {
  program.fakeOkno->SetWidth(480);
  program.fakeOkno->SetHeight(260);
  EXPECT_EQ(Window().region, (Rect{0, 0, 480, 260}));
  EXPECT_EQ(Window().regionEllipse, 16);
  EXPECT_EQ(desktop.calls.back(),
            "SetRoundRegion " + std::to_string(program.fakeOkno->Handle()) + " 480 260 16 redraw");
  // Read after both resizes, so only the two moves below could change it.
  const int sets = Window().regionSets;
  program.fakeOkno->SetLeft(10);
  program.fakeOkno->SetTop(20);
  EXPECT_EQ(Window().regionSets, sets);
}

// A drag step sets the width, the height, the left and the top in one batch:
// one reshape for the final size, one move.
TEST_F(FrameTest, OneDragStepReshapesOnce) {
  // Creation has already set a region, so the checks compare against starting counts.
  const int sets = Window().regionSets;
  const int moves = Window().boundsSets;
  {
    // Lives only to the closing brace, so the batch has ended before the counts are read.
    const tk::Form::BoundsBatch oneMove(*program.fakeOkno);
    program.fakeOkno->SetWidth(480);
    program.fakeOkno->SetHeight(260);
    program.fakeOkno->SetLeft(10);
    program.fakeOkno->SetTop(20);
  }
  EXPECT_EQ(Window().regionSets, sets + 1);
  EXPECT_EQ(Window().region, (Rect{0, 0, 480, 260}));
  EXPECT_EQ(Window().boundsSets, moves + 1);
}

}  // namespace
}  // namespace tmy::testing
