// One grid's geometry as a value, on any rectangle: the table it fills, the
// cell under a point and the block a selection gives, held against the
// tests' own model of the grid (a ruler over the rectangle).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "overlay/grid_geometry.h"
#include "testing/grid_model.h"

namespace tmy::testing {
namespace {

struct AreaCase {
  std::string name;
  Rect area;
  int columns, rows;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class GeometryOnAnyArea : public ::testing::TestWithParam<AreaCase> {
 protected:
  gridmodel::Grid<> Model() const {
    const AreaCase& c = GetParam();
    return gridmodel::Grid<>(c.columns, c.rows,
                             {c.area.left, c.area.top, c.area.Width(), c.area.Height()});
  }
};

// Every pixel across the area and a little beyond, on both axes.
TEST_P(GeometryOnAnyArea, CellUnderEveryPointIsTheModels) {
  const AreaCase& c = GetParam();
  const GridGeometry grid(c.area, c.columns, c.rows);
  std::vector<CellRecord> table;
  grid.Fill(table);
  const auto model = Model();
  for (int x = c.area.left - 30; x < c.area.right + 30; ++x)
    ASSERT_EQ(grid.ColumnAt(table, x), model.ColumnAt(x)) << "x " << x;
  for (int y = c.area.top - 30; y < c.area.bottom + 30; ++y)
    ASSERT_EQ(grid.RowAt(table, y), model.RowAt(y)) << "y " << y;
}

// Every block, given by its corners in either order.
TEST_P(GeometryOnAnyArea, BlocksAreTheModelsSelections) {
  const AreaCase& c = GetParam();
  const GridGeometry grid(c.area, c.columns, c.rows);
  const auto model = Model();
  for (int c0 = 0; c0 < c.columns; ++c0)
    for (int c1 = 0; c1 < c.columns; ++c1)
      for (int r0 = 0; r0 < c.rows; r0 += 3)
        for (int r1 = 0; r1 < c.rows; r1 += 2) {
          const Rect r = grid.Block({c0, r0}, {c1, r1});
          const gridmodel::Rect m = model.Selection(c0, r0, c1, r1);
          ASSERT_EQ((gridmodel::Rect{r.left, r.top, r.Width(), r.Height()}), m)
              << "cells (" << c0 << ", " << r0 << ") to (" << c1 << ", " << r1 << ")";
        }
}

// The table is in the grid's own pixels wherever the area stands: row-major,
// record c the left edge of column c, record r the top of row r.
TEST_P(GeometryOnAnyArea, TableIsInTheGridsOwnPixels) {
  const AreaCase& c = GetParam();
  const GridGeometry grid(c.area, c.columns, c.rows);
  std::vector<CellRecord> table;
  grid.Fill(table);
  ASSERT_EQ(static_cast<int>(table.size()), c.columns * c.rows);
  const auto model = Model();
  for (int r = 0; r < c.rows; ++r)
    for (int col = 0; col < c.columns; ++col) {
      const CellRecord& rec = table[static_cast<std::size_t>(r * c.columns + col)];
      ASSERT_EQ(rec.ColIndex, col);
      ASSERT_EQ(rec.RowIndex, r);
      const Rect drawn = GridGeometry::Drawn(rec);
      ASSERT_EQ(drawn, (Rect{model.ColumnEdge(col), model.RowEdge(r), model.ColumnEdge(col + 1),
                             model.RowEdge(r + 1)}))
          << "cell (" << col << ", " << r << ")";
    }
  for (int r = 0; r < c.rows; ++r)
    EXPECT_EQ(RoundPixel(table[static_cast<std::size_t>(r)].RowTop), model.RowEdge(r));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, GeometryOnAnyArea,
    ::testing::Values(AreaCase{"FullHd12", {0, 0, 1920, 1040}, 12, 12},
                      AreaCase{"HalvesToEven", {0, 0, 1366, 1050}, 4, 12},
                      AreaCase{"NearHalfSums", {0, 0, 1920, 1030}, 5, 12},
                      AreaCase{"LeftOfPrimary", {-1280, 0, 0, 1024}, 12, 12},
                      AreaCase{"AbovePrimaryOddCorner", {-1366, -769, 1, 0}, 7, 5},
                      AreaCase{"FewerPixelsThanCells", {10, 10, 13, 17}, 9, 9}),
    [](const auto& info) { return info.param.name; });

TEST(GridGeometryValue, AreaOffsetAddsWholePixelsAfterRounding) {
  // 1366 / 4 = 341.5 rounds to 342 in the grid's pixels; standing at x = 1
  // the edge is 343, not round(342.5) = 342: a grid has the same cells
  // wherever it stands.
  const GridGeometry grid({1, 0, 1367, 768}, 4, 4);
  EXPECT_EQ(grid.Block({1, 0}, {1, 0}).left, 343);
  std::vector<CellRecord> table;
  grid.Fill(table);
  EXPECT_EQ(grid.ColumnAt(table, 343), 1);
  EXPECT_EQ(grid.ColumnAt(table, 342), 0);
}

TEST(GridGeometryValue, FillLeavesLaterRecordsAndGrowsOnlyWhenShort) {
  std::vector<CellRecord> table(10);
  table[9].ColIndex = 77;
  GridGeometry({0, 0, 100, 100}, 3, 3).Fill(table);
  EXPECT_EQ(table.size(), 10u);
  EXPECT_EQ(table[9].ColIndex, 77);
  GridGeometry({0, 0, 100, 100}, 4, 4).Fill(table);
  EXPECT_EQ(table.size(), 16u);
}

TEST(GridGeometryValue, NoCellsAndCellsOutsideAreErrors) {
  const std::vector<CellRecord> none;
  for (const GridGeometry& empty : {GridGeometry(), GridGeometry({0, 0, 100, 100}, 0, 3),
                                    GridGeometry({0, 0, 100, 100}, 3, -1)}) {
    EXPECT_EQ(empty.CellCount(), 0);
    EXPECT_EQ(empty.ColumnAt(none, 50), 0);
    EXPECT_EQ(empty.RowAt(none, 50), 0);
    EXPECT_THROW(empty.Block({0, 0}, {0, 0}), std::logic_error);
  }
  const GridGeometry grid({0, 0, 100, 100}, 3, 2);
  EXPECT_THROW(grid.Block({0, 0}, {3, 0}), std::out_of_range);
  EXPECT_THROW(grid.Block({0, 2}, {0, 0}), std::out_of_range);
  EXPECT_THROW(grid.Block({-1, 0}, {0, 0}), std::out_of_range);
  EXPECT_NO_THROW(grid.Block({2, 1}, {0, 0}));
}

}  // namespace
}  // namespace tmy::testing
