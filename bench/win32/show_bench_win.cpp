// The grid show: Alt+W until the grid is on screen and until it can take a
// drag, the first show after a fresh start and later ones, and the working
// set with the grid up; on the desktop of the session (one monitor up to
// two 3840 x 2160 ones). Floor: a bare program showing a prepared grid
// picture. With a grid on each monitor ("GridEach" 1, set in the registry
// for the program's starts): the floor shows a prepared picture of each
// monitor's grid in a window of its own.
#include "bench_driver_win.h"

#include <algorithm>
#include <memory>

#include "clock_win.h"

namespace bench {

// Shows timed after the first of each start.
constexpr int kShows = 5;

Probe ProbeOf(const Grid& grid, Cell c) {
  // The cell's point is on the screen already, the overlay's left edge in it.
  const POINT inside = grid.CellPoint(c.col, c.row);
  const int top = grid.Selection(c.col, c.row, c.col, c.row).top;
  return {{inside.x, top}, inside};
}

std::vector<Probe> GridProbes(const Grid& grid) {
  return {ProbeOf(grid, {0, 1}), ProbeOf(grid, {grid.Columns() / 2, grid.Rows() / 2}),
          ProbeOf(grid, {grid.Columns() - 1, grid.Rows() - 1})};
}

int ScreenPixels::Brightness(POINT p) const {
  const COLORREF c = GetPixel(dc_.Get(), p.x, p.y);
  return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

bool ScreenPixels::Shows(const Probe& probe) const {
  return Brightness(probe.line) > 200 && Brightness(probe.inside) < 60;
}

HWND FloorGrid(DWORD pid) {
  return desk::FindTopLevel(pid, [](HWND h) { return desk::ClassOf(h) == "FloorGrid"; });
}

namespace {

// Set by the program's answer to a message sent once the overlay stood
// ready: the time it came back.
void CALLBACK Answered(HWND, UINT, ULONG_PTR when, LRESULT) {
  *reinterpret_cast<double*>(when) = NowMs();
}

}  // namespace

// Ready: shown, enabled, in front, the window at the middle probe (where a
// drag starts), and its thread back in its message loop (a message sent to
// it is answered; input would be handled at once).
ShowTimes TimeShow(HWND grid, const std::vector<Probe>& probes, HWND front) {
  const ScreenPixels screen;
  // Asked again while it waits: without a desktop, Wine's stand-alone tray
  // window takes the front when an icon comes or goes.
  if (!WaitUntil([&] {
        if (GetForegroundWindow() != front) SetForegroundWindow(front);
        return GetForegroundWindow() == front && !IsWindowVisible(grid);
      }))
    Fail("the grid window was up or the front window did not come to the front");
  for (const Probe& probe : probes)
    if (screen.Shows(probe))
      Fail("a probe shows the grid's colours before the grid is up, at (" +
           std::to_string(probe.line.x) + ", " + std::to_string(probe.line.y) + ")");
  // The program has handled the change of the front window.
  WaitIdle(grid);
  std::vector<bool> seen(probes.size(), false);
  size_t unseen = probes.size();
  ShowTimes out;
  double answeredAt = 0;
  bool asked = false;
  const double t0 = NowMs();
  AltW();
  const bool done = poll::Until(
      [&] {
        for (size_t i = 0; i < probes.size(); ++i)
          if (!seen[i] && screen.Shows(probes[i])) {
            seen[i] = true;
            if (--unseen == 0) out.pixels = NowMs() - t0;
          }
        if (!asked && IsWindowVisible(grid) && IsWindowEnabled(grid) &&
            GetForegroundWindow() == grid && desk::RootAt(probes[1].inside) == grid)
          asked = SendMessageCallbackA(grid, WM_NULL, 0, 0, Answered,
                                       reinterpret_cast<ULONG_PTR>(&answeredAt)) != FALSE;
        // The answer is delivered to this thread's message queue.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        if (answeredAt > 0 && out.ready == 0) out.ready = answeredAt - t0;
        return unseen == 0 && out.ready > 0;
      },
      Ms(15000), Breathe);
  if (!done)
    Fail(std::string("Alt+W did not bring the grid up: ") +
         (unseen > 0 ? std::to_string(unseen) + " probes without the grid" : "not ready"));
  AltW();
  if (!WaitUntil([&] {
        return !IsWindowVisible(grid) &&
               std::none_of(probes.begin(), probes.end(),
                            [&](const Probe& p) { return screen.Shows(p); });
      }))
    Fail("Alt+W did not take the grid down");
  WaitIdle(grid);
  return out;
}

namespace {

struct ShowRun {
  ShowTimes first;
  std::vector<ShowTimes> later;
  double shownWs = 0, peakWs = 0;  // working set with the grid up, peak after the shows
};

// A fresh start, its first show, then kShows more; the working set is read
// with the grid up after the last. `tracks`: the program has a tracking
// tick, which takes the front window as its target first.
ShowRun ShowRepetition(const std::string& commandLine, const std::function<HWND(DWORD)>& gridOf,
                       const std::vector<Probe>& probes, HWND front, bool tracks) {
  const std::vector<HWND> tips = desk::TrayToolTips();
  const desk::Process app = Start(commandLine);
  HWND grid = nullptr;
  if (!WaitUntil([&] { return (grid = gridOf(app.Id())) != nullptr; }))
    Fail("no grid window from " + commandLine);
  // Start-up over, and the front window tracked. Without a taskbar shown (the
  // layout rig) Wine's stand-alone tray keeps the icons' hints to itself,
  // so there the tracking ticks get a second, as many as they take.
  WaitIdle(grid);
  if (tracks && IsWindowVisible(desk::Taskbar()))
    WaitTracked(front, tips);
  else if (tracks)
    Sleep(1000);
  ShowRun run;
  run.first = TimeShow(grid, probes, front);
  for (int k = 0; k < kShows; ++k) run.later.push_back(TimeShow(grid, probes, front));
  SetForegroundWindow(front);
  AltW();
  const ScreenPixels screen;
  if (!WaitUntil([&] {
        return IsWindowVisible(grid) && GetForegroundWindow() == grid &&
               std::all_of(probes.begin(), probes.end(),
                           [&](const Probe& p) { return screen.Shows(p); });
      }))
    Fail("the grid did not come up for the working set");
  WaitIdle(grid);
  run.shownWs = WorkingSetMb(app.Handle());
  run.peakWs = PeakWorkingSetMb(app.Handle());
  AltW();
  WaitUntil([&] { return !IsWindowVisible(grid); });
  return run;
}

constexpr int kColumns = 12;

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  auto& areas = *reinterpret_cast<std::vector<RECT>*>(list);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  if (info.dwFlags & MONITORINFOF_PRIMARY)
    areas.insert(areas.begin(), info.rcWork);
  else
    areas.push_back(info.rcWork);
  return TRUE;
}

// Each monitor's grid of kColumns x kColumns cells over its work area.
std::vector<Grid> MonitorGrids() {
  std::vector<RECT> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  std::vector<Grid> grids;
  for (const RECT& r : areas)
    grids.emplace_back(kColumns, kColumns, gridmodel::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
  return grids;
}

// The primary's first and middle cells (a drag starts at the middle), then
// the first and the last cell of every other monitor and the primary's last.
std::vector<Probe> EachProbes(const std::vector<Grid>& grids) {
  const Grid& primary = grids.front();
  std::vector<Probe> probes = {ProbeOf(primary, {0, 1}),
                               ProbeOf(primary, {kColumns / 2, kColumns / 2})};
  for (size_t i = 1; i < grids.size(); ++i) {
    probes.push_back(ProbeOf(grids[i], {0, 1}));
    probes.push_back(ProbeOf(grids[i], {kColumns - 1, kColumns - 1}));
  }
  probes.push_back(ProbeOf(primary, {kColumns - 1, kColumns - 1}));
  return probes;
}

// "GridEach" in the program's settings key for as long as it lives.
class GridEachStored {
 public:
  GridEachStored() {
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tilemoor", 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS)
      Fail("the settings key could not be written");
    const DWORD one = 1;
    RegSetValueExA(key_, "GridEach", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  }
  ~GridEachStored() {
    RegDeleteValueA(key_, "GridEach");
    RegCloseKey(key_);
  }
  GridEachStored(const GridEachStored&) = delete;
  GridEachStored& operator=(const GridEachStored&) = delete;

 private:
  HKEY key_ = nullptr;
};

}  // namespace

int Show(const std::string& tilemoory, const std::string& floor, int reps,
         const std::string& desktop, bool each) {
  const Grid grid = GridOf(kColumns);
  const std::vector<Probe> probes = each ? EachProbes(MonitorGrids()) : GridProbes(grid);
  std::unique_ptr<GridEachStored> stored;
  if (each) stored = std::make_unique<GridEachStored>();
  Notepad notepad;
  notepad.GoHome();
  // The pointer rests on the middle probe's cell, where a drag would start.
  desk::MoveMouse(probes[1].inside);
  const std::string floorLine =
      wintest::Quoted(floor) +
      (each ? " each " + std::to_string(kColumns) + " " + std::to_string(kColumns)
            : " show " + std::to_string(grid.Columns()) + " " + std::to_string(grid.Rows()));
  const auto productGrid = [](DWORD pid) {
    return ProductReady(pid) ? desk::Overlay(pid) : nullptr;
  };

  std::map<std::string, Samples> product, bare;
  const auto add = [](std::map<std::string, Samples>& to, const ShowRun& run) {
    to["first_pixels"].push_back(run.first.pixels);
    to["first_ready"].push_back(run.first.ready);
    for (const ShowTimes& t : run.later) {
      to["pixels"].push_back(t.pixels);
      to["ready"].push_back(t.ready);
    }
    to["ws"].push_back(run.shownWs);
    to["ws_peak"].push_back(run.peakWs);
  };
  for (int rep = 0; rep < reps; ++rep) {
    std::fprintf(stderr, "show %s: repetition %d of %d\n", desktop.c_str(), rep + 1, reps);
    add(product, Attempt("tilemoory show", notepad.Window(), [&] {
          return ShowRepetition(wintest::Quoted(tilemoory), productGrid, probes, notepad.Window(),
                                true);
        }));
    add(bare, Attempt("floor show", notepad.Window(), [&] {
          return ShowRepetition(floorLine, FloorGrid, probes, notepad.Window(), false);
        }));
  }
  for (const auto& [what, samples] : product) {
    const std::string key = (each ? "each_" : "show_") + desktop + "_" + what;
    Print(key.c_str(), "product", samples);
    Print(key.c_str(), "floor", bare[what]);
  }
  return 0;
}

}  // namespace bench
