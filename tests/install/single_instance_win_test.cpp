// One Tilemoory per session: a second start ends at once with its own exit
// code and touches nothing, so the running one keeps its windows, its tray
// icon and its hotkeys.
#include <gtest/gtest.h>

#include "install_harness_win.h"

#include <string>
#include <vector>

namespace inst {
namespace {

// The exit code of a start that finds Tilemoory running (ERROR_ALREADY_EXISTS).
constexpr DWORD kAlreadyRunning = 183;

const std::string kCommand = Quoted(WindowsPath(TILEMOORY_EXE));

// Alt+W and Ctrl+U belong to the running Tilemoory.
bool HotKeysTaken() { return HotKeyTaken(MOD_ALT, 'W') && HotKeyTaken(MOD_CONTROL, 'U'); }

// A start watched from its first instruction on.
struct WatchedStart {
  Process process = Process::Start(kCommand, /*suspended=*/true);
  WindowsCreated windows{process.Id()};

  WatchedStart() { process.Resume(); }
};

std::vector<HWND> Visible(const std::vector<HWND>& windows) {
  std::vector<HWND> out;
  for (HWND h : windows)
    if (IsWindowVisible(h)) out.push_back(h);
  return out;
}

bool HasWindowTitled(DWORD pid, const char* title) {
  for (HWND h : TopLevelWindows(pid)) {
    char text[64] = {};
    GetWindowTextA(h, text, sizeof text);
    if (std::string(text) == title) return true;
  }
  return false;
}

// Start-up is over once the program holds its hotkeys, shows nothing, and
// its splash is gone.
::testing::AssertionResult Running(WatchedStart& start) {
  if (!start.process.Started()) return ::testing::AssertionFailure() << "did not start";
  if (!start.windows.Watching())
    return ::testing::AssertionFailure() << "cannot watch its windows: error " << GetLastError();
  const DWORD pid = start.process.Id();
  const bool up = WaitUntil([&] {
    return !start.process.Running() || (HotKeysTaken() && Visible(TopLevelWindows(pid)).empty() &&
                                        !HasWindowTitled(pid, "Splash"));
  });
  if (!up || !start.process.Running())
    return ::testing::AssertionFailure()
           << "start-up did not finish with the hotkeys held; exit code "
           << (start.process.ExitCode() ? std::to_string(*start.process.ExitCode()) : "none");
  return ::testing::AssertionSuccess();
}

TEST(SingleInstance, SecondStartExitsAtOnceAndLeavesTheFirstAlone) {
  ASSERT_FALSE(HotKeysTaken()) << "Alt+W or Ctrl+U is held before the test starts";

  WatchedStart first;
  ASSERT_TRUE(Running(first));
  // The same watch must see windows being made, or seeing none proves nothing.
  ASSERT_GT(first.windows.Count(), 0) << "the first start was seen to make no window";
  const std::vector<HWND> forms = TopLevelWindows(first.process.Id());

  WatchedStart second;
  ASSERT_TRUE(second.process.Started());
  ASSERT_TRUE(second.process.WaitExit()) << "the second start is still running";
  EXPECT_EQ(second.process.ExitCode(), kAlreadyRunning);
  EXPECT_EQ(second.windows.Count(), 0) << "the second start made windows";

  EXPECT_TRUE(first.process.Running()) << "the first one ended";
  EXPECT_TRUE(HotKeysTaken()) << "the first one lost its hotkeys";
  // Its forms and the tray icon's window, still there and still hidden.
  for (HWND h : forms) EXPECT_TRUE(IsWindow(h)) << "window " << h << " of the first one is gone";
  EXPECT_EQ(Visible(TopLevelWindows(first.process.Id())), std::vector<HWND>{})
      << "the first one shows a window";
}

TEST(SingleInstance, StartsAgainAfterTheRunningOneWasKilled) {
  {
    WatchedStart first;
    ASSERT_TRUE(Running(first));
    first.process.Terminate();
  }
  ASSERT_TRUE(WaitUntil([] { return !HotKeysTaken(); })) << "hotkeys still held after the kill";

  WatchedStart next;
  EXPECT_TRUE(Running(next)) << "a start after a killed one";
}

}  // namespace
}  // namespace inst
