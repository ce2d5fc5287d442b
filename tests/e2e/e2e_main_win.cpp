// The end-to-end run: checks that the desktop has what the tests need, and
// keeps a screenshot of the moment a test first fails.
#include <gtest/gtest.h>

#include <vector>

#include "e2e_fixture_win.h"

namespace {

class DesktopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    e2e::ClearScreens();
    // Asking for the desktop window makes Wine start the desktop and its
    // shell; a mere window search would not.
    GetDesktopWindow();
    ASSERT_TRUE(e2e::WaitUntil([] { return IsWindowVisible(e2e::Taskbar()) != 0; }))
        << "no taskbar: the tests need a Wine virtual desktop with a shell (run-e2e.sh)";
    e2e::ParkMouse();
    // The empty tray, taken before any program puts an icon there, once the
    // shell has finished drawing it.
    std::vector<unsigned> before = e2e::TrayIconPixels();
    ASSERT_TRUE(e2e::WaitUntil([&] {
      std::vector<unsigned> now = e2e::TrayIconPixels();
      const bool settled = !now.empty() && now == before;
      before = std::move(now);
      return settled;
    })) << "the taskbar keeps changing";
    ASSERT_TRUE(e2e::EmptyTrayPixels() == before);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);
  ::testing::UnitTest::GetInstance()->listeners().Append(new e2e::ScreenshotOnFailure);
  return RUN_ALL_TESTS();
}
