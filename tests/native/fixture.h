// A whole program over the simulated desktop, registry and headless forms.
// Set the monitors (and anything else the start-up reads) first, then Start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "overlay/mainunit.h"
#include "sim/headless_widgets.h"
#include "sim/sim_desktop.h"
#include "sim/sim_registry.h"

namespace tmy {

// Failures print a rectangle as its edges, not as bytes.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace tmy

namespace tmy::testing {

// The tray menu's items by their place in PopUp1, separators counted.
inline constexpr std::size_t kMenuShowGrid = 0;
inline constexpr std::size_t kMenuUndo = 2;
inline constexpr std::size_t kMenuSettings = 4;
inline constexpr std::size_t kMenuHelp = 5;
inline constexpr std::size_t kMenuAbout = 6;
inline constexpr std::size_t kMenuExit = 7;

class SimProgram {
 public:
  // Destroyed in reverse: the program goes first, while the desktop its
  // forms are windows of still exists.
  sim::SimDesktop desktop;
  sim::SimRegistry registry;
  sim::HeadlessWidgetSet widgets{desktop};
  Program program{widgets, desktop, registry};

  // `count` monitors of 1920 x 1080 side by side, monitor 0 at the left.
  void SetMonitorCount(int count) {
    std::vector<Monitor> monitors;
    for (int i = 0; i < count; ++i) monitors.push_back(sim::MakeMonitor(1920 * i, 1920, 1080));
    desktop.SetMonitors(std::move(monitors));
  }

  // Start-up, then one pass of the main loop, which destroys the splash.
  Program& Start() {
    program.Start();
    program.Application.ProcessMessages();
    return program;
  }

  // Where StartWithNotepad opens notepad.
  static constexpr Rect kNotepadStart{100, 100, 700, 500};

  // Start-up, then a notepad window in front, which the first tracking tick
  // takes as the target.
  WindowHandle StartWithNotepad() {
    Start();
    const WindowHandle notepad = desktop.AddWindow("Untitled - Notepad", kNotepadStart);
    desktop.Activate(notepad);
    program.Form1->Timer1.DoTick();
    return notepad;
  }

  // Runs `action` the first time a loop would wait for input (a modal form
  // waiting for its user, say); should the loop wait again, the test fails
  // instead of hanging.
  void OnIdleOnce(std::function<void()> action) {
    widgets.onIdle = [action = std::move(action), done = false]() mutable {
      if (done) throw std::logic_error("the message loop waited again");
      done = true;
      action();
    };
  }

  // Runs the steps in turn, one each time a loop waits for input (a modal
  // box waiting for its user); a further wait fails the test.
  void Script(std::vector<std::function<void()>> steps) {
    widgets.onIdle = [steps = std::move(steps), next = std::size_t{0}]() mutable {
      if (next == steps.size()) throw std::logic_error("the message loop waited again");
      steps[next++]();
    };
  }
};

// The fixture most tests use: a program not yet started.
class ProgramTest : public ::testing::Test, public SimProgram {};

// The grid shown over notepad, the target, with the desktop's record of
// calls cleared: the start of every drag and of every keyboard selection.
class GridOverNotepadTest : public ProgramTest {
 protected:
  void SetUp() override {
    notepad = StartWithNotepad();
    ASSERT_EQ(program.TargetWindow, notepad);
    program.Form1->Show();
    calls().clear();
  }

  std::vector<std::string>& calls() { return desktop.calls; }
  Rect NotepadRect() { return desktop.Find(notepad)->rect; }
  tk::Image& Tabla() { return program.Form1->Tabla; }
  // The calls recorded since SetUp that start with `prefix`.
  int Count(const std::string& prefix) {
    return static_cast<int>(std::count_if(calls().begin(), calls().end(), [&](const std::string& c) {
      return c.rfind(prefix, 0) == 0;
    }));
  }

  WindowHandle notepad = 0;
};

}  // namespace tmy::testing
