// One Tilemoory per session: a second start ends at once with its own exit
// code and touches nothing, so the running one keeps its windows, its tray
// icon and its hotkeys.
#include <gtest/gtest.h>

#include "install_harness_win.h"

#include <functional>
#include <string>
#include <vector>

namespace inst {
namespace {

// The exit code of a start that finds Tilemoory running (ERROR_ALREADY_EXISTS).
constexpr DWORD kAlreadyRunning = 183;

const std::string kCommand = Quoted(WindowsPath(TILEMOORY_EXE));

// A start watched from its first instruction on.
struct WatchedStart {
  Process process = Process::Start(kCommand, {.suspended = true});
  WindowsCreated windows{process.Id()};

  WatchedStart() { process.Resume(); }
};

std::vector<HWND> Visible(const std::vector<HWND>& windows) {
  std::vector<HWND> out;
  for (HWND h : windows)
    if (IsWindowVisible(h)) out.push_back(h);
  return out;
}

// Start-up is over once the splash is gone and the program shows nothing;
// then it holds its hotkeys.
::testing::AssertionResult Running(WatchedStart& start) {
  if (!start.process.Started()) return ::testing::AssertionFailure() << "did not start";
  if (!start.windows.Watching())
    return ::testing::AssertionFailure() << "cannot watch its windows: error " << GetLastError();
  const DWORD pid = start.process.Id();
  const bool over = WaitUntil([&] {
    return !start.process.Running() ||
           (StartUpOver(pid) && Visible(TopLevelWindows(pid)).empty());
  });
  const auto exitCode = [&] {
    return start.process.ExitCode() ? std::to_string(*start.process.ExitCode()) : "none";
  };
  if (!over || !start.process.Running())
    return ::testing::AssertionFailure()
           << "start-up did not finish with nothing shown; exit code " << exitCode();
  if (!WaitUntil([&] { return !start.process.Running() || HotKeysTaken(); }) ||
      !start.process.Running())
    return ::testing::AssertionFailure()
           << "start-up finished without the hotkeys held; exit code " << exitCode();
  return ::testing::AssertionSuccess();
}

// Each test starts in a session where nobody holds Alt+W or Ctrl+U. A killed
// copy's hotkeys are freed a little after its process has ended, and a start
// in between would run without them.
class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WaitUntil([] { return !HotKeysTaken(); }))
        << "Alt+W or Ctrl+U is held before the test starts";
  }
};

TEST_F(SingleInstance, SecondStartExitsAtOnceAndLeavesTheFirstAlone) {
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

TEST_F(SingleInstance, StartsAgainAfterTheRunningOneWasKilled) {
  {
    WatchedStart first;
    ASSERT_TRUE(Running(first));
    first.process.Terminate();
  }
  ASSERT_TRUE(WaitUntil([] { return !HotKeysTaken(); })) << "hotkeys still held after the kill";

  WatchedStart next;
  EXPECT_TRUE(Running(next)) << "a start after a killed one";
}

// The polite ways Windows ends a program: taskkill without /F (a close to
// each of its windows), and the end of the session (log off, shut down). The
// program ends by itself, frees its hotkeys and lets go of its single-instance
// lock, so the next start works.
TEST_F(SingleInstance, StartsAgainAfterThePoliteEnds) {
  struct Case {
    const char* name;
    std::function<void(DWORD pid)> end;
  };
  const Case cases[] = {
      {"taskkill",
       [](DWORD pid) {
         Process taskkill = Process::Start("taskkill /PID " + std::to_string(pid));
         EXPECT_TRUE(taskkill.WaitExit()) << "taskkill did not finish";
         EXPECT_EQ(taskkill.ExitCode(), 0u) << "taskkill found nothing to close";
       }},
      {"session end",
       [](DWORD pid) {
         const HWND form = MainForm(pid);
         ASSERT_NE(form, nullptr) << "no main form";
         DWORD_PTR mayEnd = 0;
         ASSERT_TRUE(SendMessageTimeoutA(form, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &mayEnd));
         EXPECT_EQ(mayEnd, TRUE) << "the program refused the end of the session";
         // As the system does: to every top-level window. The process may go
         // while being told, so no answer is awaited.
         for (HWND h : TopLevelWindows(pid))
           SendMessageTimeoutA(h, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedStart first;
    ASSERT_TRUE(Running(first));
    c.end(first.process.Id());
    EXPECT_TRUE(first.process.WaitExit()) << "the program is still running";
    EXPECT_EQ(first.process.ExitCode(), 0u);
    EXPECT_TRUE(WaitUntil([] { return !HotKeysTaken(); })) << "the hotkeys are still held";
    first.process.Terminate();

    WatchedStart next;
    EXPECT_TRUE(Running(next)) << "a start after it";
    next.process.Terminate();
    ASSERT_TRUE(WaitUntil([] { return !HotKeysTaken(); }));
  }
}

}  // namespace
}  // namespace inst
