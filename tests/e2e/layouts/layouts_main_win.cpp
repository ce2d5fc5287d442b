// The monitor-layout run. With --layouts it lists the layouts for
// run-layout-e2e.sh and ends; otherwise it runs the tests in the layout
// TILEMOORY_LAYOUT names, once Wine shows exactly its monitors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "monitor_layout_win.h"
#include "tests/e2e/e2e_fixture_win.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }
bool Before(const RECT& a, const RECT& b) {
  return a.left != b.left ? a.left < b.left : a.top < b.top;
}

class LayoutEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const e2e::layouts::Layout* layout = e2e::layouts::CurrentLayout();
    ASSERT_NE(layout, nullptr) << "TILEMOORY_LAYOUT names no layout; run-layout-e2e.sh sets it";
    // The primary first, the others in any order.
    auto want = layout->monitors;
    auto seen = e2e::layouts::ReadGeometry().monitors;
    std::sort(want.begin() + 1, want.end(), Before);
    if (!seen.empty()) std::sort(seen.begin() + 1, seen.end(), Before);
    ASSERT_TRUE(std::equal(want.begin(), want.end(), seen.begin(), seen.end(), SameRect))
        << "Wine shows the monitors" << e2e::layouts::Describe(seen) << ", the layout \""
        << layout->name << "\" declares" << e2e::layouts::Describe(want);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--layouts") == 0) {
    for (const auto& layout : e2e::layouts::AllLayouts())
      std::cout << e2e::layouts::RunnerLine(layout) << "\n";
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new LayoutEnvironment);
  const e2e::layouts::Layout* layout = e2e::layouts::CurrentLayout();
  ::testing::UnitTest::GetInstance()->listeners().Append(
      new e2e::ScreenshotOnFailure(std::string(layout ? layout->name : "no-layout") + "-"));
  return RUN_ALL_TESTS();
}
