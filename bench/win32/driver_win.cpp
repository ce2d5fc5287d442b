// The benchmark driver: runs tilemoory.exe and the floor program side by
// side, from the outside, and prints raw samples for scripts/bench.sh.
//
//   tilemoory_bench drag    TILEMOORY FLOOR REPS
//   tilemoory_bench startup TILEMOORY FLOOR REPS
//   tilemoory_bench idle    TILEMOORY FLOOR REPS SECONDS
//   tilemoory_bench show    TILEMOORY FLOOR REPS DESKTOP [each]
//   tilemoory_bench count   TILEMOORY FLOOR REPS
//
// Each result is one line "RESULT <key> <product|floor> <sample> ...", in
// milliseconds or megabytes. Product and floor take turns within every
// repetition (idle: run at once), so drift of this shared machine hits both
// alike. Progress and failures go to stderr; a failure ends the run with
// exit code 1. The families live in files of their own (bench_driver_win.h).
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench_driver_win.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "drag" && argc == 5) return bench::Drag(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "startup" && argc == 5) return bench::Startup(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "count" && argc == 5) return bench::Count(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "show" && (argc == 6 || (argc == 7 && std::string(argv[6]) == "each")))
      return bench::Show(argv[2], argv[3], std::atoi(argv[4]), argv[5], argc == 7);
    if (mode == "idle" && argc == 6)
      return bench::Idle(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilemoory_bench %s: %s\n", mode.c_str(), e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: tilemoory_bench drag|startup TILEMOORY FLOOR REPS\n"
               "       tilemoory_bench idle TILEMOORY FLOOR REPS SECONDS\n"
               "       tilemoory_bench show TILEMOORY FLOOR REPS DESKTOP [each]\n"
               "       tilemoory_bench count TILEMOORY FLOOR REPS\n");
  return 2;
}
