// Start-up as the user meets it: a splash while the program starts, then
// nothing on screen but the tray icon; the overlay is made hidden, as large
// as the desktop's work area, with the opacity the stored transparency gives.
#include <gtest/gtest.h>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

struct StartCase {
  const char* name;
  std::optional<DWORD> storedTransparency;  // "GridT"; nullopt: no settings key
  int alpha;
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

// What the splash shows, read off the screen: the program's name large in
// the middle, the maker's at the top left, the icon left of the name, and
// the dark background everywhere else.
bool SplashDrawn(const Rect& client) {
  constexpr unsigned kDark = 0x323232;
  const Screenshot shot = Screenshot::Take();
  const auto at = [&](int x, int y) { return shot.At(client.left + x, client.top + y); };
  const bool name = !BrightColumns(shot, client.top + 111, client.left + 90, client.left + 400).empty();
  const bool maker = !BrightColumns(shot, client.top + 32, client.left + 24, client.left + 90).empty();
  int icon = 0;
  for (int y = 96; y < 128; ++y)
    for (int x = 48; x < 80; ++x) icon += at(x, y) != kDark ? 1 : 0;
  const bool plain = at(5, 5) == kDark && at(430, 100) == kDark && at(200, 235) == kDark &&
                     at(430, 242) == kDark;
  return name && maker && icon > 100 && plain;
}

TEST_P(StartUp, ShowsTheSplashThenOnlyTheTrayIcon) {
  const StartCase& c = GetParam();
  CleanRegistry registry;
  if (c.storedTransparency) WriteDword(kSettingsKey, "GridT", *c.storedTransparency);

  Tilemoory app;
  ASSERT_TRUE(app.Proc().Started()) << "tilemoory.exe did not start: " << ProgramPath();

  // The splash stands through the 750 ms pause: ample time to see it.
  HWND splash = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (splash = app.VisibleWindow("Splash")) != nullptr; }))
      << "no splash during start-up; the program's windows:" << Describe(TopLevelWindows(app.Pid()));
  if (splash != nullptr) {
    const Rect client = ClientRectOnScreen(splash);
    EXPECT_EQ(client.width, 437);
    EXPECT_EQ(client.height, 248);
    EXPECT_TRUE(IsTopmost(splash));
    EXPECT_TRUE(WaitUntil([&] { return SplashDrawn(client); }))
        << "the splash's content is not on the screen: " << SaveScreen("splash");
  }

  ASSERT_TRUE(app.WaitReady()) << "start-up did not finish; the program's windows:"
                               << Describe(TopLevelWindows(app.Pid()));
  EXPECT_TRUE(WaitUntil([&] { return VisibleTopLevelWindows(app.Pid()).empty(); }))
      << "visible after start-up:" << Describe(VisibleTopLevelWindows(app.Pid()));
  EXPECT_TRUE(WaitUntil(TrayIconShown)) << "no icon in the notification area";

  const HWND overlay = app.Overlay();
  const Desktop desktop = ReadDesktop();
  EXPECT_FALSE(IsWindowVisible(overlay));
  EXPECT_EQ(WindowRect(overlay), OverlayRect(desktop));
  EXPECT_EQ(LayeredAlpha(overlay), c.alpha);
}

INSTANTIATE_TEST_SUITE_P(, StartUp,
                         ::testing::Values(StartCase{"NoSettingsKey", std::nullopt, 55},
                                           StartCase{"StoredTransparency100", 100, 155}),
                         [](const auto& info) { return std::string(info.param.name); });

// A start at logon comes while the user types elsewhere: the splash takes no
// keyboard, so the keys typed while it stands and after it reach the window
// the user is in.
TEST(StartUpKeyboard, KeysTypedDuringTheSplashReachTheWindowInFront) {
  CleanRegistry registry;
  Notepad notepad("startup-typing");
  ASSERT_TRUE(notepad.Ready()) << "notepad did not open";
  ASSERT_TRUE(notepad.BringToFront());
  const HWND edit = FindWindowExA(notepad.Window(), nullptr, "Edit", nullptr);
  const std::string before = ControlText(edit);

  Tilemoory app;
  ASSERT_TRUE(WaitUntil([&] { return app.VisibleWindow("Splash") != nullptr; }))
      << "no splash during start-up";
  Chord({'S'});
  ASSERT_TRUE(app.WaitReady());
  Chord({'T'});
  EXPECT_TRUE(WaitUntil([&] { return ControlText(edit) == before + "st"; }))
      << "notepad's text is \"" << ControlText(edit) << "\"; in front:"
      << Describe({GetForegroundWindow()});
  EXPECT_EQ(GetForegroundWindow(), notepad.Window());
}

}  // namespace
}  // namespace e2e
