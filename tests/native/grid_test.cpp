// The cell table and the grid picture, and the lookups from a pixel to a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "overlay/mainunit.h"

namespace tmy::testing {
namespace {

struct GridCase {
  std::string name;
  int width, height, gridCount, monitors;
  std::vector<int> columnEdges, rowEdges;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

// The edges as drawn: the left of every cell in row 0 and the right of the
// last; the same down column 0.
std::vector<int> DrawnColumnEdges(const std::vector<sim::DrawOp>& ops, int columns) {
  std::vector<int> edges;
  for (int c = 0; c < columns; ++c) edges.push_back(ops[1 + c].x1);
  edges.push_back(ops[columns].x2);
  return edges;
}

std::vector<int> DrawnRowEdges(const std::vector<sim::DrawOp>& ops, int columns, int rows) {
  std::vector<int> edges;
  for (int r = 0; r < rows; ++r) edges.push_back(ops[1 + r * columns].y1);
  edges.push_back(ops[1 + (rows - 1) * columns].y2);
  return edges;
}

class GridGeometry : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridGeometry, EdgesRoundHalfToEvenAndTableMatchesPicture) {
  const GridCase& c = GetParam();
  SimProgram sp;
  sp.SetMonitorCount(c.monitors);
  Program& p = sp.Start();
  p.GridCount = c.gridCount;
  p.Form1->SetBounds(0, 0, c.width, c.height);
  p.Form1->RisiMrezo();

  const int columns = static_cast<int>(c.columnEdges.size()) - 1;
  const int rows = static_cast<int>(c.rowEdges.size()) - 1;
  ASSERT_EQ(p.GridColumns, columns);
  ASSERT_EQ(p.GridRows, rows);
  EXPECT_EQ(p.CellCount, columns * rows);

  const auto& ops = sp.widgets.StateOf(p.Form1->Tabla).picture.Ops();
  ASSERT_EQ(static_cast<int>(ops.size()), 1 + columns * rows);
  EXPECT_EQ(DrawnColumnEdges(ops, columns), c.columnEdges);
  EXPECT_EQ(DrawnRowEdges(ops, columns, rows), c.rowEdges);

  // Record c of row 0 holds column c's left edge, record r the top of row r.
  for (int col = 0; col < columns; ++col)
    EXPECT_EQ(p.CellTable[col].LeftEdge, c.columnEdges[col]) << "column " << col;
  for (int r = 0; r < rows; ++r)
    EXPECT_EQ(std::nearbyint(p.CellTable[r].RowTop), c.rowEdges[r]) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, GridGeometry,
    ::testing::Values(
        GridCase{"FullHd12", 1920, 1040, 12, 1,
                 {0, 160, 320, 480, 640, 800, 960, 1120, 1280, 1440, 1600, 1760, 1920},
                 {0, 87, 173, 260, 347, 433, 520, 607, 693, 780, 867, 953, 1040}},
        GridCase{"Height1050", 1920, 1050, 12, 1,
                 {0, 160, 320, 480, 640, 800, 960, 1120, 1280, 1440, 1600, 1760, 1920},
                 {0, 88, 175, 262, 350, 438, 525, 612, 700, 788, 875, 962, 1050}},
        GridCase{"Width1366", 1366, 768, 4, 1, {0, 342, 683, 1024, 1366}, {0, 192, 384, 576, 768}},
        GridCase{"TwoMonitors13", 3840, 1040, 13, 2,
                 {0, 295, 591, 886, 1182, 1477, 1772, 2068, 2363, 2658, 2954, 3249, 3545, 3840},
                 {0, 173, 347, 520, 693, 867, 1040}}),
    [](const auto& info) { return info.param.name; });

TEST(GridPicture, BackgroundFirstThenCellsInGridColourOverBackColour) {
  SimProgram sp;
  Program& p = sp.Start();
  p.GridColor = 0x00FF00;
  p.GridBackColor = 0x102030;
  p.Form1->RisiMrezo();
  const auto& ops = sp.widgets.StateOf(p.Form1->Tabla).picture.Ops();
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, sim::DrawOp::Rectangle);
  EXPECT_EQ(ops[0].pen, 0x1F1F1F);
  EXPECT_EQ(ops[0].brush, 0x102030);
  EXPECT_EQ(ops[0].x2, 1920);
  EXPECT_EQ(ops[0].y2, 1040);
  EXPECT_EQ(ops[1].kind, sim::DrawOp::RoundRect);
  EXPECT_EQ(ops[1].pen, 0x00FF00);
  EXPECT_EQ(ops[1].brush, 0x102030);
  EXPECT_EQ(ops[1].ew, 10);
  EXPECT_EQ(ops[1].eh, 10);
}

// Heights whose running sums come within a hair of a half. Every sum is a
// 64-bit double, in every build: kept in wider registers, these edges would
// round the other way.
struct HalfwayCase {
  std::string name;
  int height, rows;
  int row, rowBottom;  // the drawn bottom edge of this row
  int y, rowAtY;       // the row a pointer at this Y picks
};

void PrintTo(const HalfwayCase& c, std::ostream* os) { *os << c.name; }

class HalfwayEdges : public ::testing::TestWithParam<HalfwayCase> {};

TEST_P(HalfwayEdges, RoundAsDoublesDo) {
  const HalfwayCase& c = GetParam();
  SimProgram sp;
  sp.SetMonitorCount(1);
  Program& p = sp.Start();
  p.GridCount = c.rows;
  p.Form1->SetBounds(0, 0, 1920, c.height);
  p.Form1->RisiMrezo();
  ASSERT_EQ(p.GridRows, c.rows);

  const auto& ops = sp.widgets.StateOf(p.Form1->Tabla).picture.Ops();
  ASSERT_EQ(static_cast<int>(ops.size()), 1 + p.GridColumns * c.rows);
  EXPECT_EQ(ops[1 + static_cast<size_t>(c.row * p.GridColumns)].y2, c.rowBottom);
  EXPECT_EQ(p.Form1->GetCelly(10, c.y), c.rowAtY);
}

// 1030 / 12: row 8 ends at 772.5000000000001. 1050 / 36: row 20 ends at
// exactly 612.5, which rounds to the even 612, so Y = 612 lies on that edge
// and picks the row below.
INSTANTIATE_TEST_SUITE_P(Sums, HalfwayEdges,
                         ::testing::Values(HalfwayCase{"Height1030Rows12", 1030, 12, 8, 773, 772, 8},
                                           HalfwayCase{"Height1050Rows36", 1050, 36, 20, 612, 612,
                                                       21}),
                         [](const auto& info) { return info.param.name; });

struct LookupCase {
  int pos;
  int expected;
};

class GridLookup : public ProgramTest {
 protected:
  void SetUp() override {
    Start();
    program.Form1->SetBounds(0, 0, 1920, 1050);  // columns every 160, rows 0, 88, 175, ...
  }
};

// Inside a cell gives that cell; on an edge, or outside the grid, the last
// cell whose left (top) edge the pointer has reached, so a drag past the
// border selects up to the border's cell.
TEST_F(GridLookup, ColumnsAndRowsIncludingEdgesAndOutside) {
  const LookupCase columns[] = {{159, 0}, {161, 1}, {160, 1},   {0, 0},
                                {-40, 0}, {1, 0},   {1919, 11}, {1920, 11}, {2500, 11}};
  for (const auto& c : columns) {
    SCOPED_TRACE("X = " + std::to_string(c.pos));
    EXPECT_EQ(program.Form1->GetCellX(c.pos, 500), c.expected);
  }
  const LookupCase rows[] = {{87, 0}, {89, 1}, {88, 1}, {0, 0}, {-3, 0}, {1049, 11}, {1300, 11}};
  for (const auto& c : rows) {
    SCOPED_TRACE("Y = " + std::to_string(c.pos));
    EXPECT_EQ(program.Form1->GetCelly(500, c.pos), c.expected);
  }
}

TEST_F(GridLookup, ShrinkingGridHidesTheOldCells) {
  program.GridCount = 40;
  program.Form1->RisiMrezo();
  EXPECT_EQ(program.CellCount, 1600);
  EXPECT_EQ(program.Form1->GetCellX(1919, 10), 39);
  program.GridCount = 12;
  program.Form1->RisiMrezo();
  EXPECT_EQ(program.CellCount, 144);
  EXPECT_EQ(program.Form1->GetCellX(1919, 10), 11);
  EXPECT_EQ(program.Form1->GetCelly(10, 1049), 11);
}

struct OddGrid {
  std::string name;
  int gridCount, monitors, columns, rows;
};

void PrintTo(const OddGrid& c, std::ostream* os) { *os << c.name; }

class OddGrids : public ::testing::TestWithParam<OddGrid> {};

// Counts the table was not made for: more cells than it first holds, or fewer
// columns than monitors. The grid still builds, with at least one row.
TEST_P(OddGrids, BuildWithoutOverflowOrDivisionByZero) {
  const OddGrid& c = GetParam();
  SimProgram sp;
  sp.SetMonitorCount(c.monitors);
  Program& p = sp.Start();
  p.GridCount = c.gridCount;
  p.Form1->RisiMrezo();
  EXPECT_EQ(p.GridColumns, c.columns);
  EXPECT_EQ(p.GridRows, c.rows);
  EXPECT_EQ(p.CellCount, c.columns * c.rows);
  EXPECT_GE(static_cast<int>(p.CellTable.size()), p.CellCount);
  EXPECT_EQ(p.Form1->GetCellX(p.Form1->Width() - 1, 0), c.columns - 1);
  EXPECT_EQ(p.Form1->GetCelly(0, p.Form1->Height() - 1), c.rows - 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, OddGrids,
                         ::testing::Values(OddGrid{"Stored40OnTwoMonitors", 80, 2, 80, 40},
                                           OddGrid{"TwoColumnsThreeMonitors", 2, 3, 2, 1},
                                           OddGrid{"Zero", 0, 1, 1, 1},
                                           OddGrid{"Negative", -7, 1, 1, 1}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tmy::testing
