// The geometry of one grid: a rectangle cut into columns and rows. A plain
// value, made anew whenever the rectangle or the counts change; it knows
// where every cell lies, so the table, the picture, the lookups and the
// placement all take their edges from one computation.
//
// The edges are running sums from the rectangle's top-left corner: each is
// the one before plus a cell, stored as a double after every addition and
// rounded to the nearest pixel, halves to the even neighbour, never an index
// times a cell (the two can round differently). The rectangle's own corner
// is added as a whole number afterwards, so a grid has the same cells
// wherever it stands, left of 0 or above it included.
#pragma once

#include <vector>

#include "platform/types.h"

namespace tmy {

// One record of the cell table; every field a double, as the grid computes
// them, in the grid's own pixels (its top-left corner at 0, 0).
struct CellRecord {
  double ColIndex = 0;
  double RowIndex = 0;
  double LeftEdge = 0;    // rounded
  double TopEdge = 0;     // not rounded
  double RightEdge = 0;   // not rounded
  double BottomEdge = 0;  // not rounded
  double RowTop = 0;      // record k < the rows: the top edge of row k
};

struct GridCell {
  int col = 0;
  int row = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The nearest integer, halves to the even neighbour (341.5 gives 342, 1024.5
// gives 1024). A value no int can hold is an error, which the placement
// step's guards catch.
int RoundPixel(double v);

class GridGeometry {
 public:
  // No cells: the lookups give cell 0, a block is an error.
  GridGeometry() = default;
  // `columns` x `rows` cells over `area`; a count below 1 gives no cells.
  GridGeometry(const Rect& area, int columns, int rows);

  const Rect& Area() const { return area_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CellCount() const { return columns_ * rows_; }
  double CellWidth() const { return cellWidth_; }
  double CellHeight() const { return cellHeight_; }

  // Writes records 0 to CellCount() - 1 of `table`, row by row, growing it
  // when it holds fewer; later records keep what they held.
  void Fill(std::vector<CellRecord>& table) const;
  // Where a record's cell is drawn, in the grid's own pixels.
  static Rect Drawn(const CellRecord& cell);

  // The column (row) under x (y), in the area's coordinates, by a scan of
  // `table` as Fill left it. A point on an edge or outside the grid (a drag
  // goes on past the overlay's border) is in no cell: it takes the last
  // column whose left edge it has reached, or column 0 before the grid, so a
  // drag past the edge selects up to the edge cell and every result is a
  // cell.
  int ColumnAt(const std::vector<CellRecord>& table, int x) const;
  int RowAt(const std::vector<CellRecord>& table, int y) const;

  // The block spanned by two corner cells, in either order, in the area's
  // coordinates: its corner at the top-left cell's edges, its size the cells
  // spanned, rounded once (so it may differ by a pixel from the far edges).
  // Throws when the grid has no such cells.
  Rect Block(GridCell from, GridCell to) const;

 private:
  Rect area_;
  int columns_ = 0;
  int rows_ = 0;
  double cellWidth_ = 0;
  double cellHeight_ = 0;
};

}  // namespace tmy
