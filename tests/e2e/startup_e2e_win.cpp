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

}  // namespace
}  // namespace e2e
