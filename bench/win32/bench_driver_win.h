// What the benchmark driver's families share, on top of the desktop driver
// (testing/desktop_driver_win.h): failures, results, the programs started,
// their CPU time and working set, and the grid seen on the screen.
//
// One file per family: drag_bench_win.cpp, rebuild_bench_win.cpp,
// startup_bench_win.cpp, idle_bench_win.cpp, footprint_bench_win.cpp,
// show_bench_win.cpp; driver_win.cpp reads the command line.
#pragma once

#include <windows.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testing/desktop_driver_win.h"
#include "testing/grid_model.h"

namespace bench {

using Samples = std::vector<double>;
// What a drag should give, in the shared model's terms.
using Box = gridmodel::Rect;
using desk::Grid;
using desk::Ms;

// The grid a per-monitor count gives on the desktop this process sees now.
Grid GridOf(int perMonitor);

// Ends the run: the family's entry point reports it and exits with 1.
[[noreturn]] void Fail(const std::string& what);

// Polls for setting a scene up, where a millisecond either way measures
// nothing.
bool WaitUntil(const std::function<bool()>& condition, Ms limit = Ms(15000));

// One line "RESULT <key> <side> <sample> ..." for scripts/bench.sh.
void Print(const char* key, const char* side, const Samples& samples);

// Starts a program. Wine now and then refuses a start for a moment, right
// after a program was ended; the figure is taken from a start that went
// through.
desk::Process Start(const std::string& commandLine);

// Start-up of a Tilemoory process is over.
inline bool ProductReady(DWORD pid) { return desk::StartUpOver(pid); }

// Alt+W, as the keyboard sends it.
inline void AltW() { desk::PressShowGrid(); }

// Until the thread of a window is back in its message loop. Without a
// window manager, Wine waits up to 2 s for the X server to withdraw a window
// it hides (the splash at the end of start-up, the grid), and the thread
// handles nothing meanwhile.
void WaitIdle(HWND window);

// Until a program started after `tipsBefore` (desk::TrayToolTips) were
// read has taken `front` as its target: the hint of its tray icon, whose
// tooltip is new, is the window's title (a tracking tick sets it).
void WaitTracked(HWND front, const std::vector<HWND>& tipsBefore);

// The tray with no icon, taken once the shell has drawn it and dropped the
// icons of programs ended before, before the first start of a run that
// looks for the icon (desk::TrayIconShown).
void TakeEmptyTray();

// What a failed scene left on the desktop, for its report.
std::string Scene(HWND target);

// A scene that could not be set up is set up again, up to three times: under
// a loaded Wine a window or a hotkey now and then arrives too late.
template <typename Phase>
auto Attempt(const char* what, HWND target, Phase phase) {
  for (int attempt = 1;; ++attempt) {
    try {
      return phase();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s, attempt %d: %s; %s\n", what, attempt, e.what(),
                   Scene(target).c_str());
      if (attempt == 3) throw;
    }
  }
}

// Wine's notepad, a real window of another program, where the drags and
// shows leave it.
class Notepad : public desk::Notepad {
 public:
  Notepad();
  void GoHome();
};

// ------------------------------------------------------------- CPU time

// CPU time, in ms, of the Unix processes whose command line holds a given
// text (a Windows program's path, "wineserver", "Xvfb"), by the name it is
// given under.
using CpuAccount = std::map<std::string, double>;
CpuAccount CpuByName(const std::vector<std::pair<std::string, std::string>>& names);
// The Unix process of a Windows program, as Z:\proc\<pid>, and its CPU time.
std::string UnixProcess(const std::string& exe);
double CpuMs(const std::string& unixProcess);

// ------------------------------------------------------------- footprint

double WorkingSetMb(HANDLE process);
double PeakWorkingSetMb(HANDLE process);

// ------------------------------------------------------------ the grid shown

// Where the grid can be seen on screen: a pixel on a cell's top line and
// one inside the cell, which must both have the grid's colours (white lines
// on black; Xvfb has no compositor, so the overlay's alpha does not mix the
// desktop in).
struct Probe {
  POINT line, inside;
};
struct Cell {
  int col, row;
};
Probe ProbeOf(const Grid& grid, Cell c);
// Three cells spread over the desktop: the first monitor's second row, the
// middle, and the last cell of the last monitor.
std::vector<Probe> GridProbes(const Grid& grid);

// Pixels read back from the screen: what X shows, all windows included.
class ScreenPixels {
 public:
  int Brightness(POINT p) const;
  bool Shows(const Probe& probe) const;

 private:
  const tmy::win32::WindowDC dc_{nullptr};
};

// The floor program's grid window.
HWND FloorGrid(DWORD pid);

struct ShowTimes {
  double pixels = 0;  // until every probe shows the grid
  double ready = 0;   // until the first drag step can run
};

// Alt+W from the front window, timed until the grid's pixels are on screen
// and until the grid window could take a drag.
ShowTimes TimeShow(HWND grid, const std::vector<Probe>& probes, HWND front);

// The families, each with the arguments of its command line.
int Drag(const std::string& tilemoory, const std::string& floor, int reps);
int Startup(const std::string& tilemoory, const std::string& floor, int reps);
int Idle(const std::string& tilemoory, const std::string& floor, int reps, int seconds);
// With `each`, a grid on each monitor, against a floor of one picture each.
int Show(const std::string& tilemoory, const std::string& floor, int reps,
         const std::string& desktop, bool each = false);
int Count(const std::string& tilemoory, const std::string& floor, int reps);

}  // namespace bench
