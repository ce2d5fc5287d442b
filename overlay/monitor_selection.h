// The cells the keyboard selects with a grid on each monitor: a block of
// one monitor's cells, as KeySelection keeps it on that monitor's grid. An
// arrow at the monitor's edge carries the block over to the neighbour that
// way, Tab and Shift+Tab to the same cells of the next or the previous
// monitor; Shift+arrow stretches it within its monitor only. The grids are
// the ones the selection started on: a rebuild of the grids ends it.
#pragma once

#include "overlay/key_selection.h"
#include "overlay/monitor_grids.h"

namespace tmy {

class MonitorSelection {
 public:
  bool Active() const { return cells_.Active(); }
  int Monitor() const { return monitor_; }
  GridCell Anchor() const { return cells_.Anchor(); }
  GridCell Corner() const { return cells_.Corner(); }

  // One cell of `monitor`'s grid.
  void Start(const MonitorGrids& grids, int monitor, GridCell cell);
  void Clear() { cells_.Clear(); }
  // The block one cell along; at its monitor's edge, over to the neighbour
  // that way, keeping its size, with its leading side on the neighbour's
  // cell nearest to where it left. With no monitor that way it stays.
  void Move(const MonitorGrids& grids, int dx, int dy);
  // The far corner one cell along, up to its monitor's edge.
  void Extend(int dx, int dy) { cells_.Extend(dx, dy); }
  // The same cells on the monitor `step` places on in the order of Tab.
  void Next(const MonitorGrids& grids, int step);

 private:
  int monitor_ = 0;
  KeySelection cells_;
};

}  // namespace tmy
