// The drag: the program's grid up on notepad, a left press on a cell and
// pointer moves over changing cells, each until notepad has the rectangle
// of the cells spanned; sustained and single moves, the CPU time each
// process spends on a move, and the working set around it. Floors: bare
// MoveWindow calls, a bare window moving notepad on the same pointer moves,
// and that window doing a placement step's work.
#include "bench_driver_win.h"

#include "clock_win.h"

namespace bench {

namespace {

constexpr int kColumns = 12;
constexpr int kMoves = 200;
constexpr int kLatencySamples = 20;
// Quiet before each single move, so it starts from rest: part of what is
// measured, not a wait for anything.
constexpr DWORD kRestMs = 30;
constexpr poll::Ms kResend{1000};
constexpr int kMaxResends = 5;

// Every move goes to a cell other than the one before, so every move gives
// the target a new rectangle.
Cell MoveCell(int k, const Grid& grid) {
  return {(3 + 5 * (k + 1)) % grid.Columns(), (2 + 7 * (k + 1)) % grid.Rows()};
}

struct DragFigures {
  double perMove = 0;    // sustained, ms per move
  Samples latency;       // single moves, ms
  Samples frameLatency;  // the same moves, until the preview frame had the rectangle
  int resent = 0;        // moves lost to a pointer echo and sent again
};

// A drag whose pointer side is `move` (a pointer move or a bare MoveWindow
// to the given cell) and whose outcome is read from the target's rectangle.
// `frame`, when given, is a window placed on the same rectangle before the
// target (the preview frame); the single moves also time its arrival.
DragFigures Drive(const Grid& grid, Cell start, HWND target,
                  const std::function<void(POINT, const Box&)>& move, HWND frame = nullptr) {
  DragFigures out;
  double frameMs = -1;
  // Sends move k and waits until the target has its rectangle. A move that
  // has not landed after a second is sent again, a pixel aside: Wine can
  // lose a pointer move to the late echo of the one before (the echo comes
  // after it and the queue merges the two). The wait counts in full.
  const auto step = [&](int k) {
    const Cell c = MoveCell(k, grid);
    const Box want = grid.Selection(start.col, start.row, c.col, c.row);
    const double t0 = NowMs();
    frameMs = -1;
    for (int resend = 0;; ++resend) {
      const int nudge = (k % 2) * 3 + resend % 2;
      move(grid.CellPoint(c.col, c.row, nudge, nudge), want);
      const bool landed = poll::Until(
          [&] {
            if (frame != nullptr && frameMs < 0 && desk::WindowRect(frame) == want)
              frameMs = NowMs() - t0;
            return desk::WindowRect(target) == want;
          },
          kResend, Breathe);
      if (landed) {
        if (resend > 0) ++out.resent;
        return std::pair(NowMs() - t0, resend == 0);
      }
      if (resend == kMaxResends)
        Fail("the target never took the rectangle of move " + std::to_string(k));
    }
  };

  const double begin = NowMs();
  for (int k = 0; k < kMoves; ++k) step(k);
  out.perMove = (NowMs() - begin) / kMoves;

  // Single moves from rest; a lost and resent one says nothing of latency.
  for (int k = kMoves; k < kMoves + kLatencySamples; ++k) {
    Sleep(kRestMs);
    const auto [ms, clean] = step(k);
    if (!clean) continue;
    out.latency.push_back(ms);
    // Seen at once with the target only when both landed between two looks.
    if (frame != nullptr) out.frameLatency.push_back(frameMs < 0 ? ms : frameMs);
  }
  return out;
}

// Two moves inside the cell: a late echo of the pointer warp then lands in
// the same cell.
void PointAt(const Grid& grid, Cell c) {
  desk::MoveMouse(grid.CellPoint(c.col, c.row));
  if (!desk::MoveMouse(grid.CellPoint(c.col, c.row, 2, 1)))
    Fail("the pointer did not stay on the start cell");
}

// Lets go of the left button however a drag ends.
class LeftButtonHeld {
 public:
  LeftButtonHeld() { desk::Press(desk::Button::Left); }
  ~LeftButtonHeld() { desk::Release(desk::Button::Left); }
  LeftButtonHeld(const LeftButtonHeld&) = delete;
  LeftButtonHeld& operator=(const LeftButtonHeld&) = delete;
};

void Resent(const char* who, const DragFigures& f) {
  if (f.resent > 0)
    std::fprintf(stderr,
                 "drag: %s: %d of %d moves did not land within a second and were sent again\n", who,
                 f.resent, kMoves + kLatencySamples);
}

struct DragRun {
  DragFigures figures;
  double startWs = 0, endWs = 0;  // peak working set after start-up, after the drag
  CpuAccount cpuPerMove;          // ms of CPU per move, by process
};

// The processes a pointer-driven drag keeps busy, the driven program first:
// the name each is reported under, and what its command line holds.
std::vector<std::pair<std::string, std::string>> DragProcesses(const std::string& program) {
  return {{"program", program},
          {"notepad", "notepad.exe"},
          {"server", "wineserver"},
          {"x", "Xvfb"},
          {"shell", "explorer.exe"}};
}

// Drives a drag and adds up what it cost each process, per move.
DragFigures DriveCounted(const std::string& program, CpuAccount& perMove,
                         const std::function<DragFigures()>& drive) {
  const auto processes = DragProcesses(program);
  const CpuAccount before = CpuByName(processes);
  DragFigures figures = drive();
  const CpuAccount after = CpuByName(processes);
  for (const auto& [name, ms] : after) {
    const auto was = before.find(name);
    perMove[name] = (ms - (was != before.end() ? was->second : 0)) / (kMoves + kLatencySamples);
  }
  return figures;
}

}  // namespace

int Drag(const std::string& tilemoory, const std::string& floor, int reps) {
  const gridmodel::Desktop desktop = wintest::ReadDesktop();
  const Grid grid(kColumns * desktop.monitors, desktop);
  const Cell start{grid.Columns() / 2 - 1, grid.Rows() / 2 - 1};
  const POINT startPoint = grid.CellPoint(start.col, start.row);
  Notepad notepad;
  const HWND target = notepad.Window();
  const auto pointer = [](POINT p, const Box&) { desk::SendMove(p); };

  // Notepad in front, Alt+W, a left press on the start cell, the moves.
  const auto productDrag = [&] {
    DragRun run;
    const std::vector<HWND> tips = desk::TrayToolTips();
    const desk::Process app = Start(wintest::Quoted(tilemoory));
    if (!WaitUntil([&] { return ProductReady(app.Id()); })) Fail("tilemoory did not start");
    run.startWs = PeakWorkingSetMb(app.Handle());
    notepad.GoHome();
    SetForegroundWindow(target);
    if (!WaitUntil([&] { return GetForegroundWindow() == target; }))
      Fail("notepad did not come to the front");
    WaitTracked(target, tips);
    AltW();
    if (!WaitUntil([&] { return desk::RootAt(startPoint) == desk::Overlay(app.Id()); }))
      Fail("Alt+W did not bring the grid up");
    const HWND frame = desk::PreviewFrame(app.Id());
    PointAt(grid, start);
    {
      LeftButtonHeld held;
      run.figures = DriveCounted(tilemoory, run.cpuPerMove,
                                 [&] { return Drive(grid, start, target, pointer, frame); });
    }
    if (!WaitUntil([&] { return !IsWindowVisible(desk::Overlay(app.Id())); }))
      Fail("the grid stayed after the release");
    run.endWs = PeakWorkingSetMb(app.Handle());
    return run;
  };
  const auto bareDrag = [&] {
    notepad.GoHome();
    return Drive(grid, start, target, [&](POINT, const Box& b) {
      MoveWindow(target, b.left, b.top, b.width, b.height, TRUE);
    });
  };
  // A bare window that moves notepad on the same pointer moves; in "frame"
  // mode it also does the rest of a placement step's work.
  const auto floorDrag = [&](const char* mode) {
    DragRun run;
    notepad.GoHome();
    const desk::Process app =
        Start(wintest::Quoted(floor) + " " + mode + " " +
              std::to_string(reinterpret_cast<INT_PTR>(target)) + " " +
              std::to_string(grid.Columns()) + " " + std::to_string(grid.Rows()));
    if (!WaitUntil([&] { return desk::ProcessOf(desk::RootAt(startPoint)) == app.Id(); }))
      Fail("the floor's drag window did not come up");
    run.startWs = PeakWorkingSetMb(app.Handle());
    PointAt(grid, start);
    {
      LeftButtonHeld held;
      run.figures =
          DriveCounted(floor, run.cpuPerMove, [&] { return Drive(grid, start, target, pointer); });
    }
    run.endWs = PeakWorkingSetMb(app.Handle());
    return run;
  };

  Samples product, productLatency, productFrameLatency, productWs, productStartWs;
  Samples bare, bareLatency;
  Samples input, inputLatency, inputWs, inputStartWs;
  Samples framed, framedCpu, framedWs, framedStartWs;
  std::map<std::string, Samples> productCpu, inputCpu;
  const auto append = [](Samples& to, const Samples& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  for (int rep = 0; rep < reps; ++rep) {
    std::fprintf(stderr, "drag: repetition %d of %d\n", rep + 1, reps);
    const DragRun p = Attempt("tilemoory", target, productDrag);
    Resent("tilemoory", p.figures);
    product.push_back(p.figures.perMove);
    append(productLatency, p.figures.latency);
    append(productFrameLatency, p.figures.frameLatency);
    productStartWs.push_back(p.startWs);
    productWs.push_back(p.endWs);
    for (const auto& [name, ms] : p.cpuPerMove) productCpu[name].push_back(ms);

    const DragFigures b = Attempt("bare MoveWindow", target, bareDrag);
    Resent("bare MoveWindow", b);
    bare.push_back(b.perMove);
    append(bareLatency, b.latency);

    const DragRun i = Attempt("floor", target, [&] { return floorDrag("drag"); });
    Resent("floor", i.figures);
    input.push_back(i.figures.perMove);
    append(inputLatency, i.figures.latency);
    inputStartWs.push_back(i.startWs);
    inputWs.push_back(i.endWs);
    for (const auto& [name, ms] : i.cpuPerMove) inputCpu[name].push_back(ms);

    const DragRun f = Attempt("floor with frame", target, [&] { return floorDrag("frame"); });
    Resent("floor with frame", f.figures);
    framed.push_back(f.figures.perMove);
    framedStartWs.push_back(f.startWs);
    framedWs.push_back(f.endWs);
    if (const auto own = f.cpuPerMove.find("program"); own != f.cpuPerMove.end())
      framedCpu.push_back(own->second);
  }
  Print("drag_move", "product", product);
  Print("drag_move", "floor", bare);
  Print("drag_move_input", "product", product);
  Print("drag_move_input", "floor", input);
  Print("drag_move_frame", "product", product);
  Print("drag_move_frame", "floor", framed);
  Print("drag_cpu_frame", "product", productCpu["program"]);
  Print("drag_cpu_frame", "floor", framedCpu);
  Print("drag_latency", "product", productLatency);
  Print("drag_latency", "floor", bareLatency);
  Print("drag_latency_frame", "product", productFrameLatency);
  Print("drag_latency_input", "product", productLatency);
  Print("drag_latency_input", "floor", inputLatency);
  for (const auto& [name, text] : DragProcesses("")) {
    const std::string key = "drag_cpu_" + name;
    if (productCpu.count(name) != 0) Print(key.c_str(), "product", productCpu[name]);
    if (inputCpu.count(name) != 0) Print(key.c_str(), "floor", inputCpu[name]);
  }
  Print("working_set", "product", productWs);
  Print("working_set", "floor", inputWs);
  Print("working_set_start", "product", productStartWs);
  Print("working_set_start", "floor", inputStartWs);
  Print("working_set_picture", "product", productWs);
  Print("working_set_picture", "floor", framedWs);
  Print("working_set_start_picture", "product", productStartWs);
  Print("working_set_start_picture", "floor", framedStartWs);
  return 0;
}

}  // namespace bench
