// A grid on each monitor: every monitor's work area cut into cells of its
// own, wherever the monitor stands (left of or above the primary, at
// negative coordinates, with a taskbar on any side). A plain value made from
// the desktop and the grid count: each monitor is one GridGeometry with its
// own cell table, so the cells, their lookups and their blocks come from the
// one computation the band uses too.
//
// Every monitor has the count per monitor of columns (the stored "GridV")
// and as many rows, the count the band gives each monitor's share of it.
// Monitors are named by their place in the system's list, the primary 0.
#pragma once

#include <vector>

#include "overlay/desktop_layout.h"
#include "overlay/grid_geometry.h"

namespace tmy {

class MonitorGrids {
 public:
  // No monitors: nothing is in a cell, a block is an error.
  MonitorGrids() = default;
  MonitorGrids(const DesktopLayout& desktop, int gridCount);

  int Count() const { return static_cast<int>(screens_.size()); }
  const GridGeometry& Grid(int monitor) const { return screens_.at(Index(monitor)).grid; }
  // The work area a monitor's grid covers (DesktopLayout::GridArea).
  const Rect& Area(int monitor) const { return Grid(monitor).Area(); }
  // The monitor's cells, as its geometry fills them.
  const std::vector<CellRecord>& Table(int monitor) const { return screens_.at(Index(monitor)).table; }

  // The monitor whose grid holds the point, else -1.
  int MonitorHolding(int x, int y) const;
  // The monitor whose grid holds the point, else the one nearest to it.
  int MonitorAt(int x, int y) const;
  // The monitor's cell under a screen point, or its cell nearest to it.
  GridCell CellAt(int monitor, int x, int y) const;
  // A block of one monitor's cells on the screen; throws when it has no such
  // cells.
  Rect Block(int monitor, GridCell from, GridCell to) const;

  // The monitor `step` places on in the order left to right, then top to
  // bottom, wrapping round.
  int Next(int monitor, int step) const;
  // The monitor beyond the edge of `monitor` that the direction (one of dx,
  // dy is -1 or 1) leads out of, nearest to the screen point where the
  // selection leaves it; -1 when no monitor stands that way.
  int Neighbour(int monitor, int dx, int dy, int x, int y) const;

 private:
  struct Screen {
    Rect bounds;  // the whole monitor, which tells where it stands
    GridGeometry grid;
    std::vector<CellRecord> table;
  };
  std::size_t Index(int monitor) const { return static_cast<std::size_t>(monitor); }

  std::vector<Screen> screens_;
  std::vector<int> order_;  // monitors left to right, then top to bottom
};

}  // namespace tmy
