// The monitor-layout rig: the layouts the tests run in, what Wine reports
// of the desktop, the grid that desktop gives, and pointer input that
// reaches every monitor.
//
// A layout is declared here in Windows coordinates (the primary at the
// origin). run-layout-e2e.sh asks this program for the layouts, starts one
// X screen as large as each, with a stand-in Xinerama library reporting its
// heads, and runs the tests once per layout; the tests first check that
// Wine sees exactly the monitors declared.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "../e2e_harness_win.h"

namespace e2e::layouts {

struct Layout {
  const char* name;
  std::vector<RECT> monitors;  // the primary first, at (0, 0)
};

const std::vector<Layout>& AllLayouts();
// The layout the run is for (named by TILEMOORY_LAYOUT), or nullptr.
const Layout* CurrentLayout();
// "name WxH heads" for the runner: the X screen's size and the heads in X
// coordinates ("WxH+X+Y,..."), the primary first.
std::string RunnerLine(const Layout& layout);

// What the desktop reports, read afresh.
struct Geometry {
  std::vector<RECT> monitors;  // the primary first
  RECT virtualScreen{};
  RECT workArea{};  // the primary's
};
Geometry ReadGeometry();
std::string Describe(const std::vector<RECT>& rects);

// The grid of the default settings on this desktop, from the rules: 12
// columns per monitor across the virtual screen, 12 rows down the primary
// work area, edges at the rounded running sums of the cell sizes, the
// overlay at the virtual screen's left edge and at the top 0.
class ExpectedGrid {
 public:
  explicit ExpectedGrid(const Geometry& g);
  e2e::Rect Overlay() const { return {left_, 0, width_, height_}; }
  int Columns() const { return static_cast<int>(colEdges_.size()) - 1; }
  int Rows() const { return static_cast<int>(rowEdges_.size()) - 1; }
  // The column under a screen x.
  int ColumnAt(int screenX) const;
  // A screen point inside the cell, nudged by (dx, dy).
  POINT CellPoint(int col, int row, int dx = 0, int dy = 0) const;
  // On the screen: where the selection spanned by two cells puts a window.
  e2e::Rect Selection(int col0, int row0, int col1, int row1) const;

 private:
  int left_, width_, height_;
  double cellWidth_, cellHeight_;
  std::vector<int> colEdges_, rowEdges_;
};

// The hint of the overlay's grid ("Active window: " and the target's
// title), read from the tooltip the overlay owns; nullopt if there is none.
std::optional<std::string> OverlayHint(HWND overlay);


}  // namespace e2e::layouts
