/*
 * Cuts a rectangle into cells of fractional size and tells where cells lie and which one a point
 * is in. Fill writes the edges into a table the caller owns; ColumnAt and RowAt read them back, so
 * they need a table last filled by an equal geometry. Block repeats the sums itself and needs no
 * table.
 */
#include "overlay/grid_geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tmy {

int RoundPixel(double v) {
  const double r = std::nearbyint(v);
  // Written as a negation so that a NaN, which fails both comparisons, throws too; the cast below
  // is undefined for such values.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw std::range_error("coordinate out of range");
  return static_cast<int>(r);
}

GridGeometry::GridGeometry(const Rect& area, int columns, int rows) : area_(area) {
  // Leaves both counts at 0, so CellCount() is 0 and neither division below meets a zero.
  if (columns < 1 || rows < 1) return;
  columns_ = columns;
  rows_ = rows;
  cellWidth_ = static_cast<double>(area.Width()) / columns;
  cellHeight_ = static_cast<double>(area.Height()) / rows;
}

// x and y are running sums, so a cell's right edge is exactly the double
// its neighbour starts at.
void GridGeometry::Fill(std::vector<CellRecord>& table) const {
  const auto needed = static_cast<std::size_t>(CellCount());
  // The table never shrinks, so readers must go by CellCount(), not by its size.
  if (table.size() < needed) table.resize(needed);
  std::size_t i = 0;
  double y = 0.0;
  for (int r = 0; r < rows_; ++r) {
    double x = 0.0;
    for (int c = 0; c < columns_; ++c, ++i) {
      CellRecord& rec = table[i];
      rec.ColIndex = c;
      rec.RowIndex = r;
      // Width 1366 in 4 columns makes cells of 341.5: column 1 stores 342 here, while column 0
      // keeps 341.5 as its right edge, which Drawn also rounds to 342.
      rec.LeftEdge = RoundPixel(x);
      rec.TopEdge = y;
      rec.RightEdge = x + cellWidth_;
      rec.BottomEdge = y + cellHeight_;
      x += cellWidth_;
    }
    // Record r exists because there is at least one column, and the cell loop leaves RowTop alone.
    table[static_cast<std::size_t>(r)].RowTop = y;
    y += cellHeight_;
  }
}

Rect GridGeometry::Drawn(const CellRecord& cell) {
  return {RoundPixel(cell.LeftEdge), RoundPixel(cell.TopEdge), RoundPixel(cell.RightEdge),
          RoundPixel(cell.BottomEdge)};
}

namespace {

// Every record is compared and the last match wins: all records of one
// column (row) share its edges, so every match is the same one.
template <double CellRecord::*Index, double CellRecord::*Low, double CellRecord::*High>
int ScanAxis(const std::vector<CellRecord>& table, int cells, int v) {
  int match = -1;
  int reached = 0;
  for (std::size_t i = 0, n = static_cast<std::size_t>(cells); i < n; ++i) {
    const CellRecord& rec = table[i];
    const int index = static_cast<int>(rec.*Index);
    // Strict on both sides, so a point on a shared edge matches no cell: at 342 between columns 0
    // and 1 of that example, the fallback gives column 1.
    if (RoundPixel(rec.*Low) < v && v < RoundPixel(rec.*High)) match = index;
    if (RoundPixel(rec.*Low) <= v) reached = std::max(reached, index);
  }
  return match >= 0 ? match : reached;
}

}  // namespace

int GridGeometry::ColumnAt(const std::vector<CellRecord>& table, int x) const {
  return ScanAxis<&CellRecord::ColIndex, &CellRecord::LeftEdge, &CellRecord::RightEdge>(
      table, CellCount(), x - area_.left);
}

int GridGeometry::RowAt(const std::vector<CellRecord>& table, int y) const {
  return ScanAxis<&CellRecord::RowIndex, &CellRecord::TopEdge, &CellRecord::BottomEdge>(
      table, CellCount(), y - area_.top);
}

Rect GridGeometry::Block(GridCell from, GridCell to) const {
  const int leftCol = std::min(from.col, to.col), rightCol = std::max(from.col, to.col);
  const int topRow = std::min(from.row, to.row), bottomRow = std::max(from.row, to.row);
  if (CellCount() == 0) throw std::logic_error("no grid");
  if (leftCol < 0 || rightCol >= columns_ || topRow < 0 || bottomRow >= rows_)
    throw std::out_of_range("selection outside the grid");
  // The same running sums as the table's, up to the block's first column
  // and row.
  double x = 0.0;
  for (int c = 0; c < leftCol; ++c) x += cellWidth_;
  double y = 0.0;
  for (int r = 0; r < topRow; ++r) y += cellHeight_;
  // Columns 1 to 2 of 341.5 each start at 342 and are 683 wide, ending at 1025, though column 2
  // itself is drawn to 1024.
  const double w = (rightCol - leftCol) * cellWidth_ + cellWidth_;
  const double h = (bottomRow - topRow) * cellHeight_ + cellHeight_;
  const int left = area_.left + RoundPixel(x);
  const int top = area_.top + RoundPixel(y);
  return {left, top, left + RoundPixel(w), top + RoundPixel(h)};
}

}  // namespace tmy
