/*
 * Builds one grid and cell table per monitor at construction, then answers every lookup from them
 * without changing them. Points come in as screen coordinates: a caller finds the monitor first,
 * then asks for a cell or block on it. Stepping between monitors uses either the sorted order or
 * the distance to their work areas.
 */
#include "overlay/monitor_grids.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tmy {
namespace {

// How far a point is from a rectangle, squared; 0 inside it.
std::int64_t DistanceSquared(const Rect& r, int x, int y) {
  // Right and bottom edges are exclusive: with right = 100, x = 99 gives 0 and x = 100 gives 1.
  const std::int64_t dx = x < r.left ? r.left - x : x >= r.right ? x - (r.right - 1) : 0;
  const std::int64_t dy = y < r.top ? r.top - y : y >= r.bottom ? y - (r.bottom - 1) : 0;
  return dx * dx + dy * dy;
}

}  // namespace

MonitorGrids::MonitorGrids(const DesktopLayout& desktop, int gridCount) {
  const int cells = desktop.Rows(gridCount);
  for (const Monitor& m : desktop.Monitors()) {
    Screen s{m.bounds, GridGeometry(DesktopLayout::GridArea(m), cells, cells), {}};
    s.grid.Fill(s.table);
    screens_.push_back(std::move(s));
  }
  for (int i = 0; i < Count(); ++i) order_.push_back(i);
  // Monitors with the same left and top keep their list order.
  std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
    const Rect& ra = screens_[Index(a)].bounds;
    const Rect& rb = screens_[Index(b)].bounds;
    return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
  });
}

int MonitorGrids::MonitorHolding(int x, int y) const {
  for (int i = 0; i < Count(); ++i)
    if (Area(i).Contains(x, y)) return i;
  return -1;
}

int MonitorGrids::MonitorAt(int x, int y) const {
  int best = 0;
  std::int64_t bestDistance = INT64_MAX;
  for (int i = 0; i < Count(); ++i) {
    const std::int64_t d = DistanceSquared(Area(i), x, y);
    // Strictly less, so on a tie the earlier monitor wins; with no monitors the result stays 0.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

GridCell MonitorGrids::CellAt(int monitor, int x, int y) const {
  const Screen& s = screens_.at(Index(monitor));
  return {s.grid.ColumnAt(s.table, x), s.grid.RowAt(s.table, y)};
}

Rect MonitorGrids::Block(int monitor, GridCell from, GridCell to) const {
  return Grid(monitor).Block(from, to);
}

int MonitorGrids::Next(int monitor, int step) const {
  const auto at = std::find(order_.begin(), order_.end(), monitor);
  if (at == order_.end()) return monitor;
  const int n = Count();
  const int place = static_cast<int>(at - order_.begin());
  // The remainder of a negative number is negative, hence the second one: place 0, step -1, n 3
  // gives -1, then 2.
  return order_[static_cast<std::size_t>(((place + step) % n + n) % n)];
}

// Whole monitors tell the direction: a work area ends short of its monitor
// where a taskbar stands, and a monitor beyond that taskbar is still the
// neighbour that way.
int MonitorGrids::Neighbour(int monitor, int dx, int dy, int x, int y) const {
  const Rect& from = screens_.at(Index(monitor)).bounds;
  int best = -1;
  std::int64_t bestDistance = INT64_MAX;
  for (int i = 0; i < Count(); ++i) {
    const Rect& b = screens_[Index(i)].bounds;
    // Edges that touch count as beyond. A monitor standing diagonally passes too; the distance
    // below decides between them.
    const bool beyond = (dx > 0 && b.left >= from.right) || (dx < 0 && b.right <= from.left) ||
                        (dy > 0 && b.top >= from.bottom) || (dy < 0 && b.bottom <= from.top);
    if (i == monitor || !beyond) continue;
    const std::int64_t d = DistanceSquared(Area(i), x, y);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace tmy
