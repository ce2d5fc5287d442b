// The end-to-end run: checks that the desktop has what the tests need, and
// keeps a screenshot of the moment a test first fails.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "e2e_harness_win.h"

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

class ScreenshotOnFailure : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { saved_ = false; }
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed() || saved_) return;
    saved_ = true;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test ? std::string(test->test_suite_name()) + "-" + test->name() : "environment";
    const std::string path = e2e::SaveScreen(name);
    std::cout << "screenshot: " << (path.empty() ? "(could not be written)" : path) << "\n";
  }

 private:
  bool saved_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenshotOnFailure);
  return RUN_ALL_TESTS();
}
