// Idle: the CPU time of the program over windows of some seconds, its grid
// hidden. Floor: a bare program with the tracking tick's queries on a
// 250 ms timer. Both run at once, so every window of time is the same for
// both.
#include "bench_driver_win.h"

namespace bench {

int Idle(const std::string& tilemoory, const std::string& floor, int reps, int seconds) {
  const std::vector<HWND> before = desk::TrayToolTips();
  const desk::Process app = Start(wintest::Quoted(tilemoory));
  const desk::Process bare = Start(wintest::Quoted(floor));
  if (!WaitUntil([&] {
        return ProductReady(app.Id()) && desk::TrayToolTips().size() >= before.size() + 2;
      }))
    Fail("tilemoory or the floor did not start");
  const std::string appUnix = UnixProcess(tilemoory), bareUnix = UnixProcess(floor);
  // The tail of start-up (Wine's own work on two new processes) is left
  // out of the windows: a length of time, with no state to wait for.
  Sleep(5000);
  Samples product, floorCpu;
  for (int rep = 0; rep < reps; ++rep) {
    std::fprintf(stderr, "idle: window %d of %d (%d s)\n", rep + 1, reps, seconds);
    const double p0 = CpuMs(appUnix), f0 = CpuMs(bareUnix);
    // The window measured.
    Sleep(static_cast<DWORD>(seconds) * 1000);
    product.push_back(CpuMs(appUnix) - p0);
    floorCpu.push_back(CpuMs(bareUnix) - f0);
  }
  Print("idle_cpu", "product", product);
  Print("idle_cpu", "floor", floorCpu);
  return 0;
}

}  // namespace bench
