// The monitor-layout rig: the layouts the tests run in, what Wine reports
// of the desktop, and the hint of the overlay's grid.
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

#include "tests/e2e/e2e_harness_win.h"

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
// What the grid depends on of that desktop.
Desktop DesktopOf(const Geometry& g);

// The hint of the overlay's grid ("Active window: " and the target's
// title), read from the hint box the overlay owns once the pointer rests on
// the grid; nullopt if none shows.
std::optional<std::string> OverlayHint(HWND overlay);

}  // namespace e2e::layouts
