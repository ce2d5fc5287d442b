// The cells the keyboard selects on the grid: an anchor cell and a far
// corner, as a drag has its press cell and the cell under the pointer. The
// grid's size is taken when a selection starts and holds until it ends.
#pragma once

namespace tmy {

struct GridCell {
  int col = 0;
  int row = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class KeySelection {
 public:
  bool Active() const { return active_; }
  GridCell Anchor() const { return anchor_; }
  GridCell Corner() const { return corner_; }

  // A one-cell selection at `cell`, brought inside a grid of `columns` by
  // `rows` cells. A grid without cells selects nothing.
  void Start(GridCell cell, int columns, int rows);
  void Clear() { active_ = false; }
  // The whole selection one cell along, keeping its size; at the grid's edge
  // it stays where it is.
  void Move(int dx, int dy);
  // The far corner one cell along, up to the grid's edge; the anchor stays,
  // so the span grows or shrinks on either side of it.
  void Extend(int dx, int dy);

 private:
  GridCell Inside(GridCell cell) const;

  bool active_ = false;
  int columns_ = 0, rows_ = 0;
  GridCell anchor_, corner_;
};

}  // namespace tmy
