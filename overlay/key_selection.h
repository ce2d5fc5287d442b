// The cells the keyboard selects on the grid: an anchor cell and a far
// corner, as a drag has its press cell and the cell under the pointer. The
// grid's size, and which of its cells a monitor shows, are taken when a
// selection starts and hold until it ends.
#pragma once

#include <functional>

#include "overlay/grid_geometry.h"

namespace tmy {

class KeySelection {
 public:
  // True for a cell a monitor shows. The grid spans the virtual screen's
  // width above the primary work area, so with monitors of different sizes
  // or places some of its cells lie where no screen is; a selection's
  // corners never do, as the pointer never is there.
  using CellTest = std::function<bool(GridCell)>;

  bool Active() const { return active_; }
  GridCell Anchor() const { return anchor_; }
  GridCell Corner() const { return corner_; }

  // A one-cell selection at `cell`, brought inside a grid of `columns` by
  // `rows` cells. A grid without cells selects nothing. `onScreen` tells
  // the cells a corner may take; none given, every cell.
  void Start(GridCell cell, int columns, int rows, CellTest onScreen = nullptr);
  void Clear() { active_ = false; }
  // The whole selection one cell along, keeping its size; over cells no
  // monitor shows it goes on to the next place where both corners are
  // shown, and at the grid's edge it stays where it is.
  void Move(int dx, int dy);
  // The far corner one cell along, or on to the next cell a monitor shows,
  // up to the grid's edge; the anchor stays, so the span grows or shrinks on
  // either side of it.
  void Extend(int dx, int dy);

 private:
  bool InGrid(GridCell cell) const;
  bool Shown(GridCell cell) const { return !onScreen_ || onScreen_(cell); }

  bool active_ = false;
  int columns_ = 0, rows_ = 0;
  CellTest onScreen_;
  GridCell anchor_, corner_;
};

}  // namespace tmy
