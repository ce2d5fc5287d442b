/*
 * Keeps a selection as two cells and steps them over the grid that Start recorded. Move and Extend
 * try candidate cells in local copies and store only one that is shown, so a refused step changes
 * nothing.
 */
#include "overlay/key_selection.h"

#include <algorithm>
#include <utility>

namespace tmy {

void KeySelection::Start(GridCell cell, int columns, int rows, CellTest onScreen) {
  columns_ = columns;
  rows_ = rows;
  onScreen_ = std::move(onScreen);
  active_ = columns > 0 && rows > 0;
  // The inner max keeps the upper bound at 0 for a grid without cells; std::clamp must not get one
  // below its lower bound.
  anchor_ = corner_ = {std::clamp(cell.col, 0, std::max(columns_ - 1, 0)),
                       std::clamp(cell.row, 0, std::max(rows_ - 1, 0))};
}

void KeySelection::Start(GridCell anchor, GridCell corner, int columns, int rows) {
  Start(corner, columns, rows);
  // Run only to bring the corner inside the grid; the second Start overwrites both ends, hence the
  // copy.
  const GridCell far = corner_;
  Start(anchor, columns, rows);
  corner_ = far;
}

bool KeySelection::InGrid(GridCell cell) const {
  return cell.col >= 0 && cell.col < columns_ && cell.row >= 0 && cell.row < rows_;
}

void KeySelection::Move(int dx, int dy) {
  if (!active_ || (dx == 0 && dy == 0)) return;
  // Ends because a step that isn't zero leaves the grid sooner or later.
  for (int k = 1;; ++k) {
    const GridCell a{anchor_.col + k * dx, anchor_.row + k * dy};
    const GridCell c{corner_.col + k * dx, corner_.row + k * dy};
    // Both ends inside, or the step is not taken: the size never changes.
    if (!InGrid(a) || !InGrid(c)) return;
    if (Shown(a) && Shown(c)) {
      anchor_ = a;
      corner_ = c;
      return;
    }
  }
}

void KeySelection::Extend(int dx, int dy) {
  if (!active_ || (dx == 0 && dy == 0)) return;
  for (GridCell c{corner_.col + dx, corner_.row + dy}; InGrid(c); c.col += dx, c.row += dy) {
    if (Shown(c)) {
      corner_ = c;
      return;
    }
  }
}

}  // namespace tmy
