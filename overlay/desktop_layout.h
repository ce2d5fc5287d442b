// The desktop as the overlay covers it: a plain value taken from the monitor
// list. It alone knows where the overlay stands, how a grid count splits
// into columns and rows over the monitors, and where a monitor shows the
// grid; every form asks it.
#pragma once

#include <vector>

#include "platform/types.h"
#include "platform/window_manager.h"

namespace tmy {

class DesktopLayout {
 public:
  // One monitor of no size, until a desktop is read.
  DesktopLayout() = default;
  // `monitors` never empty, the primary first; the virtual screen spans them.
  DesktopLayout(std::vector<Monitor> monitors, int virtualLeft, int virtualWidth);
  // The desktop as the system reports it now.
  static DesktopLayout Read(WindowManager& wm);

  int MonitorCount() const { return monitors_.empty() ? 1 : static_cast<int>(monitors_.size()); }
  // The primary first, as the system lists them.
  const std::vector<Monitor>& Monitors() const { return monitors_; }

  // The virtual screen's width above the primary work area, from the virtual
  // screen's left edge (left of 0 when a monitor is there). A work area that
  // reaches past its monitor (Wine reports the old one for a while after the
  // resolution changes) is cut at the monitor's bottom: the overlay never
  // stands where no screen is.
  Rect OverlayBounds() const;
  // With a grid on each monitor: a monitor's work area, cut at the monitor
  // as the band is, and the rectangle that holds every one of them, where
  // the overlay stands (its window shows the work areas only).
  static Rect GridArea(const Monitor& m);
  Rect EachBounds() const;
  // Where the overlay stands in either mode.
  Rect CoverBounds(bool gridEach) const { return gridEach ? EachBounds() : OverlayBounds(); }
  // True when some monitor's full height differs from the primary's.
  bool HeightsDiffer() const;

  // The grid count is the number of columns; each monitor gets count div
  // monitors rows. Both are kept in 1..kMaxGridLines, so a count below the
  // number of monitors never divides by zero, and a count that outlived a
  // change of monitors never asks for millions of cells.
  static constexpr int kMaxGridLines = 400;
  int Columns(int gridCount) const;
  int Rows(int gridCount) const;
  // The count per monitor, as stored and shown, and the count back from it.
  int PerMonitor(int gridCount) const { return gridCount / MonitorCount(); }
  int GridCount(int perMonitor) const { return perMonitor * MonitorCount(); }
  // The grid count on this desktop for one made on `before`: another number
  // of monitors keeps the count per monitor (at least 1), as a restart would
  // load it; the same number keeps the count itself, so a moved taskbar does
  // not turn the 13 columns someone chose on two monitors into 12.
  int CarriedGridCount(int gridCount, const DesktopLayout& before) const;

  // A monitor shows the point.
  bool Shows(int x, int y) const;
  // A monitor shows the middle of `r`, as the pointer would be there.
  bool ShowsMiddleOf(const Rect& r) const {
    return Shows(r.left + r.Width() / 2, r.top + r.Height() / 2);
  }

  friend bool operator==(const DesktopLayout&, const DesktopLayout&) = default;

 private:
  std::vector<Monitor> monitors_;
  int virtualLeft_ = 0;
  int virtualWidth_ = 0;
};

}  // namespace tmy
