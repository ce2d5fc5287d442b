// The tray icon, its menu and the global hotkeys: each way of showing the
// grid shows it over the work area and hides it again; a hotkey another
// program holds leaves the rest working; Exit ends the program at once.
#include <gtest/gtest.h>

#include <functional>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

struct ToggleCase {
  const char* name;
  std::function<void(Tilemoory&)> toggle;
};

class GridToggle : public SharedProgramTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(GridToggle, ShowsTheGridOverTheWorkAreaAndHidesItAgain) {
  Tilemoory& app = App();
  GetParam().toggle(app);
  ASSERT_TRUE(WaitUntil([&] { return app.OverlayShowing(); })) << "the grid did not show";
  EXPECT_EQ(WindowRect(app.Overlay()), OverlayRect(ReadDesktop()));
  EXPECT_TRUE(WaitUntil([&] { return IsTopmost(app.Overlay()); }))
      << "the shown grid is not kept topmost";
  GetParam().toggle(app);
  EXPECT_TRUE(WaitUntil([&] { return !app.OverlayShowing(); })) << "the grid did not hide";
}

INSTANTIATE_TEST_SUITE_P(
    , GridToggle,
    ::testing::Values(ToggleCase{"TrayIconClick", [](Tilemoory& a) { a.ClickTrayIcon(); }},
                      ToggleCase{"MenuShowGrid",
                                 [](Tilemoory& a) {
                                   ASSERT_TRUE(a.Choose(MenuItem::ShowGrid));
                                 }},
                      ToggleCase{"AltW", [](Tilemoory&) { Tilemoory::PressShowGrid(); }}),
    [](const auto& info) { return std::string(info.param.name); });

class TrayMenuOverTheGrid : public SharedProgramTest {};

// The tray menu opened over the shown grid stays open and in front while the
// grid's tick (every 250 ms) gives the grid's field the focus, and its keys
// choose: Down onto "Show Grid", Enter hides the grid.
TEST_F(TrayMenuOverTheGrid, StaysInFrontAcrossTheGridsTicksAndTakesTheKeys) {
  Tilemoory::PressShowGrid();
  ASSERT_TRUE(WaitUntil([&] { return App().OverlayShowing() && IsTopmost(App().Overlay()); }))
      << "Alt+W did not show the grid on top";
  ASSERT_TRUE(App().OpenMenu());
  const HWND overlay = App().Overlay();
  // Four of the grid's ticks, any of which would do it.
  EXPECT_FALSE(WaitUntil([&] { return GetForegroundWindow() == overlay; }, Ms(1000)))
      << "the grid's tick activated the grid under the menu";
  EXPECT_NE(VisibleMenu(), nullptr) << "the menu closed under the grid's tick";
  Chord({VK_DOWN});
  Chord({VK_RETURN});
  EXPECT_TRUE(WaitUntil([&] { return VisibleMenu() == nullptr && !App().OverlayShowing(); }))
      << "Down and Enter on the menu did not hide the grid; in front:"
      << Describe({GetForegroundWindow()});
}

TEST(HotkeyHeldElsewhere, StartUpCompletesAndTheMenuStillToggles) {
  CleanRegistry registry;
  HeldHotKey altW(1, MOD_ALT, 'W');
  ASSERT_TRUE(altW.Held()) << "this test program could not take Alt+W";
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady()) << "start-up did not finish; the program's windows:"
                               << Describe(TopLevelWindows(app.Pid()));

  // Alt+W reaches the program that holds it, and nothing shows.
  Tilemoory::PressShowGrid();
  EXPECT_TRUE(WaitUntil([&] { return altW.Fired(); })) << "Alt+W did not reach its holder";
  EXPECT_FALSE(app.OverlayShowing());

  ASSERT_TRUE(app.Choose(MenuItem::ShowGrid));
  ASSERT_TRUE(WaitUntil([&] { return app.OverlayShowing() && IsTopmost(app.Overlay()); }))
      << "Show Grid did not show it on top";
  ASSERT_TRUE(app.Choose(MenuItem::ShowGrid));
  EXPECT_TRUE(WaitUntil([&] { return !app.OverlayShowing(); })) << "Show Grid did not hide it";

  // Ctrl+U was free, so the program holds it.
  HeldHotKey ctrlU(2, MOD_CONTROL, 'U');
  EXPECT_FALSE(ctrlU.Held()) << "Ctrl+U is free while the program runs";
}

class ExitFromMenu : public ::testing::TestWithParam<bool> {};

TEST_P(ExitFromMenu, EndsTheProgramAndFreesItsHotkeys) {
  const bool gridShowing = GetParam();
  CleanRegistry registry;
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  {
    // Held by the program: this test program cannot have them.
    HeldHotKey altW(1, MOD_ALT, 'W'), ctrlU(2, MOD_CONTROL, 'U');
    EXPECT_FALSE(altW.Held());
    EXPECT_FALSE(ctrlU.Held());
  }
  if (gridShowing) {
    Tilemoory::PressShowGrid();
    ASSERT_TRUE(WaitUntil([&] { return app.OverlayShowing() && IsTopmost(app.Overlay()); }))
        << "Alt+W did not show the grid on top";
  }

  ASSERT_TRUE(app.Choose(MenuItem::Exit));
  EXPECT_TRUE(app.Proc().WaitExit()) << "still running after Exit; visible:"
                                     << Describe(VisibleTopLevelWindows(app.Pid()));
  EXPECT_TRUE(WaitUntil([] { return !TrayIconShown(); })) << "the tray icon stayed";
  HeldHotKey altW(1, MOD_ALT, 'W'), ctrlU(2, MOD_CONTROL, 'U');
  EXPECT_TRUE(altW.Held()) << "Alt+W still taken after Exit";
  EXPECT_TRUE(ctrlU.Held()) << "Ctrl+U still taken after Exit";
}

INSTANTIATE_TEST_SUITE_P(, ExitFromMenu, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "GridShowing" : "GridHidden");
                         });

}  // namespace
}  // namespace e2e
