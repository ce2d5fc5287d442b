// The selection the arrow keys make: a plain arrow moves it whole and keeps
// its size, Shift with an arrow moves its far corner about a fixed anchor,
// and nothing leaves the grid.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "overlay/key_selection.h"

namespace tmy {

void PrintTo(const GridCell& c, std::ostream* os) { *os << "(" << c.col << ", " << c.row << ")"; }

namespace testing {
namespace {

// One letter a key: l r u d a plain arrow, L R U D with Shift.
void Press(KeySelection& s, char k) {
  const int dx = (k == 'l' || k == 'L') ? -1 : (k == 'r' || k == 'R') ? 1 : 0;
  const int dy = (k == 'u' || k == 'U') ? -1 : (k == 'd' || k == 'D') ? 1 : 0;
  if (k >= 'A' && k <= 'Z')
    s.Extend(dx, dy);
  else
    s.Move(dx, dy);
}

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
  for (const char k : c.keys) Press(s, k);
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

// Cells where no monitor is: a '.' in the map. A selection's corners skip
// them and stay put when nothing lies beyond.
struct HolesCase {
  std::string name;
  std::vector<std::string> map;  // a row a string, '#' for a cell a monitor shows
  GridCell start;
  std::string keys;  // as above
  GridCell anchor, corner;
};

void PrintTo(const HolesCase& c, std::ostream* os) { *os << c.name; }

class KeySelectionHoles : public ::testing::TestWithParam<HolesCase> {};

TEST_P(KeySelectionHoles, CornersStayWhereMonitorsAre) {
  const HolesCase& c = GetParam();
  const auto shown = [&c](GridCell cell) {
    return c.map[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.col)] == '#';
  };
  KeySelection s;
  s.Start(c.start, static_cast<int>(c.map[0].size()), static_cast<int>(c.map.size()), shown);
  for (const char k : c.keys) {
    Press(s, k);
    ASSERT_TRUE(shown(s.Anchor()) && shown(s.Corner())) << "after key " << k;
  }
  EXPECT_EQ(s.Anchor(), c.anchor);
  EXPECT_EQ(s.Corner(), c.corner);
}

// A lower monitor right of the primary: its columns start two rows down.
const std::vector<std::string> kLowerRight = {"###...", "###...", "######", "######"};
// Two monitors with a gap between them.
const std::vector<std::string> kGap = {"##.##", "##.##"};

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySelectionHoles,
    ::testing::Values(
        HolesCase{"NothingShownBeyondStaysPut", kLowerRight, {2, 0}, "r", {2, 0}, {2, 0}},
        HolesCase{"OntoTheLowerMonitor", kLowerRight, {2, 2}, "rr", {4, 2}, {4, 2}},
        HolesCase{"UpOffTheLowerMonitorStaysPut", kLowerRight, {4, 2}, "u", {4, 2}, {4, 2}},
        HolesCase{"CornerStaysPutBeforeAHoleToTheEdge", kLowerRight, {2, 1}, "R", {2, 1}, {2, 1}},
        HolesCase{"CornerGoesDownThenAcross", kLowerRight, {2, 0}, "DDR", {2, 0}, {3, 2}},
        HolesCase{"BlockNeedsBothCornersShown", kLowerRight, {1, 1}, "Drr", {2, 1}, {2, 2}},
        HolesCase{"MoveJumpsAGap", kGap, {1, 0}, "r", {3, 0}, {3, 0}},
        HolesCase{"CornerJumpsAGap", kGap, {0, 0}, "RR", {0, 0}, {3, 0}},
        HolesCase{"BlockJumpsAGapWhole", kGap, {0, 0}, "Rr", {3, 0}, {4, 0}}),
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
