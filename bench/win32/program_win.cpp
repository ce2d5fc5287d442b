// The measurements that need the program's insides: the portable program
// over the Win32 widget set and window manager, its settings from an empty
// registry in memory, timed from within with the floor beside it in the
// same process, product and floor taking turns.
//
//   bench_program rebuild REPS     RisiMrezo at 1920 x 1040 with 12 x 12 and
//                                  3840 x 2160 with 40 x 40; floor: a bare
//                                  loop drawing the same bitmap with GDI
//   bench_program placement REPS   the placement step of a live drag on
//                                  notepad until notepad has its rectangle,
//                                  and where the time goes; floor: a bare
//                                  MoveWindow on notepad
//   bench_program startup          Program::Start less its pause, split at
//                                  the pause and at the tray icon, and one
//                                  rebuild at the overlay's own size
//   bench_program show REPS        the grid toggle's show taken apart, in
//                                  its order, the first after start-up and
//                                  later ones: the height set, the overlay
//                                  shown (and painted), top and left set,
//                                  then the messages it left handled
//
// Prints "RESULT <key> <product|floor> <ms> ..." lines for scripts/bench.sh.

// The portable headers come before <windows.h>, whose MessageBox macro would
// rename the toolkit's method of that name.
#include "app/resource_ids.h"
#include "app/program.h"
#include "overlay/mainunit.h"
#include "overlay/ufakeokno.h"
#include "platform/win32/window_manager_win.h"
#include "sim/sim_registry.h"
#include "toolkit/win32/widgetset_win.h"
#include "tray/uStart.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "clock_win.h"
#include "grid_picture_win.h"
#include "platform/win32/scoped_win.h"
#include "testing/poll_win.h"

using bench::NowMs;

namespace {

using Samples = std::vector<double>;
using tmy::win32::GdiObject;
using tmy::win32::SelectScope;

double Time(const std::function<void()>& work) {
  const double t0 = NowMs();
  work();
  return NowMs() - t0;
}

// Collects samples by key and side, printed at the end.
class Results {
 public:
  void Add(const std::string& key, const char* side, double ms) {
    samples_[key][side].push_back(ms);
  }
  void Print() const {
    for (const auto& [key, sides] : samples_)
      for (const auto& [side, values] : sides) {
        std::printf("RESULT %s %s", key.c_str(), side.c_str());
        for (double v : values) std::printf(" %.4f", v);
        std::printf("\n");
      }
    std::fflush(stdout);
  }

 private:
  std::map<std::string, std::map<std::string, Samples>> samples_;
};

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// A program on the real desktop, started as tilemoory.exe starts.
template <class WidgetSet = tmy::win32::Win32WidgetSet>
struct RealProgram {
  WidgetSet widgets{GetModuleHandleA(nullptr), IDI_MAIN};
  tmy::win32::Win32WindowManager windowManager;
  tmy::sim::SimRegistry registry;
  tmy::Program program{widgets, windowManager, registry};
};

// ------------------------------------------------------------------ rebuild

// What GDI itself needs to draw this grid into a fresh bitmap.
void DrawBare(int width, int height, int columns, int rows, COLORREF line, COLORREF back) {
  tmy::win32::MemoryDC dc;
  GdiObject<HBITMAP> dib(bench::MakePicture(dc.Get(), width, height));
  SelectScope bitmapSelected(dc.Get(), dib.Get());
  bench::DrawGrid(dc.Get(), width, height, columns, rows, line, back);
}

int Rebuild(int reps) {
  RealProgram<> real;
  tmy::Program& program = real.program;
  program.Start();
  program.Application.ProcessMessages();
  tmy::TForm1& overlay = *program.Form1;

  struct Case {
    const char* key;
    int count, width, height;
  };
  const Case cases[] = {{"rebuild_12", 12, 1920, 1040}, {"rebuild_40", 40, 3840, 2160}};
  Results results;
  for (const Case& c : cases) {
    // The grid count first, so the resize that follows already draws it.
    program.GridCount = c.count;
    overlay.SetBounds(0, 0, c.width, c.height);
    const int rows = program.GridRows;
    if (program.CellCount != c.count * rows || program.GridBitmap->Width() != c.width ||
        program.GridBitmap->Height() != c.height) {
      std::fprintf(stderr, "bench_program: %s drew %d cells on %d x %d\n", c.key, program.CellCount,
                   program.GridBitmap->Width(), program.GridBitmap->Height());
      return 1;
    }
    const COLORREF line = program.GridColor, back = program.GridBackColor;
    for (int rep = -2; rep < reps; ++rep) {
      const double p = Time([&] { overlay.RisiMrezo(); });
      const double f = Time([&] { DrawBare(c.width, c.height, c.count, rows, line, back); });
      // The share of a rebuild that hands the picture to the image.
      const double n = Time([&] { overlay.nalozislike(); });
      if (rep < 0) continue;  // warm-up
      results.Add(c.key, "product", p);
      results.Add(c.key, "floor", f);
      results.Add(std::string(c.key) + "_picture", "product", n);
    }
  }
  results.Print();
  return 0;
}

// ---------------------------------------------------------------- placement

using tmy::win32::UniqueHandle;

// Wine's notepad, ended when dropped.
class Notepad {
 public:
  Notepad() {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char line[] = "notepad.exe";
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return;
    process_ = tmy::win32::ProcessHandleOf(pi);
    WaitForInputIdle(pi.hProcess, 15000);
    for (int i = 0; i < 1500 && window_ == nullptr; ++i) {
      Sleep(10);
      window_ = FindWindowA("Notepad", nullptr);
    }
  }
  ~Notepad() {
    if (process_) TerminateProcess(process_.Get(), 0);
  }
  Notepad(const Notepad&) = delete;
  Notepad& operator=(const Notepad&) = delete;
  HWND Window() const { return window_; }

 private:
  UniqueHandle process_;
  HWND window_ = nullptr;
};

int Placement(int reps) {
  Notepad notepad;
  if (notepad.Window() == nullptr) {
    std::fprintf(stderr, "bench_program: notepad did not open\n");
    return 1;
  }
  RealProgram<> real;
  tmy::Program& p = real.program;
  p.Start();
  p.Application.ProcessMessages();
  tmy::TForm1& overlay = *p.Form1;
  tmy::TfakeOkno& frame = *p.fakeOkno;
  tmy::WindowManager& wm = real.windowManager;

  // A live drag as a left press leaves it: notepad in front until the grid
  // came up, the frame shown, notepad the target.
  const tmy::WindowHandle np = reinterpret_cast<tmy::WindowHandle>(notepad.Window());
  SetForegroundWindow(notepad.Window());
  p.Application.ProcessMessages();
  p.TargetWindow = np;
  p.fStart->ToggleGrid(true);
  p.Application.ProcessMessages();
  overlay.Placing().Begin(true, tmy::Placement::Driver::Pointer);
  p.StartCol = p.GridColumns / 2 - 1;
  p.StartRow = p.GridRows / 2 - 1;
  frame.Show();

  // Every step goes to a cell other than the one before.
  int k = 0;
  const auto next = [&] {
    ++k;
    p.CurCol = (3 + 5 * k) % p.GridColumns;
    p.CurRow = (2 + 7 * k) % p.GridRows;
  };
  // The rectangle the step gives, from the table as the step reads it.
  const auto target = [&](int& left, int& top, int& width, int& height) {
    const int l = std::min(p.StartCol, p.CurCol), r = std::max(p.StartCol, p.CurCol);
    const int t = std::min(p.StartRow, p.CurRow), b = std::max(p.StartRow, p.CurRow);
    const double cw = static_cast<double>(wm.VirtualScreenWidth()) / p.GridColumns;
    const double rh = static_cast<double>(p.GridBitmap->Height()) / p.GridRows;
    left = overlay.Left() + Round(p.CellTable[static_cast<std::size_t>(l)].LeftEdge);
    top = Round(p.CellTable[static_cast<std::size_t>(t)].RowTop);
    width = Round((r - l) * cw + cw);
    height = Round((b - t) * rh + rh);
  };

  // The window manager moves another program's window without waiting for
  // it, so the step is timed until notepad has the rectangle, as a bare
  // MoveWindow, which waits, is. The tracking tick inside the step's message
  // pass must not have changed the target either.
  const auto landed = [&](const char* what, int left, int top, int width, int height) {
    tmy::Rect r;
    const bool there = poll::Until(
        [&] {
          return p.TargetWindow == np && wm.GetWindowRect(np, r) && r.left == left &&
                 r.top == top && r.Width() == width && r.Height() == height;
        },
        poll::Ms(10000), bench::Breathe);
    if (there) return true;
    std::fprintf(
        stderr,
        "bench_program: after %s notepad is at (%d, %d, %d x %d), not at (%d, %d, %d x %d); "
        "the target is %s\n",
        what, r.left, r.top, r.Width(), r.Height(), left, top, width, height,
        p.TargetWindow == np ? "notepad" : "another window");
    return false;
  };

  // A placement that never lands is reported and its repetition dropped;
  // notepad is put back on the rectangle before the next one.
  int lost = 0;
  const auto drop = [&](int left, int top, int width, int height) {
    MoveWindow(notepad.Window(), left, top, width, height, TRUE);
    return ++lost < 3;
  };

  Results results;
  int left, top, width, height;
  for (int rep = -5; rep < reps; ++rep) {
    next();
    target(left, top, width, height);
    double t0 = NowMs();
    overlay.Timer10Timer();
    if (!landed("the placement step", left, top, width, height)) {
      if (drop(left, top, width, height)) continue;
      return 1;
    }
    const double whole = NowMs() - t0;

    // The same step taken apart, in its order, on the next cell.
    next();
    target(left, top, width, height);
    const double show = Time([&] { wm.ShowWindow(np, tmy::kSwShowNormal); });
    const double bounds = Time([&] {
      const tmy::tk::Form::BoundsBatch oneMove(frame);
      frame.SetWidth(width);
      frame.SetHeight(height);
      frame.SetLeft(left);
      frame.SetTop(top);
    });
    const double move = Time([&] { wm.MoveWindow(np, left, top, width, height); });
    const double pump = Time([&] { p.Application.ProcessMessages(); });
    t0 = NowMs();
    if (!landed("the step taken apart", left, top, width, height)) {
      if (drop(left, top, width, height)) continue;
      return 1;
    }
    const double land = NowMs() - t0;

    next();
    target(left, top, width, height);
    t0 = NowMs();
    MoveWindow(notepad.Window(), left, top, width, height, TRUE);
    if (!landed("a bare MoveWindow", left, top, width, height)) return 1;
    const double bare = NowMs() - t0;
    if (rep < 0) continue;  // warm-up
    results.Add("placement", "product", whole);
    results.Add("placement", "floor", bare);
    results.Add("placement_show", "product", show);
    results.Add("placement_frame", "product", bounds);
    results.Add("placement_move", "product", move);
    results.Add("placement_pump", "product", pump);
    results.Add("placement_land", "product", land);
  }
  results.Print();
  return 0;
}

// ------------------------------------------------------------------ startup

// The pause on the splash, which the figure leaves out.
constexpr double kSplashPauseMs = 750;

// The Win32 widget set with two marks on the clock: where the start-up
// pauses, and where a tray icon first shows.
class MarkedWidgetSet : public tmy::win32::Win32WidgetSet {
 public:
  using Win32WidgetSet::Win32WidgetSet;
  double pauseAt = 0;
  double iconAt = 0;

  void Sleep(unsigned ms) override {
    if (pauseAt == 0) pauseAt = NowMs();
    Win32WidgetSet::Sleep(ms);
  }
  std::unique_ptr<tmy::tk::TrayPeer> CreateTray(tmy::tk::TrayIcon& tray) override {
    return std::make_unique<MarkedTray>(Win32WidgetSet::CreateTray(tray), iconAt);
  }

 private:
  class MarkedTray : public tmy::tk::TrayPeer {
   public:
    MarkedTray(std::unique_ptr<TrayPeer> peer, double& shownAt)
        : peer_(std::move(peer)), shownAt_(shownAt) {}
    void SetVisible(bool visible) override {
      peer_->SetVisible(visible);
      if (visible && shownAt_ == 0) shownAt_ = NowMs();
    }
    void SetHint(const std::string& hint) override { peer_->SetHint(hint); }
    void ShowBalloon(const std::string& title, const std::string& text) override {
      peer_->ShowBalloon(title, text);
    }
    void PopUp(tmy::tk::PopupMenu& menu) override { peer_->PopUp(menu); }

   private:
    std::unique_ptr<TrayPeer> peer_;
    double& shownAt_;
  };
};

int Startup() {
  Results results;
  RealProgram<MarkedWidgetSet> real;
  const MarkedWidgetSet& widgets = real.widgets;
  tmy::Program& program = real.program;
  const double t0 = NowMs();
  program.Start();
  const double end = NowMs();
  results.Add("startup_inside", "product", end - t0 - kSplashPauseMs);
  if (widgets.pauseAt > 0 && widgets.iconAt > widgets.pauseAt) {
    results.Add("startup_splash", "product", widgets.pauseAt - t0);
    results.Add("startup_icon", "product", widgets.iconAt - widgets.pauseAt - kSplashPauseMs);
    results.Add("startup_after_icon", "product", end - widgets.iconAt);
  }
  program.Application.ProcessMessages();
  results.Add("startup_rebuild", "product", Time([&] { program.Form1->RisiMrezo(); }));
  results.Print();
  return 0;
}

// ------------------------------------------------------------------ show

int Show(int reps) {
  Results results;
  RealProgram<> real;
  tmy::Program& p = real.program;
  p.Start();
  p.Application.ProcessMessages();
  tmy::TForm1& overlay = *p.Form1;
  for (int rep = 0; rep <= reps; ++rep) {
    const std::string key = rep == 0 ? "show_inside_first" : "show_inside";
    // The steps of the toggle's show with re-placing, in its order.
    const tmy::Rect bounds = tmy::DesktopLayout::Read(p.wm).OverlayBounds();
    results.Add(key + "_height", "product", Time([&] { overlay.SetHeight(bounds.Height()); }));
    results.Add(key + "_show", "product", Time([&] { overlay.Show(); }));
    results.Add(key + "_place", "product", Time([&] {
                  overlay.SetTop(bounds.top);
                  overlay.SetLeft(bounds.left);
                }));
    results.Add(key + "_pump", "product", Time([&] { p.Application.ProcessMessages(); }));
    p.fStart->ToggleGrid(true);
    p.Application.ProcessMessages();
    Sleep(300);
  }
  results.Print();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const int reps = argc > 2 ? std::atoi(argv[2]) : 0;
  if (mode == "rebuild" && reps > 0) return Rebuild(reps);
  if (mode == "placement" && reps > 0) return Placement(reps);
  if (mode == "startup") return Startup();
  if (mode == "show" && reps > 0) return Show(reps);
  std::fprintf(stderr, "usage: bench_program rebuild|placement|show REPS | startup\n");
  return 2;
}
