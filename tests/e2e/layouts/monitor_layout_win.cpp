#include "monitor_layout_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace e2e::layouts {

const std::vector<Layout>& AllLayouts() {
  static const std::vector<Layout> layouts = {
      {"right-lower", {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}},
      {"left-same-height", {{0, 0, 1920, 1080}, {-1280, 0, 0, 1080}}},
      {"three-one-lower", {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}, {1920, 0, 3840, 1080}}},
      {"above", {{0, 0, 1920, 1080}, {0, -1080, 1920, 0}}},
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

ExpectedGrid::ExpectedGrid(const Geometry& g)
    : left_(g.virtualScreen.left),
      width_(g.virtualScreen.right - g.virtualScreen.left),
      height_(g.workArea.bottom - g.workArea.top) {
  const int columns = 12 * static_cast<int>(g.monitors.size()), rows = 12;
  cellWidth_ = static_cast<double>(width_) / columns;
  cellHeight_ = static_cast<double>(height_) / rows;
  // Running sums, rounded to the nearest, halves to the even neighbour.
  double x = 0, y = 0;
  for (int c = 0; c <= columns; ++c, x += cellWidth_)
    colEdges_.push_back(static_cast<int>(std::nearbyint(x)));
  for (int r = 0; r <= rows; ++r, y += cellHeight_)
    rowEdges_.push_back(static_cast<int>(std::nearbyint(y)));
}

int ExpectedGrid::ColumnAt(int screenX) const {
  const int x = screenX - left_;
  for (int c = 0; c < Columns(); ++c)
    if (x < colEdges_[c + 1]) return c;
  return Columns() - 1;
}

POINT ExpectedGrid::CellPoint(int col, int row, int dx, int dy) const {
  return {left_ + (colEdges_[col] + colEdges_[col + 1]) / 2 + dx,
          (rowEdges_[row] + rowEdges_[row + 1]) / 2 + dy};
}

e2e::Rect ExpectedGrid::Selection(int col0, int row0, int col1, int row1) const {
  const int l = std::min(col0, col1), t = std::min(row0, row1);
  return {left_ + colEdges_[l], rowEdges_[t],
          static_cast<int>(std::nearbyint((std::abs(col1 - col0) + 1) * cellWidth_)),
          static_cast<int>(std::nearbyint((std::abs(row1 - row0) + 1) * cellHeight_))};
}

std::optional<std::string> OverlayHint(HWND overlay) {
  DWORD pid = 0;
  GetWindowThreadProcessId(overlay, &pid);
  const UniqueHandle process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
  if (!process) return std::nullopt;
  constexpr size_t kChars = 512;
  const size_t size = sizeof(TTTOOLINFOA) + kChars;
  void* remote =
      VirtualAllocEx(process.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote == nullptr) return std::nullopt;
  char* text = static_cast<char*>(remote) + sizeof(TTTOOLINFOA);
  std::optional<std::string> hint;
  for (HWND tip : TopLevelWindows(pid)) {
    // With common controls 6 the class name may carry a version prefix.
    if (ClassOf(tip).find(TOOLTIPS_CLASSA) == std::string::npos ||
        GetWindow(tip, GW_OWNER) != overlay)
      continue;
    TTTOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    if (!WriteProcessMemory(process.get(), remote, &ti, sizeof ti, nullptr) ||
        !SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(remote)) ||
        !ReadProcessMemory(process.get(), remote, &ti, sizeof ti, nullptr))
      continue;
    ti.lpszText = text;
    const char empty[kChars] = {};
    if (!WriteProcessMemory(process.get(), remote, &ti, sizeof ti, nullptr) ||
        !WriteProcessMemory(process.get(), text, empty, kChars, nullptr))
      continue;
    SendMessageA(tip, TTM_GETTEXTA, kChars, reinterpret_cast<LPARAM>(remote));
    char got[kChars] = {};
    if (ReadProcessMemory(process.get(), text, got, kChars - 1, nullptr)) hint = got;
    break;
  }
  VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
  return hint;
}

}  // namespace e2e::layouts
