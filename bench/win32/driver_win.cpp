// The benchmark driver: runs tilemoory.exe and the floor program side by
// side, from the outside, and prints raw samples for scripts/bench.sh.
//
//   tilemoory_bench drag    TILEMOORY FLOOR REPS
//   tilemoory_bench startup TILEMOORY FLOOR REPS
//   tilemoory_bench idle    TILEMOORY FLOOR REPS SECONDS
//   tilemoory_bench show    TILEMOORY FLOOR REPS DESKTOP
//   tilemoory_bench count   TILEMOORY FLOOR REPS
//
// Each result is one line "RESULT <key> <product|floor> <sample> ...", in
// milliseconds or megabytes. Product and floor take turns within every
// repetition (idle: run at once), so drift of this shared machine hits both
// alike. Progress and failures go to stderr; a failure ends the run with
// exit code 1.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "clock_win.h"
#include "platform/win32/scoped_win.h"
#include "testing/basics_win.h"
#include "testing/desktop_win.h"
#include "testing/grid_model.h"
#include "testing/poll_win.h"

namespace bench {
namespace {

using Samples = std::vector<double>;
// What a drag should give, in the shared model's terms.
using Box = gridmodel::Rect;
using Grid = gridmodel::Grid<POINT>;

// The grid a per-monitor count gives on the desktop this process sees now.
Grid GridOf(int perMonitor) {
  const gridmodel::Desktop desktop = wintest::ReadDesktop();
  return Grid(perMonitor * desktop.monitors, desktop);
}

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

using tmy::win32::UniqueFind;
using tmy::win32::UniqueHandle;
using wintest::Quoted;
using wintest::SendKey;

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
    handle_ = tmy::win32::ProcessHandleOf(pi);
    id_ = pi.dwProcessId;
  }
  ~Process() {
    if (WaitForSingleObject(handle_.Get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(handle_.Get(), 1);
      WaitForSingleObject(handle_.Get(), 10000);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  HANDLE Handle() const { return handle_.Get(); }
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
  if (!file) return {};
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  return text;
}

// The entries of a directory whose names begin with a digit.
std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const UniqueFind search(FindFirstFileA((directory + "\\*").c_str(), &found));
  if (!search) return names;
  do {
    if (found.cFileName[0] >= '0' && found.cFileName[0] <= '9') names.push_back(found.cFileName);
  } while (FindNextFileA(search.Get(), &found));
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
  return wintest::ToRect(r);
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

// The press waits for the pointer to be there: Wine can deliver a press
// sent with the move to where the pointer was.
void Click(POINT p, bool right = false) {
  MoveMouse(p);
  WaitUntil([&] {
    POINT now{};
    GetCursorPos(&now);
    return now.x == p.x && now.y == p.y;
  });
  Sleep(50);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof in[0]);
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
  const gridmodel::Desktop desktop = wintest::ReadDesktop();
  const Grid grid(kColumns * desktop.monitors, desktop);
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

// ------------------------------------------------------------------- show

// Shows timed after the first of each start.
constexpr int kShows = 5;

// Where the grid can be seen on screen: a pixel on a cell's top line and
// one inside the cell, which must both have the grid's colours (white lines
// on black; Xvfb has no compositor, so the overlay's alpha does not mix the
// desktop in). Three cells spread over the desktop: the first monitor's
// second row, the middle, and the last cell of the last monitor.
struct Probe {
  POINT line, inside;
};

Probe ProbeOf(const Grid& grid, Cell c) {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const POINT inside = grid.CellPoint(c.col, c.row);
  const int top = grid.Selection(c.col, c.row, c.col, c.row).top;
  return {{left + inside.x, top}, {left + inside.x, inside.y}};
}

std::vector<Probe> GridProbes(const Grid& grid) {
  return {ProbeOf(grid, {0, 1}), ProbeOf(grid, {grid.Columns() / 2, grid.Rows() / 2}),
          ProbeOf(grid, {grid.Columns() - 1, grid.Rows() - 1})};
}

// Pixels read back from the screen: what X shows, all windows included.
class ScreenPixels {
 public:
  int Brightness(POINT p) const {
    const COLORREF c = GetPixel(dc_.Get(), p.x, p.y);
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
  }
  bool Shows(const Probe& probe) const {
    return Brightness(probe.line) > 200 && Brightness(probe.inside) < 60;
  }

 private:
  const tmy::win32::WindowDC dc_{nullptr};
};

// Until the thread of a window is back in its message loop. Without a
// window manager, Wine waits up to 2 s for the X server to withdraw a window
// it hides (the splash at the end of start-up, the grid), and the thread
// handles nothing meanwhile.
void WaitIdle(HWND window) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &result))
    Fail("the program did not answer within 15 s");
}

// Set by the program's answer to a message sent once the overlay stood
// ready: the time it came back.
void CALLBACK Answered(HWND, UINT, ULONG_PTR when, LRESULT) {
  *reinterpret_cast<double*>(when) = NowMs();
}

// The floor program's grid window.
HWND FloorGrid(DWORD pid) {
  return FindTopLevel(pid, [](HWND h) { return ClassOf(h) == "FloorGrid"; });
}

struct ShowTimes {
  double pixels = 0;  // until every probe shows the grid
  double ready = 0;   // until the first drag step can run
};

// Alt+W from the front window, timed until the grid's pixels are on screen
// and until the grid window could take a drag: shown, enabled, in front,
// the window at the middle probe (where a drag starts), and its thread back
// in its message loop (a message sent to it is answered; input would be
// handled at once).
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
  // The front window settled, and a tracking tick or two in between.
  Sleep(300);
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
            GetForegroundWindow() == grid && RootAt(probes[1].inside) == grid)
          asked = SendMessageCallbackA(grid, WM_NULL, 0, 0, Answered,
                                       reinterpret_cast<ULONG_PTR>(&answeredAt)) != FALSE;
        // The answer is delivered to this thread's message queue.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        if (answeredAt > 0 && out.ready == 0) out.ready = answeredAt - t0;
        return unseen == 0 && out.ready > 0;
      },
      poll::Ms(15000), Breathe);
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

struct ShowRun {
  ShowTimes first;
  std::vector<ShowTimes> later;
  double shownWs = 0, peakWs = 0;  // working set with the grid up, peak after the shows
};

// A fresh start, its first show, then kShows more; the working set is read
// with the grid up after the last.
ShowRun ShowRepetition(const std::string& commandLine, const std::function<HWND(DWORD)>& gridOf,
                       const std::vector<Probe>& probes, HWND front) {
  Process app(commandLine);
  HWND grid = nullptr;
  if (!WaitUntil([&] { return (grid = gridOf(app.Id())) != nullptr; }))
    Fail("no grid window from " + commandLine);
  // Start-up over, and a few tracking ticks in.
  WaitIdle(grid);
  Sleep(1000);
  ShowRun run;
  run.first = TimeShow(grid, probes, front);
  for (int k = 0; k < kShows; ++k) run.later.push_back(TimeShow(grid, probes, front));
  SetForegroundWindow(front);
  AltW();
  if (!WaitUntil([&] { return IsWindowVisible(grid) && GetForegroundWindow() == grid; }))
    Fail("the grid did not come up for the working set");
  Sleep(500);
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(app.Handle(), &counters, sizeof counters)) Fail("GetProcessMemoryInfo");
  run.shownWs = static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
  run.peakWs = app.PeakWorkingSetMb();
  AltW();
  WaitUntil([&] { return !IsWindowVisible(grid); });
  return run;
}

int Show(const std::string& tilemoory, const std::string& floor, int reps,
         const std::string& desktop) {
  const Grid grid = GridOf(kColumns);
  const std::vector<Probe> probes = GridProbes(grid);
  Notepad notepad;
  notepad.GoHome();
  // The pointer rests on the middle probe's cell, where a drag would start.
  MoveMouse(probes[1].inside);
  const std::string floorLine = Quoted(floor) + " show " + std::to_string(grid.Columns()) + " " +
                                std::to_string(grid.Rows());
  const auto productGrid = [](DWORD pid) { return ProductReady(pid) ? Overlay(pid) : nullptr; };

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
          return ShowRepetition(Quoted(tilemoory), productGrid, probes, notepad.Window());
        }));
    add(bare, Attempt("floor show", notepad.Window(), [&] {
          return ShowRepetition(floorLine, FloorGrid, probes, notepad.Window());
        }));
  }
  for (const auto& [what, samples] : product) {
    const std::string key = "show_" + desktop + "_" + what;
    Print(key.c_str(), "product", samples);
    Print(key.c_str(), "floor", bare[what]);
  }
  return 0;
}

// ------------------------------------------------------------- grid count

HWND VisibleMenu() {
  for (HWND h : TopLevelWindows())
    if (IsWindowVisible(h) && ClassOf(h) == "#32768") return h;
  return nullptr;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The grid-count trackbar of a settings dialog: the upper of its two.
HWND ColumnTrackbar(HWND dialog) {
  std::vector<HWND> children;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
  HWND upper = nullptr;
  for (HWND h : children)
    if (ClassOf(h) == "msctls_trackbar32" &&
        (upper == nullptr || WindowBox(h).top < WindowBox(upper).top))
      upper = h;
  return upper;
}

// The settings dialog, opened as a person would: a right click on the tray
// icon (the only one, at the taskbar's right end), then "Settings" chosen
// with the keys (the third item; separators are skipped).
HWND OpenSettings(DWORD pid) {
  const Box bar = WindowBox(FindWindowA("Shell_TrayWnd", nullptr));
  const POINT icon{bar.left + bar.width - 12, bar.top + bar.height / 2};
  HWND dialog = nullptr;
  for (int attempt = 0; attempt < 3; ++attempt) {
    Click(icon, true);
    if (poll::Until([] { return VisibleMenu() != nullptr; }, poll::Ms(3000), [] { Sleep(5); })) {
      for (WORD key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) {
        SendKey(key, true);
        SendKey(key, false);
      }
    }
    if (poll::Until(
            [&] {
              dialog = FindTopLevel(pid, [](HWND h) {
                return IsWindowVisible(h) && ColumnTrackbar(h) != nullptr;
              });
              return dialog != nullptr;
            },
            poll::Ms(5000), [] { Sleep(5); }))
      return dialog;
    if (VisibleMenu() != nullptr) {
      SendKey(VK_ESCAPE, true);
      SendKey(VK_ESCAPE, false);
    }
  }
  Fail("the settings dialog did not open from the tray menu");
}

// The thumb of a trackbar of another process, on the screen: the control
// writes its rectangle into that process's memory.
Box ThumbOf(HWND trackbar) {
  const tmy::win32::RemoteMemory remote(ProcessOf(trackbar), sizeof(RECT));
  if (!remote) Fail("cannot read the trackbar's thumb");
  SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(remote.At(0)));
  RECT thumb{};
  if (!remote.Read(0, &thumb, sizeof thumb)) Fail("cannot read the trackbar's thumb");
  MapWindowPoints(trackbar, nullptr, reinterpret_cast<POINT*>(&thumb), 2);
  return wintest::ToRect(thumb);
}

bool Covers(const Box& b, POINT p) {
  return p.x >= b.left && p.x < b.left + b.width && p.y >= b.top && p.y < b.top + b.height;
}

// Up to three cells of the grid a count gives, one in each of three rows,
// whose probes the screen does not show yet and no window in `covered` hides.
std::vector<Probe> NewGridProbes(int count, const std::vector<Box>& covered) {
  const Grid grid = GridOf(count);
  const ScreenPixels screen;
  std::vector<Probe> probes;
  for (int row : {1, grid.Rows() / 2, grid.Rows() - 1})
    for (int col = 0; col < grid.Columns(); ++col) {
      const Probe p = ProbeOf(grid, {col, row});
      if (screen.Shows(p) || std::any_of(covered.begin(), covered.end(), [&](const Box& b) {
            return Covers(b, p.line) || Covers(b, p.inside);
          }))
        continue;
      probes.push_back(p);
      break;
    }
  if (probes.empty()) Fail("no cell of the new grid to look at");
  return probes;
}

// Until every probe shows the grid, from t0.
double UntilShown(const std::vector<Probe>& probes, double t0) {
  const ScreenPixels screen;
  if (!poll::Until(
          [&] {
            return std::all_of(probes.begin(), probes.end(),
                               [&](const Probe& p) { return screen.Shows(p); });
          },
          poll::Ms(15000), Breathe))
    Fail("the new grid did not show");
  return NowMs() - t0;
}

struct CountRun {
  double change = 0;  // the click that changed the count, until the new grid shows
  ShowTimes show;     // then hidden, and Alt+W
};

// The grid count changed in the settings dialog by a click on the column
// trackbar's channel, beside the thumb: one page step, which rebuilds the
// shown grid. The dialog closed with its close box (the grid hides), then
// Alt+W.
CountRun ProductCount(const std::string& tilemoory, HWND front, int& from, int& to) {
  Process app(Quoted(tilemoory));
  if (!WaitUntil([&] { return ProductReady(app.Id()); })) Fail("tilemoory did not start");
  const HWND overlay = Overlay(app.Id());
  WaitIdle(overlay);
  const HWND dialog = OpenSettings(app.Id());
  const HWND trackbar = ColumnTrackbar(dialog);
  if (!WaitUntil([&] { return IsWindowVisible(overlay) != FALSE; }))
    Fail("no grid under the dialog");
  WaitIdle(overlay);
  Sleep(300);
  from = static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
  const int page = static_cast<int>(SendMessageA(trackbar, TBM_GETPAGESIZE, 0, 0));
  to = std::min(from + page, static_cast<int>(SendMessageA(trackbar, TBM_GETRANGEMAX, 0, 0)));
  const Box thumb = ThumbOf(trackbar);
  const std::vector<Probe> probes = NewGridProbes(to, {WindowBox(dialog)});
  CountRun run;
  const double t0 = NowMs();
  Click({thumb.left + thumb.width + 20, thumb.top + thumb.height / 2});
  run.change = UntilShown(probes, t0);
  const int now = static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
  if (now != to)
    Fail("the click moved the grid count from " + std::to_string(from) + " to " +
         std::to_string(now) + ", not to " + std::to_string(to));
  PostMessageA(dialog, WM_CLOSE, 0, 0);
  if (!WaitUntil([&] { return !IsWindowVisible(dialog) && !IsWindowVisible(overlay); }))
    Fail("closing the settings left the grid up");
  WaitIdle(overlay);
  run.show = TimeShow(overlay, NewGridProbes(to, {}), front);
  return run;
}

// The floor: its grid shown with Alt+W, a click on it draws the grid anew at
// the second count and repaints; hidden and shown again with Alt+W.
CountRun FloorCount(const std::string& floor, int from, int to, HWND front) {
  const auto lines = [](int count) {
    const Grid g = GridOf(count);
    return std::to_string(g.Columns()) + " " + std::to_string(g.Rows());
  };
  Process app(Quoted(floor) + " show " + lines(from) + " " + lines(to));
  HWND grid = nullptr;
  if (!WaitUntil([&] { return (grid = FloorGrid(app.Id())) != nullptr; }))
    Fail("no grid window from the floor");
  WaitIdle(grid);
  Sleep(1000);
  TimeShow(grid, GridProbes(GridOf(from)), front);
  AltW();
  if (!WaitUntil([&] { return IsWindowVisible(grid) && GetForegroundWindow() == grid; }))
    Fail("the floor's grid did not come up");
  WaitIdle(grid);
  Sleep(300);
  const std::vector<Probe> probes = NewGridProbes(to, {});
  CountRun run;
  const double t0 = NowMs();
  const Box whole = WindowBox(grid);
  Click({whole.left + whole.width / 2, whole.top + whole.height / 2});
  run.change = UntilShown(probes, t0);
  AltW();
  if (!WaitUntil([&] { return !IsWindowVisible(grid); })) Fail("the floor's grid stayed up");
  WaitIdle(grid);
  run.show = TimeShow(grid, NewGridProbes(to, {}), front);
  return run;
}

int Count(const std::string& tilemoory, const std::string& floor, int reps) {
  Notepad notepad;
  notepad.GoHome();
  Samples product[3], bare[3];
  const auto add = [](Samples* to, const CountRun& run) {
    to[0].push_back(run.change);
    to[1].push_back(run.show.pixels);
    to[2].push_back(run.show.ready);
  };
  for (int rep = 0; rep < reps; ++rep) {
    std::fprintf(stderr, "count: repetition %d of %d\n", rep + 1, reps);
    int from = 0, to = 0;
    add(product, Attempt("tilemoory count", notepad.Window(), [&] {
          return ProductCount(tilemoory, notepad.Window(), from, to);
        }));
    add(bare, Attempt("floor count", notepad.Window(),
                      [&] { return FloorCount(floor, from, to, notepad.Window()); }));
  }
  const char* keys[] = {"count_change", "count_show_pixels", "count_show_ready"};
  for (int i = 0; i < 3; ++i) {
    Print(keys[i], "product", product[i]);
    Print(keys[i], "floor", bare[i]);
  }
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
    if (mode == "count" && argc == 5) return bench::Count(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "show" && argc == 6)
      return bench::Show(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
    if (mode == "idle" && argc == 6)
      return bench::Idle(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilemoory_bench %s: %s\n", mode.c_str(), e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: tilemoory_bench drag|startup TILEMOORY FLOOR REPS\n"
               "       tilemoory_bench idle TILEMOORY FLOOR REPS SECONDS\n"
               "       tilemoory_bench show TILEMOORY FLOOR REPS DESKTOP\n"
               "       tilemoory_bench count TILEMOORY FLOOR REPS\n");
  return 2;
}
