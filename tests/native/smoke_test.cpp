#include <gtest/gtest.h>

#include "app/program.h"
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
