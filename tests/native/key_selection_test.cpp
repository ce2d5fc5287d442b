// The selection the arrow keys make: a plain arrow moves it whole and keeps
// its size, Shift with an arrow moves its far corner about a fixed anchor,
// and nothing leaves the grid.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "overlay/key_selection.h"

namespace tmy {

void PrintTo(const GridCell& c, std::ostream* os) { *os << "(" << c.col << ", " << c.row << ")"; }

namespace testing {
namespace {

struct StepsCase {
  std::string name;
  int columns, rows;
  GridCell start;
  // One letter a key: l r u d a plain arrow, L R U D with Shift.
  std::string keys;
  GridCell anchor, corner;
};

void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

class KeySelectionSteps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(KeySelectionSteps, EndsOnTheCells) {
  const StepsCase& c = GetParam();
  KeySelection s;
  s.Start(c.start, c.columns, c.rows);
  ASSERT_TRUE(s.Active());
  for (const char k : c.keys) {
    const int dx = (k == 'l' || k == 'L') ? -1 : (k == 'r' || k == 'R') ? 1 : 0;
    const int dy = (k == 'u' || k == 'U') ? -1 : (k == 'd' || k == 'D') ? 1 : 0;
    if (k >= 'A' && k <= 'Z')
      s.Extend(dx, dy);
    else
      s.Move(dx, dy);
  }
  EXPECT_EQ(s.Anchor(), c.anchor);
  EXPECT_EQ(s.Corner(), c.corner);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySelectionSteps,
    ::testing::Values(
        StepsCase{"MovesOneCellAKey", 12, 12, {5, 5}, "rrd", {7, 6}, {7, 6}},
        StepsCase{"StopsAtTheTopLeftCorner", 12, 12, {1, 0}, "lluul", {0, 0}, {0, 0}},
        StepsCase{"StopsAtTheBottomRightCorner", 12, 12, {10, 11}, "rrdd", {11, 11}, {11, 11}},
        // The far corner reaches the edge first: the block stops whole.
        StepsCase{"BlockStopsWhenItsFarSideMeetsTheEdge", 12, 12, {9, 9}, "RRDDrdrd", {9, 9},
                  {11, 11}},
        StepsCase{"BlockStopsWhenItsAnchorMeetsTheEdge", 12, 12, {1, 1}, "RRDlulu", {0, 0}, {2, 1}},
        StepsCase{"CornerCrossesTheAnchor", 12, 12, {5, 5}, "RRLLLLUU", {5, 5}, {3, 3}},
        StepsCase{"CornerStopsAtTheEdge", 12, 12, {2, 2}, "LLLLLUUUU", {2, 2}, {0, 0}},
        StepsCase{"PlainArrowTakesTheAnchorAlong", 12, 12, {5, 5}, "RDlRu", {4, 4}, {6, 5}},
        // More cells than the grid's first table (2551) holds: 80 x 40.
        StepsCase{"BigGridCorner", 80, 40, {79, 39}, "rdLLUU", {79, 39}, {77, 37}},
        StepsCase{"BigGridAcross", 80, 40, {0, 39}, "rrrdRRRRR", {3, 39}, {8, 39}},
        StepsCase{"StartOutsideIsBroughtIn", 80, 40, {200, -3}, "", {79, 0}, {79, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(KeySelection, AGridWithoutCellsSelectsNothing) {
  KeySelection s;
  s.Start({0, 0}, 0, 12);
  EXPECT_FALSE(s.Active());
  s.Start({0, 0}, 12, 12);
  ASSERT_TRUE(s.Active());
  s.Clear();
  EXPECT_FALSE(s.Active());
}

}  // namespace
}  // namespace testing
}  // namespace tmy
