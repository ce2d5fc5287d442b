// The tray form: start-up state, the tray menu, the grid toggle and the
// global hotkeys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/uabout.h"
#include "fixture.h"
#include "overlay/mainunit.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

using sim::MakeMonitor;

// Exact comparison against the simulator's call log, so a call logged with other arguments counts
// as not made.
bool Called(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

struct MonitorsCase {
  const char* name;
  std::vector<Monitor> monitors;
  bool differ;
};

// Only the full height decides, not the work area or the position. The raised monitor runs from
// -200 to 880, which is 1080 high like the first one, so it does not differ although its bottom
// edge does.
TEST(MonitorsDiffer, ComparesFullHeightsWithTheFirstMonitor) {
  // A monitor placed higher than the first, with the same height.
  const Monitor raised{{1920, -200, 3840, 880}, {1920, -200, 3840, 840}};
  const MonitorsCase cases[] = {
      {"one monitor", {MakeMonitor(0, 1920, 1080)}, false},
      {"same height, other width", {MakeMonitor(0, 1920, 1080), MakeMonitor(1920, 1280, 1080)}, false},
      {"same height, other taskbar", {MakeMonitor(0, 1920, 1080), MakeMonitor(1920, 1920, 1080, 0)}, false},
      {"same height, other top", {MakeMonitor(0, 1920, 1080), raised}, false},
      {"1080 and 1200", {MakeMonitor(0, 1920, 1080), MakeMonitor(1920, 1920, 1200)}, true},
      {"only the last differs",
       {MakeMonitor(0, 1920, 1080), MakeMonitor(1920, 1920, 1080), MakeMonitor(3840, 1280, 1024)},
       true},
  };
  for (const MonitorsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh program for each case: the monitors have to be in place before Start, because the
    // flag is read straight after it.
    SimProgram sp;
    sp.desktop.SetMonitors(c.monitors);
    sp.Start();
    EXPECT_EQ(sp.program.MonitorsDiffer, c.differ);
  }
}

class TrayTest : public ProgramTest {
 protected:
  void SetUp() override { Start(); }
  TfStart& tray() { return *program.fStart; }
  TForm1& overlay() { return *program.Form1; }
};

TEST_F(TrayTest, StartsHiddenWithTheIconAndBothHotkeysOnItsWindow) {
  EXPECT_FALSE(tray().Visible());
  EXPECT_EQ(tray().Top(), -5000);
  EXPECT_FALSE(overlay().Visible());
  EXPECT_TRUE(widgets.trayVisible);
  // MOD_NOREPEAT (0x4000) with each: a held key acts once.
  EXPECT_TRUE(Called(desktop.calls, "RegisterHotKey 701 16385 87")) << "Alt+W";
  EXPECT_TRUE(Called(desktop.calls, "RegisterHotKey 702 16386 85")) << "Ctrl+U";
  EXPECT_EQ(desktop.hotkeys[701], tray().Handle());
  EXPECT_EQ(desktop.hotkeys[702], tray().Handle());
}

TEST(TrayHotkeys, AHotkeyHeldElsewhereLeavesTheRestWorking) {
  SimProgram sp;
  // Has to be set before Start, since the hotkeys are registered during start-up. The refused 701
  // must stop neither the registration of 702 nor the grid item's own click.
  sp.desktop.takenHotkeys = {701};
  Program& p = sp.Start();
  EXPECT_EQ(sp.desktop.hotkeys.count(701), 0u);
  EXPECT_EQ(sp.desktop.hotkeys.count(702), 1u);
  p.fStart->fsGridClick();
  EXPECT_TRUE(p.Form1->Showing());
}

TEST(TrayHotkeys, CloseAndDestroyEachUnregisterBoth) {
  // The desktop and the registry are declared outside the block so that they outlive the program,
  // and the calls made by its destruction can still be read afterwards.
  sim::SimDesktop desktop;
  sim::SimRegistry registry;
  {
    sim::HeadlessWidgetSet widgets(desktop);
    Program program(widgets, desktop, registry);
    program.Start();
    program.fStart->Close();
    EXPECT_TRUE(desktop.hotkeys.empty());
    // Drops the calls that Close made. Whatever is found after the block was therefore logged
    // while the program was being destroyed, even though Close had already released both ids.
    desktop.calls.clear();
  }
  // The window goes with the form, so the calls are what shows the release.
  EXPECT_TRUE(Called(desktop.calls, "UnregisterHotKey 701"));
  EXPECT_TRUE(Called(desktop.calls, "UnregisterHotKey 702"));
}

TEST_F(TrayTest, MenuHasItsEightItemsInOrder) {
  struct Item {
    std::string caption, shortcut;
  };
  const std::vector<Item> expected = {{"Show Grid", "Alt+W"}, {"-", ""}, {"&Undo", "Ctrl+U"},
                                      {"-", ""},               {"Settings", ""}, {"Help", ""},
                                      {"About", ""},           {"Exit", ""}};
  const auto& items = tray().PopUp1.items;
  // Has to be fatal: the loop below indexes both lists with the same i.
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i) + " " + expected[i].caption);
    EXPECT_EQ(items[i].caption, expected[i].caption);
    EXPECT_EQ(items[i].shortcut, expected[i].shortcut);
    // A separator must have no click handler, and an ordinary item must have one.
    EXPECT_EQ(static_cast<bool>(items[i].OnClick), !items[i].IsSeparator());
  }
  EXPECT_EQ(tray().tic.popupMenu, &tray().PopUp1);
}

// Exit through the icon's right-button menu, while the overlay shows.
TEST_F(TrayTest, ExitTerminatesWithoutAsking) {
  overlay().Show();
  // Stands in for the user's choice: the item is clicked from inside the pop-up call that the
  // right button leads to.
  widgets.onPopUp = [](tk::PopupMenu& menu) { menu.DoClick(kMenuExit); };
  tray().tic.DoMouseUp(tk::MouseButton::Right);
  EXPECT_TRUE(program.Application.Terminated());
  EXPECT_TRUE(widgets.messageBoxes.empty());
}

// The four cases cross both starting states with both values of ToggleGrid's argument, since the
// flip and the stopping of a move must not depend on that argument.
struct ToggleCase {
  const char* name;
  bool showing;  // before the toggle
  bool replace;
};

TEST_F(TrayTest, ToggleFlipsTheOverlayAndStopsALiveMove) {
  const ToggleCase cases[] = {
      {"hidden, re-place", false, true},
      {"hidden, as it was", false, false},
      {"showing, re-place", true, true},
      {"showing, as it was", true, false},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.showing ? overlay().Show() : overlay().Hide();
    // The live move and its timer are started after Show or Hide, so that ToggleGrid is the only
    // call left that can have stopped them.
    program.Form1->Placing().Begin(true, Placement::Driver::Pointer);
    overlay().Timer10.SetEnabled(true);
    tray().ToggleGrid(c.replace);
    EXPECT_EQ(overlay().Showing(), !c.showing);
    EXPECT_FALSE(program.Form1->Placing().LiveMove());
    EXPECT_FALSE(overlay().Timer10.Enabled());
  }
}

// Monitor 0 stands right of the second one, and the overlay was left
// elsewhere: re-placing sets the height while hidden, shows, then moves to
// the virtual screen's left edge.
TEST(TrayToggle, RePlacesInOrderOnTheFirstMonitor) {
  SimProgram sp;
  // The first monitor's work height is 1080 - 60 = 1020, which the overlay must take. The virtual
  // screen's left edge is 0, from the second monitor, so the overlay must not end up at the first
  // monitor's 1280.
  sp.desktop.SetMonitors({MakeMonitor(1280, 1920, 1080, 60), MakeMonitor(0, 1280, 1024)});
  Program& p = sp.Start();
  TForm1& overlay = *p.Form1;
  const int width = overlay.Width();
  // Done before the handlers are wrapped, so this resize is not recorded. The odd place and height
  // make each later change visible.
  overlay.SetBounds(5, 7, width, 300);

  std::vector<std::string> events;
  // The form's own handlers are kept and called from the wrappers, so the overlay still does its
  // normal work while the order is recorded.
  auto resize = overlay.OnResize;
  overlay.OnResize = [&] {
    events.push_back("resize h=" + std::to_string(overlay.Height()) +
                     (overlay.Showing() ? " shown" : " hidden"));
    resize();
  };
  auto activate = overlay.OnActivate;
  overlay.OnActivate = [&] {
    events.push_back("activate at " + std::to_string(overlay.Left()) + "," +
                     std::to_string(overlay.Top()));
    activate();
  };

  p.fStart->ToggleGrid(true);
  // The height is already 1020 while the overlay is hidden, and activation still sees the old
  // place 5,7. The move to 0,0 asserted below therefore comes after the showing.
  EXPECT_EQ(events, (std::vector<std::string>{"resize h=1020 hidden", "activate at 5,7"}));
  EXPECT_EQ(overlay.Top(), 0);
  EXPECT_EQ(overlay.Left(), 0);
  EXPECT_EQ(overlay.Height(), 1020);
  EXPECT_EQ(overlay.Width(), width);

  // Hidden and shown again from the icon: the same size and place.
  p.fStart->ticClick();
  // Drops what the hiding click recorded. The left click must then activate the overlay at 0,0
  // with no resize before it, as the height is still 1020.
  events.clear();
  p.fStart->tic.DoMouseUp(tk::MouseButton::Left);
  EXPECT_TRUE(overlay.Showing());
  EXPECT_EQ(events, std::vector<std::string>{"activate at 0,0"});
  EXPECT_EQ(overlay.Height(), 1020);
}

// The system reports a new desktop a moment before its message comes: a
// showing in between covers the new desktop whole, the grid count carried
// to the new monitors, and the message that follows changes nothing more.
TEST(TrayToggle, ADesktopSeenBeforeItsMessageIsTakenWhole) {
  SimProgram sp;
  Program& p = sp.Start();
  TForm1& overlay = *p.Form1;
  sp.desktop.SetMonitors({MakeMonitor(0, 1920, 1080), MakeMonitor(1920, 1920, 1080)});
  p.fStart->ToggleGrid(true);
  EXPECT_EQ(overlay.Width(), 3840);
  EXPECT_EQ(p.GridCount, 24);
  EXPECT_EQ(p.GridColumns, 24);
  EXPECT_EQ(p.GridBitmap->Width(), 3840);
  EXPECT_FALSE(p.DesktopChanged);

  // Unchanged since: hidden and shown again, nothing is taken anew.
  p.fStart->ToggleGrid(true);
  p.GridCount = 26;
  p.fStart->ToggleGrid(true);
  EXPECT_EQ(p.GridCount, 26);
}

struct MessageCase {
  const char* name;
  unsigned msg;
  std::uintptr_t wParam;
  bool shows;
  bool undoes;
};

// Messages reach the tray form's hook as the backend delivers them.
TEST_F(TrayTest, HotkeyMessagesShowTheGridOrUndo) {
  // The rectangle holds edges, while MoveWindow takes a size: 600 by 400 at 100,100 gives the same
  // {100, 100, 700, 500} again in each case.
  const WindowHandle notepad = desktop.AddWindow("Untitled - Notepad", {100, 100, 700, 500});
  // The last case carries the grid's id 701 under another message number, so a hook that looked
  // only at wParam would fail it.
  const MessageCase cases[] = {
      {"Alt+W", kWmHotkey, 701, true, false},
      {"Ctrl+U", kWmHotkey, 702, false, true},
      {"another hotkey", kWmHotkey, 703, false, false},
      {"not a hotkey", 0x0111, 701, false, false},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    overlay().Hide();
    desktop.MoveWindow(notepad, 100, 100, 600, 400);
    program.TargetWindow = notepad;
    // Records the rectangle of TargetWindow, so the target is set and placed first. The move to
    // 0,0 afterwards gives an undo something visible to put back.
    overlay().CopyUndo();
    desktop.MoveWindow(notepad, 0, 0, 50, 50);

    tray().DoMessage(c.msg, c.wParam, 0);
    EXPECT_EQ(overlay().Showing(), c.shows);
    EXPECT_EQ(desktop.Find(notepad)->rect, c.undoes ? (Rect{100, 100, 700, 500}) : (Rect{0, 0, 50, 50}));
    // Cases that do not undo leave their entry on the stack; without the reset it would carry over
    // into the next case.
    program.UndoIndex = 0;
  }
}

TEST_F(TrayTest, UndoWithAnEmptyHistoryDoesNothing) {
  // Start-up has logged calls of its own, so the log is emptied first. Neither the hotkey path nor
  // the click method may then touch the desktop at all.
  desktop.calls.clear();
  tray().HotKeyPressed(702);
  tray().pUndoClick();
  EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(TrayTest, AMinimizedOverlayIsRestoredAndHidden) {
  for (bool minimized : {true, false}) {
    SCOPED_TRACE(minimized ? "minimized" : "normal");
    overlay().Show();
    overlay().SetWindowState(minimized ? tk::WindowState::Minimized : tk::WindowState::Normal);
    // The state change is reported to the tray form, not to the overlay. It must bring a minimized
    // overlay back to normal and hide it, but leave a normal one showing.
    tray().DoWindowStateChange(tk::WindowState::Normal);
    EXPECT_EQ(overlay().State(), tk::WindowState::Normal);
    EXPECT_EQ(overlay().Showing(), !minimized);
  }
}

TEST_F(TrayTest, AboutOpensOnceWhileItShows) {
  TAbout& about = *program.About;
  // Queued before the click, because DoClick does not return while the box is open. The callback
  // runs inside the box's modal loop, and its Escape is what lets the outer click return.
  OnIdleOnce([&] {
    ASSERT_TRUE(about.Showing());
    // A second "About" from the menu in the box's nested loop: were it to
    // open another modal loop, that loop would wait and fail the test.
    tray().PopUp1.DoClick(kMenuAbout);
    about.DoKeyDown(tk::kVkEscape, 0);
  });
  tray().PopUp1.DoClick(kMenuAbout);
  EXPECT_FALSE(about.Showing());
}

}  // namespace
}  // namespace tmy::testing
