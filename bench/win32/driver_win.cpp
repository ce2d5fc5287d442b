// The benchmark driver: runs tilemoory.exe and the floor program side by
// side, from the outside, and prints raw samples for scripts/bench.sh.
//
//   tilemoory_bench drag    TILEMOORY FLOOR REPS
//   tilemoory_bench startup TILEMOORY FLOOR REPS
//   tilemoory_bench idle    TILEMOORY FLOOR REPS SECONDS
//
// Each result is one line "RESULT <key> <product|floor> <sample> ...", in
// milliseconds or megabytes. Product and floor take turns within every
// repetition (idle: run at once), so drift of this shared machine hits both
// alike. Progress and failures go to stderr; a failure ends the run with
// exit code 1.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "basics_win.h"
#include "clock_win.h"
#include "grid_win.h"
#include "poll_win.h"

namespace bench {
namespace {

using Samples = std::vector<double>;

// ------------------------------------------------------------------ time

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Polls with a pause between tries; for setting a scene up, where a
// millisecond either way measures nothing.
bool WaitUntil(const std::function<bool()>& condition) {
  return poll::Until(condition, poll::Ms(15000), [] { Sleep(5); });
}

void Print(const char* key, const char* side, const Samples& samples) {
  std::printf("RESULT %s %s", key, side);
  for (double v : samples) std::printf(" %.4f", v);
  std::printf("\n");
  std::fflush(stdout);
}

// -------------------------------------------------------------- processes

using wintest::Quoted;
using wintest::SendKey;
using wintest::UniqueHandle;

// A started program, ended when dropped.
class Process {
 public:
  explicit Process(const std::string& commandLine) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Wine now and then refuses a start for a moment, right after a program
    // was ended; the figure is taken from a start that went through.
    for (int attempt = 1;; ++attempt) {
      std::string line = commandLine;
      if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                         &pi))
        break;
      if (attempt == 3)
        Fail("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
      Sleep(500);
    }
    CloseHandle(pi.hThread);
    handle_.reset(pi.hProcess);
    id_ = pi.dwProcessId;
  }
  ~Process() {
    if (WaitForSingleObject(handle_.get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(handle_.get(), 1);
      WaitForSingleObject(handle_.get(), 10000);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  HANDLE Handle() const { return handle_.get(); }
  DWORD Id() const { return id_; }

  double PeakWorkingSetMb() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(Handle(), &counters, sizeof counters)) Fail("GetProcessMemoryInfo");
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
  }

 private:
  UniqueHandle handle_;
  DWORD id_ = 0;
};

// ---------------------------------------------------------------- CPU time

// Under Wine, GetProcessTimes of another process does not advance: it reads
// the figures a process keeps of itself. The kernel's own account of the
// process is in /proc, which Wine shows as Z:\proc: every thread's time on
// a core, in nanoseconds.

std::string ReadAll(const std::string& path) {
  UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  return text;
}

struct SearchCloser {
  void operator()(HANDLE h) const {
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
  }
};

// The entries of a directory whose names begin with a digit.
std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const std::unique_ptr<void, SearchCloser> search(
      FindFirstFileA((directory + "\\*").c_str(), &found));
  if (search.get() == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.cFileName[0] >= '0' && found.cFileName[0] <= '9') names.push_back(found.cFileName);
  } while (FindNextFileA(search.get(), &found));
  return names;
}

// The Unix process whose command line is the Windows path it was started
// from; Wine puts that path there.
std::string UnixProcess(const std::string& exe) {
  for (const std::string& pid : Entries("Z:\\proc")) {
    const std::string line = ReadAll("Z:\\proc\\" + pid + "\\cmdline");
    if (lstrcmpiA(line.c_str(), exe.c_str()) == 0) return "Z:\\proc\\" + pid;
  }
  Fail("no Unix process for " + exe);
}

double CpuMs(const std::string& unixProcess) {
  double ns = 0;
  for (const std::string& task : Entries(unixProcess + "\\task"))
    ns += std::strtod(ReadAll(unixProcess + "\\task\\" + task + "\\schedstat").c_str(), nullptr);
  return ns / 1e6;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// CPU time, in ms, of the Unix processes whose command line holds a given
// text (a Windows program's path, "wineserver", "Xvfb"), by the name it is
// given under. A drag costs work in several processes besides the one
// driven: the Wine server, the X server, the target repainting itself.
using CpuAccount = std::map<std::string, double>;

CpuAccount CpuByName(const std::vector<std::pair<std::string, std::string>>& names) {
  CpuAccount ms;
  for (const std::string& pid : Entries("Z:\\proc")) {
    std::string line = ReadAll("Z:\\proc\\" + pid + "\\cmdline");
    line = Lower(line.substr(0, line.find('\0')));
    for (const auto& [name, text] : names)
      if (line.find(Lower(text)) != std::string::npos) {
        ms[name] += CpuMs("Z:\\proc\\" + pid);
        break;
      }
  }
  return ms;
}

// --------------------------------------------------------------- windows

std::string Title(HWND window) {
  char text[256] = {};
  const int n = GetWindowTextA(window, text, sizeof text);
  return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

std::string ClassOf(HWND window) {
  char name[128] = {};
  const int n = GetClassNameA(window, name, sizeof name);
  return std::string(name, static_cast<size_t>(n > 0 ? n : 0));
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&out));
  return out;
}

HWND FindTopLevel(DWORD pid, const std::function<bool(HWND)>& match) {
  for (HWND h : TopLevelWindows())
    if (ProcessOf(h) == pid && match(h)) return h;
  return nullptr;
}

HWND RootAt(POINT p) { return GetAncestor(WindowFromPoint(p), GA_ROOT); }

Box WindowBox(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return BoxOf(r);
}

// The shell makes one tooltip window per notification icon as the icon is
// added, owned by its tray window: a new one is the moment an icon arrived.
std::set<HWND> TrayTooltips() {
  std::set<HWND> out;
  const HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  if (tray == nullptr) return out;
  for (HWND h : TopLevelWindows())
    if (GetWindow(h, GW_OWNER) == tray && ClassOf(h) == "tooltips_class32") out.insert(h);
  return out;
}

bool NewTrayIcon(const std::set<HWND>& before) {
  for (HWND h : TrayTooltips())
    if (before.count(h) == 0) return true;
  return false;
}

// ----------------------------------------------------------------- input

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

// Absolute moves land on the pixel asked for (Wine maps 0..65535 onto
// 0..size-1; rounding up here lands exactly).
void MoveMouse(POINT p) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = (p.x * 65535 + (w - 1) / 2) / (w - 1);
  in.mi.dy = (p.y * 65535 + (h - 1) / 2) / (h - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Send(in);
}

void LeftButton(bool down) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  Send(in);
}

void AltW() {
  SendKey(VK_MENU, true);
  SendKey('W', true);
  SendKey('W', false);
  SendKey(VK_MENU, false);
}

// ------------------------------------------------------------------ drag

constexpr int kColumns = 12;
constexpr int kMoves = 200;
constexpr int kLatencySamples = 20;
// Quiet before each single move, so it starts from rest.
constexpr DWORD kRestMs = 30;
constexpr poll::Ms kResend{1000};
constexpr int kMaxResends = 5;

struct Cell {
  int col, row;
};

// Every move goes to a cell other than the one before, so every move gives
// the target a new rectangle.
Cell MoveCell(int k, const Grid& grid) {
  return {(3 + 5 * (k + 1)) % grid.Columns(), (2 + 7 * (k + 1)) % grid.Rows()};
}

// Wine's notepad: a real window of another program.
class Notepad {
 public:
  Notepad() : process_("notepad.exe") {
    if (!WaitUntil([&] {
          window_ = FindTopLevel(
              process_.Id(), [](HWND h) { return ClassOf(h) == "Notepad" && IsWindowVisible(h); });
          return window_ != nullptr;
        }))
      Fail("notepad did not open");
  }
  HWND Window() const { return window_; }
  void GoHome() {
    if (IsZoomed(window_) || IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    MoveWindow(window_, kHome.left, kHome.top, kHome.width, kHome.height, TRUE);
    if (!WaitUntil([&] { return WindowBox(window_) == kHome; })) Fail("notepad did not go home");
  }

 private:
  static constexpr Box kHome{210, 170, 430, 290};
  Process process_;
  HWND window_ = nullptr;
};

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
            if (frame != nullptr && frameMs < 0 && WindowBox(frame) == want)
              frameMs = NowMs() - t0;
            return WindowBox(target) == want;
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

HWND Overlay(DWORD pid) {
  return FindTopLevel(pid, [](HWND h) {
    return Title(h) == "Tile Moor" && (GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  });
}

bool ProductReady(DWORD pid) {
  return Overlay(pid) != nullptr && FindTopLevel(pid, [](HWND h) {
                                      return IsWindowVisible(h) && Title(h) == "Splash";
                                    }) == nullptr;
}

// Two moves inside the cell: a late echo of the pointer warp then lands in
// the same cell.
void PointAt(const Grid& grid, Cell c) {
  MoveMouse(grid.CellPoint(c.col, c.row));
  const POINT p = grid.CellPoint(c.col, c.row, 2, 1);
  MoveMouse(p);
  WaitUntil([&] {
    POINT now{};
    GetCursorPos(&now);
    return now.x == p.x && now.y == p.y;
  });
  // Time for a late echo to land before the press.
  Sleep(100);
}

// Lets go of the left button however a drag ends.
class LeftButtonHeld {
 public:
  LeftButtonHeld() { LeftButton(true); }
  ~LeftButtonHeld() { LeftButton(false); }
  LeftButtonHeld(const LeftButtonHeld&) = delete;
  LeftButtonHeld& operator=(const LeftButtonHeld&) = delete;
};

std::string Describe(HWND window) {
  const Box b = WindowBox(window);
  return "\"" + Title(window) + "\" [" + ClassOf(window) + "] at (" + std::to_string(b.left) +
         ", " + std::to_string(b.top) + ") " + std::to_string(b.width) + " x " +
         std::to_string(b.height) + (IsWindowVisible(window) ? "" : " hidden");
}

// What a failed drag left on the desktop, for its report.
std::string Scene(HWND target) {
  POINT cursor{};
  GetCursorPos(&cursor);
  return "notepad " + Describe(target) + "; in front " + Describe(GetForegroundWindow()) +
         "; pointer at (" + std::to_string(cursor.x) + ", " + std::to_string(cursor.y) + ")";
}

// A scene that could not be set up is set up again, up to three times: under
// a loaded Wine a window or a hotkey now and then arrives too late.
template <typename Phase>
auto Attempt(const char* what, HWND target, Phase phase) {
  for (int attempt = 1;; ++attempt) {
    try {
      return phase();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "drag: %s, attempt %d: %s; %s\n", what, attempt, e.what(),
                   Scene(target).c_str());
      if (attempt == 3) throw;
    }
  }
}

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

int Drag(const std::string& tilemoory, const std::string& floor, int reps) {
  const Grid grid = Grid::OfDesktop(kColumns * Monitors());
  const Cell start{grid.Columns() / 2 - 1, grid.Rows() / 2 - 1};
  const POINT startPoint = grid.CellPoint(start.col, start.row);
  Notepad notepad;
  const HWND target = notepad.Window();
  const auto pointer = [](POINT p, const Box&) { MoveMouse(p); };

  // Notepad in front, Alt+W, a left press on the start cell, the moves.
  const auto productDrag = [&] {
    DragRun run;
    Process app(Quoted(tilemoory));
    if (!WaitUntil([&] { return ProductReady(app.Id()); })) Fail("tilemoory did not start");
    run.startWs = app.PeakWorkingSetMb();
    notepad.GoHome();
    SetForegroundWindow(target);
    if (!WaitUntil([&] { return GetForegroundWindow() == target; }))
      Fail("notepad did not come to the front");
    // A few tracking ticks take notepad as the target.
    Sleep(1000);
    AltW();
    if (!WaitUntil([&] { return RootAt(startPoint) == Overlay(app.Id()); }))
      Fail("Alt+W did not bring the grid up");
    const HWND frame = FindTopLevel(app.Id(), [](HWND h) { return Title(h) == "Tilemoor"; });
    PointAt(grid, start);
    {
      LeftButtonHeld held;
      run.figures = DriveCounted(tilemoory, run.cpuPerMove,
                                 [&] { return Drive(grid, start, target, pointer, frame); });
    }
    if (!WaitUntil([&] { return !IsWindowVisible(Overlay(app.Id())); }))
      Fail("the grid stayed after the release");
    run.endWs = app.PeakWorkingSetMb();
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
    Process app(Quoted(floor) + " " + mode + " " +
                std::to_string(reinterpret_cast<INT_PTR>(target)) + " " +
                std::to_string(grid.Columns()) + " " + std::to_string(grid.Rows()));
    if (!WaitUntil([&] { return ProcessOf(RootAt(startPoint)) == app.Id(); }))
      Fail("the floor's drag window did not come up");
    run.startWs = app.PeakWorkingSetMb();
    PointAt(grid, start);
    {
      LeftButtonHeld held;
      run.figures =
          DriveCounted(floor, run.cpuPerMove, [&] { return Drive(grid, start, target, pointer); });
    }
    run.endWs = app.PeakWorkingSetMb();
    return run;
  };

  Samples product, productLatency, productFrameLatency, productWs, productStartWs;
  Samples bare, bareLatency;
  Samples input, inputLatency, inputWs, inputStartWs;
  Samples framed, framedCpu;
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
  return 0;
}

// --------------------------------------------------------------- start-up

// The program's fixed pause on its splash, which the figure leaves out.
constexpr double kSplashPauseMs = 750;

double TimeToTrayIcon(const std::string& commandLine) {
  const std::set<HWND> before = TrayTooltips();
  const double t0 = NowMs();
  Process app(commandLine);
  // A millisecond's pause between looks leaves the starting program the
  // cores it needs.
  if (!poll::Until([&] { return NewTrayIcon(before); }, poll::Ms(30000), [] { Sleep(1); }))
    Fail("no tray icon from " + commandLine);
  return NowMs() - t0;
}

int Startup(const std::string& tilemoory, const std::string& floor, int reps) {
  Samples product, bare;
  // One unmeasured start of each first: the first start of a program under
  // Wine also loads it from disk.
  for (int rep = -1; rep < reps; ++rep) {
    std::fprintf(stderr, "startup: repetition %d of %d\n", rep + 1, reps);
    const double p = TimeToTrayIcon(Quoted(tilemoory)) - kSplashPauseMs;
    Sleep(500);
    const double f = TimeToTrayIcon(Quoted(floor));
    Sleep(500);
    if (rep < 0) continue;
    product.push_back(p);
    bare.push_back(f);
  }
  Print("startup", "product", product);
  Print("startup", "floor", bare);
  return 0;
}

// ------------------------------------------------------------------- idle

int Idle(const std::string& tilemoory, const std::string& floor, int reps, int seconds) {
  // Both run at once, so every window of time is the same for both.
  const std::set<HWND> before = TrayTooltips();
  Process app(Quoted(tilemoory));
  Process bare(Quoted(floor));
  if (!WaitUntil(
          [&] { return ProductReady(app.Id()) && TrayTooltips().size() >= before.size() + 2; }))
    Fail("tilemoory or the floor did not start");
  const std::string appUnix = UnixProcess(tilemoory), bareUnix = UnixProcess(floor);
  Sleep(5000);
  Samples product, floorCpu;
  for (int rep = 0; rep < reps; ++rep) {
    std::fprintf(stderr, "idle: window %d of %d (%d s)\n", rep + 1, reps, seconds);
    const double p0 = CpuMs(appUnix), f0 = CpuMs(bareUnix);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    product.push_back(CpuMs(appUnix) - p0);
    floorCpu.push_back(CpuMs(bareUnix) - f0);
  }
  Print("idle_cpu", "product", product);
  Print("idle_cpu", "floor", floorCpu);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "drag" && argc == 5) return bench::Drag(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "startup" && argc == 5) return bench::Startup(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "idle" && argc == 6)
      return bench::Idle(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilemoory_bench %s: %s\n", mode.c_str(), e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: tilemoory_bench drag|startup TILEMOORY FLOOR REPS\n"
               "       tilemoory_bench idle TILEMOORY FLOOR REPS SECONDS\n");
  return 2;
}
