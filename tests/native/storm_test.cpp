// Random event storms on the simulated desktop: every user action (the grid
// keys too), tracking and placement ticks, other programs' windows coming,
// going and changing, the screen saver, and the desktop changing (monitors
// added and removed, new resolutions, the taskbar moving), each with the
// change the system tells every window of, in seeded random order. After
// every step the invariants below must hold.
//
// TILEMOORY_SEED picks the first seed, TILEMOORY_SEEDS how many, and
// TILEMOORY_STEPS the steps of each (the stress script runs 100000).
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dialogs/uabout.h"
#include "fixture.h"
#include "overlay/mainunit.h"
#include "settings/uoptions.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

unsigned long EnvOr(const char* name, unsigned long fallback) {
  const char* v = std::getenv(name);
  return v ? std::strtoul(v, nullptr, 10) : fallback;
}

class Storm {
 public:
  // With `gridEach`, a grid on each monitor from the start.
  explicit Storm(unsigned long seed, bool gridEach = false)
      : rng_(static_cast<std::mt19937::result_type>(seed)) {
    if (gridEach) sp_.registry.PutDword("Software\\Tilemoor", "GridEach", 1);
    sp_.Start();
    for (int i = 0; i < 3; ++i) OpenWindow();
    // A MoveWindow outside a live drag is only allowed for an undo step.
    sp_.desktop.onMoveWindow = [this](WindowHandle) {
      ++moves_;
      if (inUndo_) return;
      if (!p().Form1->Placing().LiveMove()) Fail("a window moved with no live drag");
      // Once the program has been told of a new desktop, the cells on the
      // overlay were drawn for another one.
      if (p().DesktopChanged) Fail("a placement on cells drawn for another desktop");
    };
    // A modal box waits for its user: act inside it a little, then close it.
    sp_.widgets.onIdle = [this] {
      tk::Form* modal = p().Application.ModalForm();
      if (modal == nullptr) Fail("a loop waited with no modal form");
      if (Pick(4) == 0) {
        Record("close " + modal->Caption());
        if (modal == p().foptions && Pick(2) == 0)
          p().foptions->BitBtn1.DoClick();
        else
          modal->Close();
      } else {
        Step(/*nested=*/true);
      }
    };
  }

  Program& p() { return sp_.program; }

  void Run(unsigned long steps) {
    for (unsigned long i = 0; i < steps && !failed_; ++i) {
      const int undo = p().UndoIndex;
      starts_ = 0;
      cancelledTo_ = 0;
      Step(false);
      // A press or Enter records one entry for its placement; nothing else
      // adds one (the release, the steps, a nested step all add none), but
      // a cancel, which gives back the history the held press found.
      if (p().UndoIndex > std::max(undo + starts_, cancelledTo_))
        Fail("more undo entries than placements begun");
      Check();
    }
  }

  bool failed() const { return failed_; }
  int moves() const { return moves_; }
  const std::string& failure() const { return failure_; }

 private:
  unsigned Pick(unsigned n) { return static_cast<unsigned>(rng_() % n); }
  int Coord(int range) { return static_cast<int>(Pick(static_cast<unsigned>(range + 400))) - 200; }

  void Record(const std::string& what) {
    recent_.push_back(what);
    if (recent_.size() > 12) recent_.pop_front();
  }

  void Fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    failure_ = why + "; last events:";
    for (const auto& e : recent_) failure_ += " | " + e;
  }

  void OpenWindow() {
    static const char* kTitles[] = {"Untitled - Notepad", "Calculator", "Terminal", "", "Tilemoor"};
    const int x = Coord(1500), y = Coord(800);
    others_.push_back(sp_.desktop.AddWindow(kTitles[Pick(3)], {x, y, x + 300, y + 200}));
  }

  WindowHandle AnyOther() { return others_.empty() ? 0 : others_[Pick(static_cast<unsigned>(others_.size()))]; }

  tk::MouseButton Button() {
    static constexpr tk::MouseButton kButtons[] = {tk::MouseButton::Left, tk::MouseButton::Left,
                                                   tk::MouseButton::Right, tk::MouseButton::Middle,
                                                   tk::MouseButton::Extra1};
    return kButtons[Pick(5)];
  }

  void Toggle(const std::string& name, const std::function<void()>& action) {
    const bool before = p().Form1->Visible();
    Record(name);
    action();
    // A modal box opened inside may have hidden or shown it again; only a
    // plain toggle must flip it.
    if (!nestedModal_ && p().Form1->Visible() == before) Fail(name + " did not flip the overlay");
  }

  void Step(bool nested) {
    TForm1& f = *p().Form1;
    TfStart& tray = *p().fStart;
    const unsigned kind = Pick(nested ? 30 : 34);
    switch (kind) {
      case 0: case 1: case 2: {
        const auto b = Button();
        const int x = Coord(f.Width()), y = Coord(f.Height());
        Record("press " + std::to_string(static_cast<int>(b)) + " " + std::to_string(x) + "," + std::to_string(y));
        starts_ += b == tk::MouseButton::Left;
        if (b == tk::MouseButton::Left) pressHistory_ = p().UndoIndex;
        f.Tabla.DoMouseDown(b, x, y);
        if (b == tk::MouseButton::Right && f.Visible()) Fail("a right press left the overlay showing");
        break;
      }
      case 3: case 4: case 5: case 6: {
        const int x = Coord(f.Width()), y = Coord(f.Height());
        Record("move " + std::to_string(x) + "," + std::to_string(y));
        f.Tabla.DoMouseMove(x, y);
        break;
      }
      case 7: case 8: {
        const auto b = Button();
        Record("release " + std::to_string(static_cast<int>(b)));
        f.Tabla.DoMouseUp(b, Coord(f.Width()), Coord(f.Height()));
        if (b == tk::MouseButton::Left && f.Visible()) Fail("a left release left the overlay showing");
        break;
      }
      case 9:
        Toggle("Alt+W", [&] { tray.DoMessage(kWmHotkey, kGridHotkeyId, 0); });
        break;
      case 10:
        Record("Ctrl+U");
        inUndo_ = true;
        tray.DoMessage(kWmHotkey, kUndoHotkeyId, 0);
        inUndo_ = false;
        break;
      case 11:
        Toggle("tray click", [&] { tray.tic.DoMouseUp(tk::MouseButton::Left); });
        break;
      case 12: {
        const std::size_t item = Pick(static_cast<unsigned>(tray.PopUp1.items.size()));
        if (item == kMenuExit) break;  // checked on its own below
        Record("menu " + tray.PopUp1.items[item].caption);
        inUndo_ = item == kMenuUndo;
        const bool modal = item == kMenuSettings || item == kMenuAbout;
        nestedModal_ += modal;
        if (item == kMenuShowGrid)
          Toggle("Show Grid", [&] { tray.PopUp1.DoClick(item); });
        else
          tray.PopUp1.DoClick(item);
        nestedModal_ -= modal;
        inUndo_ = false;
        break;
      }
      case 13: case 14: case 15:
        Record("tick");
        f.Timer1.DoTick();
        break;
      case 16: {
        // The program's own windows come to the front too.
        const WindowHandle w = Pick(3) == 0 ? f.Handle() : Pick(4) == 0 ? 0 : AnyOther();
        Record("activate " + std::to_string(w));
        sp_.desktop.Activate(w);
        break;
      }
      case 17:
        Record("retitle");
        if (WindowHandle w = AnyOther()) {
          static const char* kTitles[] = {"", "Tilemoor", "Program Manager", "apptitle", "Editor"};
          sp_.desktop.SetTitle(w, kTitles[Pick(5)]);
        }
        break;
      case 18:
        Record("minimise or maximise");
        if (WindowHandle w = AnyOther()) Pick(2) ? sp_.desktop.Minimize(w) : sp_.desktop.Maximize(w);
        break;
      case 19:
        Record("screen saver");
        sp_.desktop.SetScreenSaver(Pick(3) == 0);
        break;
      case 20:
        if (p().foptions->Showing()) {
          Record("dialog control");
          Tfoptions& d = *p().foptions;
          switch (Pick(5)) {
            case 4: d.cbEach.DoClick(); break;
            case 0: d.nbc.DoUserPosition(static_cast<int>(Pick(45))); break;
            case 1: d.xtr.DoUserPosition(static_cast<int>(Pick(260))); break;
            case 2: d.cbStart.DoClick(); break;
            default: d.ColorButton1.SetButtonColor(static_cast<Colour>(rng_() & 0xFFFFFF)); break;
          }
        }
        break;
      case 21:
        Record("restore");
        if (WindowHandle w = AnyOther()) sp_.desktop.ShowWindow(w, kSwRestore);
        break;
      case 22: case 23: case 24: {
        static constexpr unsigned kArrows[] = {tk::kVkLeft, tk::kVkRight, tk::kVkUp, tk::kVkDown};
        const unsigned key = kArrows[Pick(4)];
        const unsigned shift = Pick(3) == 0 ? tk::kShiftKey : 0;
        Record("arrow " + std::to_string(key) + (shift ? " with Shift" : ""));
        f.DoKeyDown(key, shift);
        break;
      }
      case 25:
        Record("Enter");
        ++starts_;
        f.DoKeyDown(tk::kVkReturn, 0);
        break;
      case 26:
        // Cancelling a held drag puts the target back as an undo step does.
        Record("Esc");
        cancelledTo_ = std::max(cancelledTo_, pressHistory_);
        inUndo_ = true;
        f.DoKeyDown(tk::kVkEscape, 0);
        inUndo_ = false;
        break;
      case 27:
        Record("placement tick");
        f.Timer10.DoTick();
        break;
      case 28:
        Record("display change");
        sp_.desktop.ChangeDisplay(RandomMonitors());
        break;
      case 29: {
        const Rect screen = sp_.desktop.Monitors().front().bounds;
        Record("work area change");
        sp_.desktop.ChangeWorkArea(
            {screen.left, screen.top, screen.right, screen.bottom - 40 * static_cast<int>(Pick(3))});
        break;
      }
      // Changes to the set of windows, outside any modal box.
      case 30: case 31:
        Record("open window");
        OpenWindow();
        break;
      case 32:
        if (!others_.empty()) {
          const std::size_t i = Pick(static_cast<unsigned>(others_.size()));
          Record("close window " + std::to_string(others_[i]));
          sp_.desktop.DestroyWindow(others_[i]);
          others_.erase(others_.begin() + static_cast<long>(i));
        }
        break;
      default:
        Record("monitors");
        sp_.desktop.ChangeDisplay(RandomMonitors());
        break;
    }
  }

  // The primary at the origin with a taskbar, and up to two more monitors,
  // as high or lower, right or left of it.
  std::vector<Monitor> RandomMonitors() {
    std::vector<Monitor> monitors{sim::MonitorAt(0, 0, 1920, 1080, 40)};
    int left = 0, right = 1920;
    for (unsigned n = Pick(3); n > 0; --n) {
      const bool high = Pick(2) == 0;
      const int width = high ? 1920 : 1280, height = high ? 1080 : 1024;
      if (Pick(2) == 0) {
        monitors.push_back(sim::MonitorAt(right, 0, width, height));
        right += width;
      } else {
        left -= width;
        monitors.push_back(sim::MonitorAt(left, 0, width, height));
      }
    }
    return monitors;
  }

  void Check() {
    Program& pr = p();
    if (pr.UndoIndex < 0 || pr.UndoIndex > kUndoCapacity) Fail("undo index out of range");
    if (pr.TargetWindow != 0 && sp_.desktop.IsWindow(pr.TargetWindow) &&
        sp_.desktop.WindowProcessId(pr.TargetWindow) == sim::SimDesktop::kOwnPid)
      Fail("one of the program's own windows became the target");
    const sim::SimWindow* overlay = sp_.desktop.Find(pr.Form1->Handle());
    if (overlay == nullptr || overlay->visible != pr.Form1->Visible())
      Fail("the overlay's window and its form disagree");
    if (!pr.GridEach &&
        (pr.CellCount != pr.GridColumns * pr.GridRows || pr.CellCount > static_cast<int>(pr.CellTable.size())))
      Fail("the cell table does not hold the grid");
    if (pr.Application.ModalForm() != nullptr) Fail("a modal box was left open");
    // Every change told has been taken or waits for the next showing: a grid
    // on screen covers the desktop as it is, in a picture of its size.
    TForm1& f = *pr.Form1;
    if (f.Showing() && sp_.widgets.Pending() == 0 && !pr.DesktopChanged) {
      const Rect shown{f.Left(), f.Top(), f.Left() + f.Width(), f.Top() + f.Height()};
      const DesktopLayout now = DesktopLayout::Read(sp_.desktop);
      if (shown != now.CoverBounds(pr.GridEach)) Fail("the grid on screen covers another desktop");
      if (pr.GridEach && pr.Grids.Count() != now.MonitorCount())
        Fail("not every monitor has its grid");
      const std::size_t shapes = sp_.desktop.Find(f.Handle())->regionRects.size();
      if (shapes != (pr.GridEach ? static_cast<std::size_t>(now.MonitorCount()) : 0u))
        Fail("the overlay's window covers more or less than its grids");
      // On the band one picture of the window's size; with a grid on each
      // monitor one of each work area's.
      bool fits = pr.GridEach ? pr.MonitorBitmaps.size() == now.Monitors().size()
                              : pr.GridBitmap->Width() == f.Width() &&
                                    pr.GridBitmap->Height() == f.Height();
      for (std::size_t i = 0; fits && pr.GridEach && i < now.Monitors().size(); ++i) {
        const Rect area = DesktopLayout::GridArea(now.Monitors()[i]);
        fits = pr.MonitorBitmaps[i].Width() == area.Width() &&
               pr.MonitorBitmaps[i].Height() == area.Height();
      }
      if (!fits) Fail("a grid of a stale size on screen");
    }
  }

  SimProgram sp_;
  std::mt19937 rng_;
  std::vector<WindowHandle> others_;
  std::deque<std::string> recent_;
  bool inUndo_ = false;
  // Placements begun (left presses, Enter) in the current top-level step.
  int starts_ = 0;
  // The history's length before the last left press, and the most a cancel
  // in the current top-level step may give back.
  int pressHistory_ = 0;
  int cancelledTo_ = 0;
  int nestedModal_ = 0;
  int moves_ = 0;
  bool failed_ = false;
  std::string failure_;
};

TEST(EventStorm, InvariantsHoldAfterEveryStep) {
  const unsigned long first = EnvOr("TILEMOORY_SEED", 1);
  const unsigned long seeds = EnvOr("TILEMOORY_SEEDS", 4);
  const unsigned long steps = EnvOr("TILEMOORY_STEPS", 3000);
  for (const bool gridEach : {false, true}) {
    for (unsigned long seed = first; seed < first + seeds; ++seed) {
      Storm storm(seed, gridEach);
      storm.Run(steps);
      const std::string run = "seed " + std::to_string(seed) + (gridEach ? ", a grid on each monitor" : "");
      EXPECT_FALSE(storm.failed()) << run << ": " << storm.failure();
      EXPECT_GT(storm.moves(), 0) << run << " never placed a window";
    }
  }
}

// Exit ends the main loop at once, whatever is showing.
TEST(EventStorm, ExitFromTheMenuEndsTheLoopWhileTheOverlayShows) {
  SimProgram sp;
  Program& p = sp.Start();
  p.fStart->ToggleGrid(true);
  ASSERT_TRUE(p.Form1->Visible());
  p.fStart->PopUp1.DoClick(kMenuExit);
  EXPECT_TRUE(p.Application.Terminated());
  EXPECT_NO_THROW(p.Run());
}

}  // namespace
}  // namespace tmy::testing
