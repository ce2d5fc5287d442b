// What other programs do to the program while it works: a target that goes
// away or stops answering in the middle of a drag, and a shell that loses
// the tray icon. The program must neither crash nor hang, and must answer
// the next Alt+W.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "e2e_fixture_win.h"

#include <shellapi.h>

namespace e2e {
namespace {

constexpr UINT WMAPP_STALL = WM_APP + 1;
constexpr const char* kStallClass = "TilemooryE2EStall";

// A window on a thread of its own that the test can stall: while stalled the
// thread answers no message at all, as a hung program does. Its title is
// never asked of it here, since that would wait on the stalled thread.
class StallableWindow {
 public:
  explicit StallableWindow(std::string title) : title_(std::move(title)) {
    resume_.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle created(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    thread_ = std::thread([this, ready = created.Get()] { Run(ready); });
    WaitForSingleObject(created.Get(), static_cast<DWORD>(kPatience.count()));
  }
  ~StallableWindow() {
    Resume();
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  StallableWindow(const StallableWindow&) = delete;
  StallableWindow& operator=(const StallableWindow&) = delete;

  HWND Window() const { return window_; }
  const std::string& WindowTitle() const { return title_; }
  // The thread blocks as soon as it takes this message from its queue.
  void Stall() {
    ResetEvent(resume_.Get());
    PostMessageA(window_, WMAPP_STALL, 0, 0);
  }
  void Resume() { SetEvent(resume_.Get()); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WMAPP_STALL) {
      auto* self = reinterpret_cast<StallableWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
      // Bounded, so that a failing test cannot leave the run hanging.
      WaitForSingleObject(self->resume_.Get(), 60000);
      return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }

  void Run(HANDLE ready) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kStallClass;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);  // fails harmlessly when an earlier test registered it
    const HWND hwnd = CreateWindowExA(0, kStallClass, title_.c_str(), WS_OVERLAPPEDWINDOW, 210,
                                      170, 430, 290, nullptr, nullptr, wc.hInstance, nullptr);
    if (hwnd != nullptr) {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      ShowWindow(hwnd, SW_SHOWNORMAL);
    }
    window_ = hwnd;
    SetEvent(ready);
    if (hwnd == nullptr) return;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  std::string title_;
  UniqueHandle resume_;
  std::thread thread_;
  HWND window_ = nullptr;
};

class Faults : public SharedProgramTest {
 protected:
  void TearDown() override {
    ReleaseAll();
    SharedProgramTest::TearDown();
  }

  // Brings `window` to the front and waits until the program tracks it.
  ::testing::AssertionResult MakeTarget(HWND window, const std::string& title) {
    SetForegroundWindow(window);
    if (!WaitUntil([&] { return GetForegroundWindow() == window; }))
      return ::testing::AssertionFailure() << "the window did not come to the front";
    if (WaitUntil([&] { return TrayHint() == title; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the tray hint is \""
                                         << TrayHint().value_or("(no tooltip)")
                                         << "\", not the target's title \"" << title << "\"";
  }

  // Shows the grid, presses on one cell and moves over another; the target
  // follows the selection.
  void StartDrag(HWND target) {
    ASSERT_TRUE(ShowGridWithHotkey(App(), grid_.CellPoint(1, 1)));
    MoveMouse(grid_.CellPoint(1, 1));
    Press(Button::Left);
    // Two moves inside the cell: a late echo of the warp to the first cell
    // then lands in this one, instead of taking the selection back.
    MoveMouse(grid_.CellPoint(3, 2));
    MoveMouse(grid_.CellPoint(3, 2, 3, 2));
    const Rect want = grid_.Selection(1, 1, 3, 2);
    ASSERT_TRUE(WaitUntil([&] { return WindowRect(target) == want; }))
        << "the target is at " << WindowRect(target) << ", the selection is " << want;
  }

  // The release hides the grid, and Alt+W shows and hides it again.
  void ExpectStillAnswering() {
    Release(Button::Left);
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
        << "the grid stayed after the release";
    ASSERT_TRUE(App().Proc().Running()) << "the program has ended";
    EXPECT_TRUE(ShowGridWithHotkey(App(), grid_.CellPoint(2, 2)));
    Tilemoory::PressShowGrid();
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
        << "the second Alt+W did not hide the grid";
  }

  const Desktop desktop_ = ReadDesktop();
  const Grid grid_{12 * desktop_.monitors, desktop_};
};

TEST_F(Faults, TargetClosedInTheMiddleOfADrag) {
  Notepad notepad(TestName());
  ASSERT_TRUE(notepad.Ready()) << "notepad did not open";
  ASSERT_TRUE(MakeTarget(notepad.Window(), notepad.WindowTitle()));
  const HWND target = notepad.Window();
  StartDrag(target);
  if (HasFatalFailure()) return;

  notepad.Close();
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(target); })) << "notepad did not go away";
  // Moves over the grid with the target gone.
  MoveMouse(grid_.CellPoint(5, 4));
  MoveMouse(grid_.CellPoint(2, 3));
  ExpectStillAnswering();
}

TEST_F(Faults, TargetStopsAnsweringInTheMiddleOfADrag) {
  StallableWindow window(TestName());
  ASSERT_NE(window.Window(), nullptr) << "the test window was not made";
  ASSERT_TRUE(MakeTarget(window.Window(), window.WindowTitle()));
  StartDrag(window.Window());
  if (HasFatalFailure()) return;

  window.Stall();
  MoveMouse(grid_.CellPoint(5, 4));
  MoveMouse(grid_.CellPoint(5, 4, 3, 2));
  ExpectStillAnswering();

  // Once the thread answers again, the last selection reaches it.
  window.Resume();
  const Rect want = grid_.Selection(1, 1, 5, 4);
  EXPECT_TRUE(WaitUntil([&] { return WindowRect(window.Window()) == want; }))
      << "the target is at " << WindowRect(window.Window()) << ", the last selection was "
      << want;
}

TEST_F(Faults, TrayIconComesBackWhenTheTaskbarIsRecreated) {
  ASSERT_TRUE(WaitUntil(TrayIconShown)) << "no tray icon to begin with";
  // The shell forgets the icon, as a restarted shell would have.
  const HWND trayWindow =
      FindTopLevel(App().Pid(), [](HWND h) { return Title(h) == "apptitle"; });
  ASSERT_NE(trayWindow, nullptr) << "no tray window; the program's windows:"
                                 << Describe(TopLevelWindows(App().Pid()));
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = trayWindow;
  data.uID = 1;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data)) << "the shell kept the icon";
  ASSERT_TRUE(WaitUntil([] { return !TrayIconShown(); })) << "the icon is still drawn";

  PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(WaitUntil(TrayIconShown)) << "the icon did not come back";
  App().ClickTrayIcon();
  EXPECT_TRUE(WaitUntil([&] { return App().OverlayShowing(); }))
      << "a click on the icon that came back did not show the grid";
}

}  // namespace
}  // namespace e2e
