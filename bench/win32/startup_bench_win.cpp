// Start-up: from the start of the process until its tray icon is there,
// less the program's fixed pause on its splash. Floor: a bare tray program.
#include "bench_driver_win.h"

#include <algorithm>

#include "clock_win.h"

namespace bench {

namespace {

// The program's fixed pause on its splash, which the figure leaves out.
constexpr double kSplashPauseMs = 750;

// The shell makes a tooltip for each icon as it is added: a new one is the
// moment the icon arrived.
bool NewTrayIcon(const std::vector<HWND>& before) {
  for (HWND h : desk::TrayToolTips())
    if (std::find(before.begin(), before.end(), h) == before.end()) return true;
  return false;
}

double TimeToTrayIcon(const std::string& commandLine) {
  const std::vector<HWND> before = desk::TrayToolTips();
  const double t0 = NowMs();
  const desk::Process app = Start(commandLine);
  // A millisecond's pause between looks leaves the starting program the
  // cores it needs.
  if (!poll::Until([&] { return NewTrayIcon(before); }, Ms(30000), [] { Sleep(1); }))
    Fail("no tray icon from " + commandLine);
  return NowMs() - t0;
}

// Each start finds the tray as the first did: the shell drops the icon of
// an ended program on its own a little later.
void WaitTrayEmpty() {
  if (!WaitUntil([] { return !desk::TrayIconShown(); }))
    Fail("the icon of the ended program stayed in the tray");
}

}  // namespace

int Startup(const std::string& tilemoory, const std::string& floor, int reps) {
  TakeEmptyTray();
  Samples product, bare;
  // One unmeasured start of each first: the first start of a program under
  // Wine also loads it from disk.
  for (int rep = -1; rep < reps; ++rep) {
    std::fprintf(stderr, "startup: repetition %d of %d\n", rep + 1, reps);
    const double p = TimeToTrayIcon(wintest::Quoted(tilemoory)) - kSplashPauseMs;
    WaitTrayEmpty();
    const double f = TimeToTrayIcon(wintest::Quoted(floor));
    WaitTrayEmpty();
    if (rep < 0) continue;
    product.push_back(p);
    bare.push_back(f);
  }
  Print("startup", "product", product);
  Print("startup", "floor", bare);
  return 0;
}

}  // namespace bench
