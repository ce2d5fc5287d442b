// The grid the overlay should show on a desktop, worked out from the
// desktop's geometry the way a person with a ruler would, and never from the
// program's own table: as many columns as the grid count across the virtual
// screen, count / monitors rows down the primary work area, edges at the
// running sums of the cell sizes rounded to the nearest pixel (halves to the
// even neighbour), the overlay at the virtual screen's left edge and at the
// top 0. Every native test, Windows-side test and benchmark that needs the
// grid of a desktop takes it from here.
//
// Pure computation: no <windows.h>, fixed arrays and no exceptions, so the
// benchmark's floor program links no more of the C++ library with it than a
// C program would.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

namespace gridmodel {

// A rectangle on the screen, as a window's: its top-left corner and size.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(left " << r.left << ", top " << r.top << ", " << r.width << " x " << r.height
             << ")";
}

struct Point {
  int x = 0, y = 0;
};

// What the grid depends on of a desktop.
struct Desktop {
  Rect virtualScreen;  // all monitors together
  Rect workArea;       // the primary monitor's
  int monitors = 1;
};

// Where the overlay stands when it shows: from the virtual screen's left
// edge across its width, from the top 0 down the primary work area's height.
inline Rect OverlayRect(const Desktop& desktop) {
  return {desktop.virtualScreen.left, 0, desktop.virtualScreen.width, desktop.workArea.height};
}

// The cells of a grid over the overlay. PointType is the caller's point,
// a struct of x and y (POINT on Windows).
template <class PointType = Point>
class Grid {
 public:
  // More lines than any grid count the program keeps.
  static constexpr int kMaxLines = 400;

  // The grid a grid count gives on a desktop.
  Grid(int count, const Desktop& desktop)
      : Grid(count, count / std::max(desktop.monitors, 1), OverlayRect(desktop)) {}

  // `columns` x `rows` cells over the overlay's rectangle.
  Grid(int columns, int rows, const Rect& overlay)
      : overlay_(overlay),
        columns_(std::clamp(columns, 1, kMaxLines)),
        rows_(std::clamp(rows, 1, kMaxLines)),
        colWidth_(static_cast<double>(overlay.width) / columns_),
        rowHeight_(static_cast<double>(overlay.height) / rows_) {
    // Running sums: each edge is the one before plus a cell, never an index
    // times a cell, as the rounding of the two can differ.
    double x = 0;
    for (int c = 0; c <= columns_; ++c, x += colWidth_) colEdges_[c] = Round(x);
    double y = 0;
    for (int r = 0; r <= rows_; ++r, y += rowHeight_) rowEdges_[r] = Round(y);
  }

  Rect Overlay() const { return overlay_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // Edge k, 0 <= k <= Columns() (Rows()): the left (top) edge of column
  // (row) k in the overlay's own pixels, as its picture has them (and a
  // screenshot of the virtual screen); the last one is the far side.
  int ColumnEdge(int k) const { return colEdges_[k]; }
  int RowEdge(int k) const { return rowEdges_[k]; }

  // A screen point inside the cell, nudged by (dx, dy) pixels from its middle.
  PointType CellPoint(int col, int row, int dx = 0, int dy = 0) const {
    return PointType{overlay_.left + (colEdges_[col] + colEdges_[col + 1]) / 2 + dx,
                     overlay_.top + (rowEdges_[row] + rowEdges_[row + 1]) / 2 + dy};
  }

  // The cell under a screen point: a point on an edge takes the cell right
  // of (below) it, a point beyond the grid the edge cell.
  int ColumnAt(int screenX) const { return IndexAt(colEdges_, columns_, screenX - overlay_.left); }
  int RowAt(int screenY) const { return IndexAt(rowEdges_, rows_, screenY - overlay_.top); }

  // On the screen: where the selection spanned by two cells puts the
  // target. The corner is at the top-left cell's edges; the size is the
  // cells spanned, rounded once, so it may differ by a pixel from the far
  // edges.
  Rect Selection(int col0, int row0, int col1, int row1) const {
    const int left = std::min(col0, col1), right = std::max(col0, col1);
    const int top = std::min(row0, row1), bottom = std::max(row0, row1);
    return {overlay_.left + colEdges_[left], overlay_.top + rowEdges_[top],
            Round((right - left) * colWidth_ + colWidth_),
            Round((bottom - top) * rowHeight_ + rowHeight_)};
  }

 private:
  using Edges = std::array<int, kMaxLines + 1>;

  // Nearest, halves to the even neighbour (the default rounding mode).
  static int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
  // Only the inner edges count: a point before the first or past the last
  // takes the edge cell.
  static int IndexAt(const Edges& edges, int cells, int v) {
    const int* above = std::upper_bound(edges.data() + 1, edges.data() + cells, v);
    return static_cast<int>(above - edges.data()) - 1;
  }

  Rect overlay_;
  int columns_, rows_;
  double colWidth_, rowHeight_;
  Edges colEdges_{}, rowEdges_{};
};

}  // namespace gridmodel
