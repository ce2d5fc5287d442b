// Long use over the real backend: rebuilding the grid and showing and hiding
// the overlay leave no GDI or USER objects behind, and a full undo history
// walks a real window back through every rectangle it had.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

#include "app/resource_ids.h"
#include "app/program.h"
#include "overlay/mainunit.h"
#include "platform/win32/window_manager_win.h"
#include "sim/sim_registry.h"
#include "toolkit/win32/widgetset_win.h"
#include "tray/uStart.h"

// After the backend's headers, whose MessageBox it would rename.
#include <windows.h>

#include "platform/win32/scoped_win.h"
#include "testing/poll_win.h"

namespace tmy::win32 {
namespace {

// The program over the real backend, started once: its start-up pauses 750 ms.
struct RunningProgram {
  Win32WidgetSet widgets{GetModuleHandleA(nullptr), IDI_MAIN};
  Win32WindowManager wm;
  sim::SimRegistry registry;
  Program program{widgets, wm, registry};
  // One pass of the main loop after start-up destroys the splash.
  RunningProgram() {
    program.Start();
    program.Application.ProcessMessages();
  }
};

// Wine reports 0 for both system counts; the windows of this thread are
// counted as well, so that a leaked window shows there too.
struct GuiObjects {
  DWORD gdi, user;
  int windows;
  bool operator==(const GuiObjects&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GuiObjects& o) {
  return out << o.gdi << " GDI objects, " << o.user << " USER objects, " << o.windows
             << " windows";
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

GuiObjects CountGuiObjects() {
  int windows = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
  return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
          GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), windows};
}

class Resources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { running_ = std::make_unique<RunningProgram>(); }
  static void TearDownTestSuite() { running_.reset(); }

  static Program& P() { return running_->program; }

  // Pumps the program's messages until `condition` holds or 5 s have passed.
  template <class Condition>
  static bool PumpUntil(Condition condition) {
    return poll::Until(condition, poll::Ms(5000), [] {
      P().Application.ProcessMessages();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    });
  }

  static HWND Overlay() { return reinterpret_cast<HWND>(P().Form1->Handle()); }

  // One toggle through the tray's own path, waited for on the real window.
  static bool ToggleAndWait(bool shown) {
    P().fStart->ToggleGrid(true);
    return PumpUntil([shown] { return (IsWindowVisible(Overlay()) != FALSE) == shown; });
  }

 private:
  static inline std::unique_ptr<RunningProgram> running_;
};

TEST_F(Resources, ThousandRebuildsLeaveTheObjectCountsFlat) {
  for (int i = 0; i < 10; ++i) P().Form1->RisiMrezo();
  P().Application.ProcessMessages();
  const GuiObjects before = CountGuiObjects();
  RecordProperty("gdiObjects", static_cast<int>(before.gdi));
  RecordProperty("userObjects", static_cast<int>(before.user));
  RecordProperty("windows", before.windows);
  for (int i = 0; i < 1000; ++i) {
    // Sizes and counts change, so the picture and the table are made anew.
    P().GridCount = 4 + i % 20;
    P().Form1->SetBounds(0, 0, 160 + i % 3 * 40, 120 + i % 2 * 20);
    P().Form1->RisiMrezo();
  }
  P().Application.ProcessMessages();
  EXPECT_EQ(CountGuiObjects(), before);
}

TEST_F(Resources, ShowAndHideCyclesLeaveTheObjectCountsFlat) {
  // Hiding the active overlay takes Wine about 2 s, so the cycles run for a
  // fixed stretch rather than to a number.
  ASSERT_TRUE(ToggleAndWait(true));
  ASSERT_TRUE(ToggleAndWait(false));
  const GuiObjects before = CountGuiObjects();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int cycles = 0;
  while (std::chrono::steady_clock::now() < until) {
    SCOPED_TRACE(testing::Message() << "cycle " << cycles);
    ASSERT_TRUE(ToggleAndWait(true)) << "the overlay did not show";
    ASSERT_TRUE(ToggleAndWait(false)) << "the overlay did not hide";
    ++cycles;
  }
  RecordProperty("cycles", cycles);
  EXPECT_EQ(CountGuiObjects(), before) << "after " << cycles << " show/hide cycles";
}

struct Box {
  LONG left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

Box BoxOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

TEST_F(Resources, FullUndoHistoryWalksBackThroughEveryRectangle) {
  UniqueWindow window(CreateWindowExA(0, "STATIC", "undo target", WS_POPUP, 0, 0, 100, 100,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
  ASSERT_NE(window.Get(), nullptr);
  TForm1& overlay = *P().Form1;
  P().UndoIndex = 0;

  // A drag records where the target was, then moves it somewhere else.
  std::vector<Box> recorded;
  for (int i = 0; i < kUndoCapacity; ++i) {
    MoveWindow(window.Get(), i % 400, i * 7 % 300, 100 + i % 200, 80 + i * 3 % 150, FALSE);
    recorded.push_back(BoxOf(window.Get()));
    P().TargetWindow = reinterpret_cast<WindowHandle>(window.Get());
    overlay.CopyUndo();
  }
  ASSERT_EQ(P().UndoIndex, kUndoCapacity);
  MoveWindow(window.Get(), 500, 400, 50, 60, FALSE);
  // A full history takes no more steps.
  overlay.CopyUndo();
  ASSERT_EQ(P().UndoIndex, kUndoCapacity);

  for (int i = kUndoCapacity - 1; i >= 0; --i) {
    overlay.PopUndo();
    SCOPED_TRACE(testing::Message() << "undo step " << i);
    ASSERT_EQ(BoxOf(window.Get()), recorded[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(P().UndoIndex, 0);
  // An empty history moves nothing.
  overlay.PopUndo();
  EXPECT_EQ(BoxOf(window.Get()), recorded[0]);
}

}  // namespace
}  // namespace tmy::win32
