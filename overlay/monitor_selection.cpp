#include "overlay/monitor_selection.h"

#include <algorithm>
#include <cstdlib>

namespace tmy {

void MonitorSelection::Start(const MonitorGrids& grids, int monitor, GridCell cell) {
  monitor_ = monitor;
  const GridGeometry& grid = grids.Grid(monitor);
  cells_.Start(cell, grid.Columns(), grid.Rows());
}

void MonitorSelection::Move(const MonitorGrids& grids, int dx, int dy) {
  const GridCell a = Anchor(), c = Corner();
  cells_.Move(dx, dy);
  if (!Active() || Anchor() != a || Corner() != c || (dx == 0 && dy == 0)) return;

  // It leaves from the middle of its leading side, one pixel beyond it.
  const Rect r = grids.Block(monitor_, a, c);
  const int x = dx > 0 ? r.right : dx < 0 ? r.left - 1 : r.left + r.Width() / 2;
  const int y = dy > 0 ? r.bottom : dy < 0 ? r.top - 1 : r.top + r.Height() / 2;
  const int next = grids.Neighbour(monitor_, dx, dy, x, y);
  if (next < 0) return;
  const GridCell land = grids.CellAt(next, x, y);
  const GridGeometry& grid = grids.Grid(next);
  const int spanC = std::min(std::abs(c.col - a.col), grid.Columns() - 1);
  const int spanR = std::min(std::abs(c.row - a.row), grid.Rows() - 1);
  // Across a side edge the block's rows centre on the landing row; across a
  // top or bottom edge its columns centre on the landing column.
  const int left = dx > 0 ? land.col : dx < 0 ? land.col - spanC : land.col - spanC / 2;
  const int top = dy > 0 ? land.row : dy < 0 ? land.row - spanR : land.row - spanR / 2;
  const int dc = std::clamp(left, 0, grid.Columns() - 1 - spanC) - std::min(a.col, c.col);
  const int dr = std::clamp(top, 0, grid.Rows() - 1 - spanR) - std::min(a.row, c.row);
  monitor_ = next;
  cells_.Start({a.col + dc, a.row + dr}, {c.col + dc, c.row + dr}, grid.Columns(), grid.Rows());
}

void MonitorSelection::Next(const MonitorGrids& grids, int step) {
  if (!Active()) return;
  const GridCell a = Anchor(), c = Corner();
  monitor_ = grids.Next(monitor_, step);
  const GridGeometry& grid = grids.Grid(monitor_);
  cells_.Start(a, c, grid.Columns(), grid.Rows());
}

}  // namespace tmy
