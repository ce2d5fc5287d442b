/*
 * Holds one snapshot of the monitors and the virtual screen's span, and works out from it the
 * overlay's rectangles and the grid's line counts. Read takes the snapshot and the members only
 * compute on it, so a changed desktop needs a new object.
 */
#include "overlay/desktop_layout.h"

#include <algorithm>

namespace tmy {

DesktopLayout::DesktopLayout(std::vector<Monitor> monitors, int virtualLeft, int virtualWidth)
    : monitors_(std::move(monitors)), virtualLeft_(virtualLeft), virtualWidth_(virtualWidth) {}

DesktopLayout DesktopLayout::Read(WindowManager& wm) {
  return DesktopLayout(wm.Monitors(), wm.VirtualScreenLeft(), wm.VirtualScreenWidth());
}

Rect DesktopLayout::OverlayBounds() const {
  if (monitors_.empty()) return {};
  const Monitor& m = monitors_.front();
  const int height = std::min(m.workArea.bottom, m.bounds.bottom) - m.workArea.top;
  return {virtualLeft_, 0, virtualLeft_ + virtualWidth_, height};
}

Rect DesktopLayout::GridArea(const Monitor& m) {
  const Rect& w = m.workArea;
  return {std::max(w.left, m.bounds.left), std::max(w.top, m.bounds.top),
          std::min(w.right, m.bounds.right), std::min(w.bottom, m.bounds.bottom)};
}

Rect DesktopLayout::EachBounds() const {
  if (monitors_.empty()) return {};
  // Starts from the primary's area, not from zeros, which would stretch the union to the origin.
  Rect r = GridArea(monitors_.front());
  for (const Monitor& m : monitors_) {
    const Rect a = GridArea(m);
    r = {std::min(r.left, a.left), std::min(r.top, a.top), std::max(r.right, a.right),
         std::max(r.bottom, a.bottom)};
  }
  return r;
}

bool DesktopLayout::HeightsDiffer() const {
  if (monitors_.empty()) return false;
  const int height = monitors_.front().bounds.Height();
  return std::any_of(monitors_.begin(), monitors_.end(),
                     [height](const Monitor& m) { return m.bounds.Height() != height; });
}

int DesktopLayout::Columns(int gridCount) const { return std::clamp(gridCount, 1, kMaxGridLines); }

int DesktopLayout::Rows(int gridCount) const {
  // 13 lines on two monitors give 6 rows; 1 line gives 0, which the clamp lifts to 1.
  return std::clamp(gridCount / MonitorCount(), 1, kMaxGridLines);
}

int DesktopLayout::CarriedGridCount(int gridCount, const DesktopLayout& before) const {
  if (MonitorCount() == before.MonitorCount()) return gridCount;
  // Divided by the old number of monitors, multiplied by the new: 13 on two is 6 each, so three
  // get 18.
  return std::max(before.PerMonitor(gridCount), 1) * MonitorCount();
}

bool DesktopLayout::Shows(int x, int y) const {
  // Tests the full bounds, not the work area, so a point over the taskbar counts as shown.
  return std::any_of(monitors_.begin(), monitors_.end(),
                     [x, y](const Monitor& m) { return m.bounds.Contains(x, y); });
}

}  // namespace tmy
