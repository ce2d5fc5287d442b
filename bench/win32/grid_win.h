// The cells a column count gives on this desktop, worked out from the
// desktop's own geometry the way a person with a ruler would: columns across
// the virtual screen, rows down the primary work area, edges at the rounded
// running sums of the cell sizes. The driver uses it for the rectangles it
// expects, the floor program for the rectangles it places. Fixed arrays and
// no exceptions, so the floor links no more of the C++ library than a C
// program would.
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace bench {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

inline Box BoxOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

inline int Monitors() { return std::max(GetSystemMetrics(SM_CMONITORS), 1); }

inline RECT WorkArea() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

class Grid {
 public:
  static constexpr int kMaxLines = 400;

  Grid(int columns, int rows, int width, int height)
      : columns_(std::clamp(columns, 1, kMaxLines)),
        rows_(std::clamp(rows, 1, kMaxLines)),
        colWidth_(static_cast<double>(width) / columns_),
        rowHeight_(static_cast<double>(height) / rows_) {
    double x = 0;
    for (int c = 0; c <= columns_; ++c, x += colWidth_) colEdges_[c] = Round(x);
    double y = 0;
    for (int r = 0; r <= rows_; ++r, y += rowHeight_) rowEdges_[r] = Round(y);
  }

  // The grid a column count gives on the desktop this process sees.
  static Grid OfDesktop(int columns) {
    const RECT work = WorkArea();
    return Grid(columns, columns / Monitors(), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                work.bottom - work.top);
  }

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int Width() const { return colEdges_[columns_]; }
  int Height() const { return rowEdges_[rows_]; }

  // A point inside the cell, nudged by (dx, dy) pixels from its middle.
  POINT CellPoint(int col, int row, int dx = 0, int dy = 0) const {
    return {(colEdges_[col] + colEdges_[col + 1]) / 2 + dx,
            (rowEdges_[row] + rowEdges_[row + 1]) / 2 + dy};
  }

  // The cell under a point; a point beyond the grid takes the edge cell.
  int ColumnAt(int x) const { return IndexAt(colEdges_, columns_, x); }
  int RowAt(int y) const { return IndexAt(rowEdges_, rows_, y); }

  // The rectangle the selection spanned by two cells gives the target.
  Box Selection(int col0, int row0, int col1, int row1) const {
    const int left = std::min(col0, col1), right = std::max(col0, col1);
    const int top = std::min(row0, row1), bottom = std::max(row0, row1);
    return {colEdges_[left], rowEdges_[top], Round((right - left + 1) * colWidth_),
            Round((bottom - top + 1) * rowHeight_)};
  }

 private:
  static int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
  using Edges = std::array<int, kMaxLines + 1>;
  // The inner edges only: a point before the first or past the last takes
  // the edge cell.
  static int IndexAt(const Edges& edges, int cells, int v) {
    const int* above = std::upper_bound(edges.data() + 1, edges.data() + cells, v);
    return static_cast<int>(above - edges.data()) - 1;
  }

  int columns_, rows_;
  double colWidth_, rowHeight_;
  Edges colEdges_{}, rowEdges_{};
};

}  // namespace bench
