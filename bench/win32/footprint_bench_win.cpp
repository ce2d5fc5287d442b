// Footprint: the working set of a program the other families run, read
// with the grid up and at its peak after start-up, a drag or the shows.
// The stripped program file's size scripts/bench.sh reads itself.
#include "bench_driver_win.h"

#include <psapi.h>

namespace bench {

namespace {

PROCESS_MEMORY_COUNTERS Counters(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) Fail("GetProcessMemoryInfo");
  return counters;
}

constexpr double kMb = 1024.0 * 1024.0;

}  // namespace

double WorkingSetMb(HANDLE process) {
  return static_cast<double>(Counters(process).WorkingSetSize) / kMb;
}

double PeakWorkingSetMb(HANDLE process) {
  return static_cast<double>(Counters(process).PeakWorkingSetSize) / kMb;
}

}  // namespace bench
