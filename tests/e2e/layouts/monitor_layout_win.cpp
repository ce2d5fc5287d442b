#include "monitor_layout_win.h"

#include <cstdlib>
#include <sstream>

namespace e2e::layouts {

const std::vector<Layout>& AllLayouts() {
  static const std::vector<Layout> layouts = {
      {"right-lower", {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}},
      {"left-same-height", {{0, 0, 1920, 1080}, {-1280, 0, 0, 1080}}},
      {"three-one-lower", {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}, {1920, 0, 3840, 1080}}},
      {"above", {{0, 0, 1920, 1080}, {0, -1080, 1920, 0}}},
      // The grid's cells above the right monitor have no screen under them.
      {"right-top-lower", {{0, 0, 1920, 1080}, {1920, 360, 3200, 1080}}},
  };
  return layouts;
}

const Layout* CurrentLayout() {
  const char* name = std::getenv("TILEMOORY_LAYOUT");
  if (name == nullptr) return nullptr;
  for (const Layout& l : AllLayouts())
    if (l.name == std::string(name)) return &l;
  return nullptr;
}

namespace {

RECT Union(const std::vector<RECT>& rects) {
  RECT u = rects.front();
  for (const RECT& r : rects) UnionRect(&u, &u, &r);
  return u;
}

}  // namespace

std::string RunnerLine(const Layout& layout) {
  // X has its origin at the top left of the whole screen.
  const RECT all = Union(layout.monitors);
  std::ostringstream out;
  out << layout.name << ' ' << all.right - all.left << 'x' << all.bottom - all.top << ' ';
  for (size_t i = 0; i < layout.monitors.size(); ++i) {
    const RECT& m = layout.monitors[i];
    out << (i ? "," : "") << m.right - m.left << 'x' << m.bottom - m.top << '+'
        << m.left - all.left << '+' << m.top - all.top;
  }
  return out.str();
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) {
    auto& rects = *reinterpret_cast<std::vector<RECT>*>(list);
    if (info.dwFlags & MONITORINFOF_PRIMARY)
      rects.insert(rects.begin(), info.rcMonitor);
    else
      rects.push_back(info.rcMonitor);
  }
  return TRUE;
}

}  // namespace

Geometry ReadGeometry() {
  Geometry g;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&g.monitors));
  const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  g.virtualScreen = {vx, vy, vx + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                     vy + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &g.workArea, 0);
  return g;
}

std::string Describe(const std::vector<RECT>& rects) {
  std::ostringstream out;
  for (const RECT& r : rects)
    out << " (" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
  return rects.empty() ? " (none)" : out.str();
}

Desktop DesktopOf(const Geometry& g) {
  return {ToRect(g.virtualScreen), ToRect(g.workArea), static_cast<int>(g.monitors.size())};
}

// As a person reads it: the pointer comes to rest on the grid (moved there,
// or by a pixel when it is there already, so that the grid sees it arrive),
// and the hint box shows; its title is the text it shows.
std::optional<std::string> OverlayHint(HWND overlay) {
  const Rect grid = WindowRect(overlay);
  POINT p{};
  GetCursorPos(&p);
  const bool inside = p.x >= grid.left && p.x < grid.left + grid.width && p.y >= grid.top &&
                      p.y < grid.top + grid.height;
  MoveMouse(inside ? POINT{p.x > grid.left ? p.x - 1 : p.x + 1, p.y}
                   : POINT{grid.left + grid.width / 2, grid.top + grid.height / 2});
  HWND box = nullptr;
  if (!WaitUntil([&] {
        box = FindTopLevel(ProcessOf(overlay), [&](HWND h) {
          return ClassOf(h) == "TilemooryHint" && IsWindowVisible(h) &&
                 GetWindow(h, GW_OWNER) == overlay;
        });
        return box != nullptr;
      }))
    return std::nullopt;
  return Title(box);
}

}  // namespace e2e::layouts
