#include "overlay/key_selection.h"

#include <algorithm>

namespace tmy {

void KeySelection::Start(GridCell cell, int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  active_ = columns > 0 && rows > 0;
  anchor_ = corner_ = Inside(cell);
}

GridCell KeySelection::Inside(GridCell cell) const {
  return {std::clamp(cell.col, 0, std::max(columns_ - 1, 0)),
          std::clamp(cell.row, 0, std::max(rows_ - 1, 0))};
}

void KeySelection::Move(int dx, int dy) {
  if (!active_) return;
  const GridCell a{anchor_.col + dx, anchor_.row + dy};
  const GridCell c{corner_.col + dx, corner_.row + dy};
  // Both ends inside, or the step is not taken: the size never changes.
  if (Inside(a) == a && Inside(c) == c) {
    anchor_ = a;
    corner_ = c;
  }
}

void KeySelection::Extend(int dx, int dy) {
  if (active_) corner_ = Inside({corner_.col + dx, corner_.row + dy});
}

}  // namespace tmy
