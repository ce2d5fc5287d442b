// The cell lookups (GetCellX, GetCelly) on grids of 144, 1600 and 3200 cells,
// beside a plain linear scan of the same table: every record, its rounded
// edges compared, the last match kept. Each lookup takes the next pixel of
// the overlay, so the edge pixels, which match no cell, come in their
// natural share.
//
// Besides Google Benchmark's own report (on stderr), every repetition's time
// per lookup goes to stdout as "RESULT <key> <product|floor> <ns> ..." lines
// for scripts/bench.sh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "overlay/mainunit.h"
#include "sim/headless_widgets.h"
#include "sim/sim_desktop.h"
#include "sim/sim_registry.h"

namespace {

using tmy::Program;

// A started program on the simulated desktop, its grid rebuilt to the size
// under test: 12 x 12 and 40 x 40 on one monitor, 80 x 40 on two (a grid
// count stored on one monitor and loaded with two attached).
class GridProgram {
 public:
  explicit GridProgram(int cells) {
    const int monitors = cells == 3200 ? 2 : 1;
    std::vector<tmy::Monitor> list;
    for (int i = 0; i < monitors; ++i) list.push_back(tmy::sim::MakeMonitor(1920 * i, 1920, 1080));
    desktop_.SetMonitors(std::move(list));
    program_.Start();
    program_.Application.ProcessMessages();
    program_.GridCount = cells == 144 ? 12 : cells == 1600 ? 40 : 80;
    program_.Form1->RisiMrezo();
    if (program_.CellCount != cells) {
      std::fprintf(stderr, "cell_lookup_bench: a grid of %d cells came out with %d\n", cells,
                   program_.CellCount);
      std::exit(1);
    }
  }

  const Program& Get() const { return program_; }
  const tmy::TForm1& Overlay() const { return *program_.Form1; }
  int Width() const { return program_.GridBitmap->Width(); }
  int Height() const { return program_.GridBitmap->Height(); }

 private:
  tmy::sim::SimDesktop desktop_;
  tmy::sim::SimRegistry registry_;
  tmy::sim::HeadlessWidgetSet widgets_{desktop_};
  Program program_{widgets_, desktop_, registry_};
};

GridProgram& GridOf(int cells) {
  static std::map<int, std::unique_ptr<GridProgram>> grids;
  auto& grid = grids[cells];
  if (!grid) grid = std::make_unique<GridProgram>(cells);
  return *grid;
}

int PlainScanX(const Program& p, int x) {
  int col = -1;
  for (int i = 0; i < p.CellCount; ++i) {
    const tmy::CellRecord& r = p.CellTable[static_cast<std::size_t>(i)];
    if (std::nearbyint(r.LeftEdge) < x && x < std::nearbyint(r.RightEdge))
      col = static_cast<int>(r.ColIndex);
  }
  return col;
}

int PlainScanY(const Program& p, int y) {
  int row = -1;
  for (int i = 0; i < p.CellCount; ++i) {
    const tmy::CellRecord& r = p.CellTable[static_cast<std::size_t>(i)];
    if (std::nearbyint(r.TopEdge) < y && y < std::nearbyint(r.BottomEdge))
      row = static_cast<int>(r.RowIndex);
  }
  return row;
}

// One lookup per iteration, walking the pixels of one axis.
template <typename Lookup>
void Walk(benchmark::State& state, int pixels, Lookup lookup) {
  int v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookup(v));
    if (++v == pixels) v = 0;
  }
}

void GetCellX(benchmark::State& state) {
  const GridProgram& g = GridOf(static_cast<int>(state.range(0)));
  Walk(state, g.Width(), [&](int x) { return g.Overlay().GetCellX(x, 0); });
}
void ScanX(benchmark::State& state) {
  const GridProgram& g = GridOf(static_cast<int>(state.range(0)));
  Walk(state, g.Width(), [&](int x) { return PlainScanX(g.Get(), x); });
}
void GetCelly(benchmark::State& state) {
  const GridProgram& g = GridOf(static_cast<int>(state.range(0)));
  Walk(state, g.Height(), [&](int y) { return g.Overlay().GetCelly(0, y); });
}
void ScanY(benchmark::State& state) {
  const GridProgram& g = GridOf(static_cast<int>(state.range(0)));
  Walk(state, g.Height(), [&](int y) { return PlainScanY(g.Get(), y); });
}

BENCHMARK(GetCellX)->Arg(144)->Arg(1600)->Arg(3200);
BENCHMARK(ScanX)->Arg(144)->Arg(1600)->Arg(3200);
BENCHMARK(GetCelly)->Arg(144)->Arg(1600)->Arg(3200);
BENCHMARK(ScanY)->Arg(144)->Arg(1600)->Arg(3200);

// Keeps every repetition's time per lookup, besides reporting as usual.
class SampleReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      const bool product = name == "GetCellX" || name == "GetCelly";
      const std::string axis = name.back() == 'X' ? "x" : "y";
      samples_["lookup_" + axis + "_" + run.run_name.args][product ? "product" : "floor"].push_back(
          run.GetAdjustedRealTime());
    }
  }

  void PrintSamples() const {
    for (const auto& [key, sides] : samples_)
      for (const auto& [side, values] : sides) {
        std::printf("RESULT %s %s", key.c_str(), side.c_str());
        for (double v : values) std::printf(" %.3f", v);
        std::printf("\n");
      }
  }

 private:
  std::map<std::string, std::map<std::string, std::vector<double>>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SampleReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintSamples();
  return 0;
}
