#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "fixture.h"
#include "overlay/mainunit.h"
#include "sim/headless_widgets.h"
#include "sim/sim_registry.h"

TEST(Smoke, StartsOnTheSimulatedDesktop) {
  tmy::sim::SimDesktop desktop;
  tmy::sim::SimRegistry registry;
  tmy::sim::HeadlessWidgetSet widgets(desktop);
  tmy::Program program(widgets, desktop, registry);
  program.Start();
  EXPECT_EQ(program.GridColumns, 12);
}

// The splash stands whole on screen through the pause: shown and painted
// (the pending messages handled) before it, one pause of 750 ms, and only
// then the forms, the tray form first with its icon.
TEST(Smoke, TheSplashIsShownAndPaintedBeforeTheOnePause) {
  tmy::testing::SimProgram sim;
  sim.program.Start();
  const auto& widgets = sim.widgets;
  const std::vector<std::string> start(widgets.timeline.begin(),
                                       widgets.timeline.begin() + std::min<std::size_t>(4, widgets.timeline.size()));
  EXPECT_EQ(start, (std::vector<std::string>{"show Splash", "process messages", "sleep 750", "tray icon shown"}));
  EXPECT_EQ(widgets.sleeps, std::vector<unsigned>{750});
}
