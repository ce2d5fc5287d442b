// The tracking tick: which window becomes the target, the tray hint, the
// screen-saver close and the overlay's topmost placement.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

// Each window these tests add gets this same rectangle, so a case can differ from another by
// title, owning process and foreground state, not by position.
constexpr Rect kAnywhere{10, 10, 400, 300};

// Holds a reference to the SimProgram, so the program must be declared first and outlive it. Tick
// fires the tracking timer by hand, which keeps the cases free of real time.
struct World {
  SimProgram& sp;
  WindowHandle notepad = 0;
  WindowHandle other = 0;
  Program& p() { return sp.program; }
  void Tick() { p().Form1->Timer1.DoTick(); }
};

struct TrackCase {
  std::string name;
  std::function<void(World&)> act;  // runs after notepad has become the target
  std::string expectedTitle;        // of the target afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure;
// without it, it would dump the struct's raw bytes.
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class Tracker : public ::testing::TestWithParam<TrackCase> {};

// Each case starts with notepad as the target, changes the desktop through act, ticks once more
// and compares titles. Calculator exists from the start but stays behind until a case activates
// it.
TEST_P(Tracker, KeepsTheLastQualifyingForegroundWindow) {
  SimProgram sp;
  sp.Start();
  World w{sp};
  w.notepad = sp.desktop.AddWindow("Untitled - Notepad", kAnywhere);
  w.other = sp.desktop.AddWindow("Calculator", kAnywhere);
  sp.desktop.Activate(w.notepad);
  w.Tick();
  // An ASSERT, because the expected titles mean nothing unless notepad was taken first: "Untitled
  // - Notepad" stands for a target that was kept.
  ASSERT_EQ(sp.program.TargetWindow, w.notepad);

  GetParam().act(w);
  w.Tick();
  EXPECT_EQ(sp.program.Form1->GetTargetTitle(), GetParam().expectedTitle);
  // The hint must match the target's title after a tick that keeps the old target as well as after
  // one that takes a new one.
  EXPECT_EQ(sp.widgets.trayHint, GetParam().expectedTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tracker,
    ::testing::Values(
        TrackCase{"AnotherWindowInFront", [](World& w) { w.sp.desktop.Activate(w.other); },
                  "Calculator"},
        TrackCase{"OverlayInFront",
                  [](World& w) {
                    // With the tick here and the one in the test body, the target has to survive
                    // two ticks in a row behind the overlay.
                    w.p().Form1->Show();
                    w.Tick();
                  },
                  "Untitled - Notepad"},
        TrackCase{"TrayMenuWindowInFront",
                  [](World& w) {
                    // kOwnPid puts the window in the program's own process, unlike Calculator,
                    // which is taken when it comes to the front.
                    const auto tray = w.sp.desktop.AddWindow("apptitle", kAnywhere, sim::SimDesktop::kOwnPid);
                    w.sp.desktop.Activate(tray);
                  },
                  "Untitled - Notepad"},
        TrackCase{"ForegroundWithoutTitle",
                  [](World& w) { w.sp.desktop.Activate(w.sp.desktop.AddWindow("", kAnywhere)); },
                  "Untitled - Notepad"},
        TrackCase{"NoForegroundWindow", [](World& w) { w.sp.desktop.Activate(0); },
                  "Untitled - Notepad"},
        TrackCase{"ShellDesktopInFront",
                  [](World& w) { w.sp.desktop.Activate(w.sp.desktop.AddWindow("Program Manager", kAnywhere)); },
                  "Untitled - Notepad"},
        TrackCase{"ForeignStartMenuInFront",
                  [](World& w) { w.sp.desktop.Activate(w.sp.desktop.AddWindow("Start menu", kAnywhere)); },
                  "Untitled - Notepad"},
        TrackCase{"ForegroundTitledTilemoor",
                  [](World& w) { w.sp.desktop.Activate(w.sp.desktop.AddWindow("Tilemoor", kAnywhere)); },
                  "Untitled - Notepad"},
        TrackCase{"OwnDialogInFront",
                  [](World& w) {
                    w.sp.desktop.Activate(w.sp.desktop.AddWindow("Tilemoory", kAnywhere, sim::SimDesktop::kOwnPid));
                  },
                  "Untitled - Notepad"},
        TrackCase{"TrayFormInFront", [](World& w) { w.sp.desktop.Activate(w.p().fStart->Handle()); },
                  "Untitled - Notepad"},
        // Once the target itself is titled "Tilemoor", every tick is blocked
        // until that changes.
        TrackCase{"TargetRetitledTilemoor",
                  [](World& w) {
                    // The target's handle stays the same and its title is read afresh, hence the
                    // expected "Tilemoor". Calculator in front would qualify otherwise, as the
                    // first case shows.
                    w.sp.desktop.SetTitle(w.notepad, "Tilemoor");
                    w.sp.desktop.Activate(w.other);
                  },
                  "Tilemoor"},
        TrackCase{"TargetRetitledBack",
                  [](World& w) {
                    w.sp.desktop.SetTitle(w.notepad, "Tilemoor");
                    w.sp.desktop.Activate(w.other);
                    // This tick is still blocked by the title "Tilemoor". The rename after it
                    // lifts the block, so the tick in the test body takes Calculator.
                    w.Tick();
                    w.sp.desktop.SetTitle(w.notepad, "notes.txt - Notepad");
                  },
                  "Calculator"}),
    [](const auto& info) { return info.param.name; });

TEST(TrackerStart, NoTargetBeforeAnyWindowQualifies) {
  SimProgram sp;
  sp.Start();
  sp.program.Form1->Timer1.DoTick();
  EXPECT_EQ(sp.program.TargetWindow, 0u);
  EXPECT_EQ(sp.program.Form1->GetTargetTitle(), "");
  EXPECT_EQ(sp.widgets.trayHint, "");
}

TEST(TrackerScreenSaver, ClosesTheOverlayBeforeTakingTheNewTarget) {
  SimProgram sp;
  Program& p = sp.Start();
  const auto notepad = sp.desktop.AddWindow("Untitled - Notepad", kAnywhere);
  sp.desktop.Activate(notepad);
  p.Form1->Show();
  p.Form1->Placing().Begin(true, Placement::Driver::Pointer);
  // Show has brought the overlay to the front, so notepad is activated again; with the overlay in
  // front the tick would take no new target.
  sp.desktop.Activate(notepad);
  sp.desktop.SetScreenSaver(true);
  // Starts at 1, a value the check does not accept, so reading 0 later proves both that the close
  // handler ran and that no target was set yet.
  WindowHandle targetWhenClosed = 1;
  // Replaces the form's handler to note the target at the moment of closing, then calls FormClose
  // itself so that the form's own closing work still happens.
  p.Form1->OnClose = [&] {
    targetWhenClosed = p.TargetWindow;
    p.Form1->FormClose();
  };
  p.Form1->Timer1.DoTick();
  EXPECT_EQ(targetWhenClosed, 0u);
  EXPECT_EQ(p.TargetWindow, notepad);
  EXPECT_FALSE(p.Form1->Visible());
  // Begin started a live move above; closing through the tick has to end it too, not just hide the
  // form.
  EXPECT_FALSE(p.Form1->Placing().LiveMove());
}

// With no foreground window, the empty title finds none either, so the tick
// is blocked; a running screen saver closes nothing then.
TEST(TrackerScreenSaver, BlockedTickClosesNothing) {
  SimProgram sp;
  Program& p = sp.Start();
  p.Form1->Show();
  // Comes after Show, which would otherwise leave the overlay as the foreground window.
  sp.desktop.Activate(0);
  sp.desktop.SetScreenSaver(true);
  p.Form1->Timer1.DoTick();
  EXPECT_TRUE(p.Form1->Visible());
}

TEST(TrackerTopmost, ShownOverlayIsMadeTopmostAgainAndFocusesItsField) {
  SimProgram sp;
  Program& p = sp.Start();
  p.Form1->Show();
  // Clears the topmost bit directly in the simulated window, so the tick finds a shown overlay
  // that has lost its place.
  sp.desktop.Find(p.Form1->Handle())->exStyle &= ~kWsExTopmost;
  p.Form1->Timer1.DoTick();
  EXPECT_NE(sp.desktop.Find(p.Form1->Handle())->exStyle & kWsExTopmost, 0);
  EXPECT_EQ(p.Form1->ActiveControl(), &p.Form1->Edit1);

  // Forgets the calls made so far, so the count below covers the second tick alone. The handle in
  // the compared text leaves out calls for other windows.
  sp.desktop.calls.clear();
  p.Form1->Timer1.DoTick();  // already topmost: left alone
  EXPECT_EQ(std::count(sp.desktop.calls.begin(), sp.desktop.calls.end(),
                       "SetTopmost " + std::to_string(p.Form1->Handle())),
            0);
}

// The tick lets queued messages run twice; a handler running there sees the
// target the step has just chosen.
TEST(TrackerReentry, QueuedHandlersSeeTheNewTarget) {
  SimProgram sp;
  Program& p = sp.Start();
  const auto notepad = sp.desktop.AddWindow("Untitled - Notepad", kAnywhere);
  sp.desktop.Activate(notepad);
  WindowHandle seen = 0;
  // Queued before the tick and run by it. If the tick never let messages through, seen would stay
  // 0 and the check would fail.
  sp.widgets.Post([&] { seen = p.TargetWindow; });
  p.Form1->Timer1.DoTick();
  EXPECT_EQ(seen, notepad);
}

// The step alone, on a desktop with no program: the same rules from the
// window manager's state and the target so far.
struct StepCase {
  std::string name;
  std::string foreground;  // its title; "-" for no foreground window
  bool ownProcess, screenSaver;
  // takesIt means the foreground window becomes the target, otherwise the old one is kept; closes
  // is the expected request to close the overlay.
  bool takesIt, closes;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class TrackStepAlone : public ::testing::TestWithParam<StepCase> {};

TEST_P(TrackStepAlone, DecidesFromTheDesktopAlone) {
  const StepCase& c = GetParam();
  sim::SimDesktop desktop;
  const auto target = desktop.AddWindow("Untitled - Notepad", kAnywhere);
  const auto mainForm = desktop.AddWindow("main", kAnywhere, sim::SimDesktop::kOwnPid);
  const auto overlay = desktop.AddWindow("Tile Moor", kAnywhere, sim::SimDesktop::kOwnPid);
  // Stays 0 for "-", so Activate(0) leaves no foreground window, while the expected target is
  // still the old one.
  WindowHandle front = 0;
  if (c.foreground != "-")
    front = desktop.AddWindow(c.foreground, kAnywhere,
                              c.ownProcess ? sim::SimDesktop::kOwnPid : sim::SimDesktop::kOtherPid);
  desktop.Activate(front);
  desktop.SetScreenSaver(c.screenSaver);
  // The step gets the handles as arguments and returns its decision, so the test can check the
  // choice without a form, a timer or a tray icon.
  const TrackStep step = TrackTarget(desktop, target, mainForm, overlay);
  EXPECT_EQ(step.target, c.takesIt ? front : target);
  EXPECT_EQ(step.closeOverlay, c.closes);
}

// Closing needs both a running screen saver and a window that is taken: OwnWindow and NoForeground
// run under the screen saver too, yet keep the target and close nothing.
INSTANTIATE_TEST_SUITE_P(
    Steps, TrackStepAlone,
    ::testing::Values(StepCase{"OtherProgram", "Calculator", false, false, true, false},
                      StepCase{"OtherProgramUnderScreenSaver", "Calculator", false, true, true,
                               true},
                      StepCase{"OwnWindow", "Tilemoory", true, true, false, false},
                      StepCase{"BlockedTitle", "Start menu", false, false, false, false},
                      StepCase{"NoForeground", "-", false, true, false, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tmy::testing
