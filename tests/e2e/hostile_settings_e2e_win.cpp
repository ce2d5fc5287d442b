// Settings the program never writes itself, stored in the real registry:
// each start must still finish, show the tray icon and a grid that works.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

RegValue Dword(DWORD v) {
  RegValue r{REG_DWORD, std::vector<BYTE>(4)};
  memcpy(r.data.data(), &v, 4);
  return r;
}

struct HostileCase {
  const char* name;
  std::vector<std::pair<const char*, RegValue>> values;
  int columns;  // the grid the overlay should then show, on one monitor
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileSettings : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileSettings, StartsAndShowsAUsableGrid) {
  const HostileCase& c = GetParam();
  CleanRegistry registry;
  for (const auto& [name, value] : c.values) WriteValue(kSettingsKey, name, value);

  Tilemoory app;
  ASSERT_TRUE(app.WaitReady()) << "start-up did not finish; the program's windows:"
                               << Describe(TopLevelWindows(app.Pid()));
  EXPECT_TRUE(WaitUntil(TrayIconShown)) << "no icon in the notification area";

  const Desktop desktop = ReadDesktop();
  const Grid grid(c.columns, desktop);
  ASSERT_TRUE(ShowGridWithHotkey(app, grid.CellPoint(0, 0)));
  EXPECT_EQ(WindowRect(app.Overlay()), grid.Overlay());

  // The cell outlines cross the first row exactly at the expected edges.
  const int y = grid.RowEdge(1) / 2;
  std::set<int> want;
  for (int k = 0; k <= c.columns; ++k)
    for (int x : {grid.ColumnEdge(k) - 1, grid.ColumnEdge(k)})
      if (x >= 0 && x < desktop.virtualScreen.width) want.insert(x);
  std::set<int> got;
  EXPECT_TRUE(WaitUntil([&] {
    got = BrightColumns(Screenshot::Take(), y, 0, desktop.virtualScreen.width);
    return got == want;
  })) << "grid lines at y " << y << " differ: " << got.size() << " found, " << want.size()
      << " expected; screenshot " << SaveScreen(TestName());

  Tilemoory::PressShowGrid();
  EXPECT_TRUE(WaitUntil([&] { return !app.OverlayShowing(); })) << "Alt+W did not hide the grid";
}

INSTANTIATE_TEST_SUITE_P(
    , HostileSettings,
    ::testing::Values(
        HostileCase{"ColumnsAsText", {{"GridV", RegValue{REG_SZ, {'a', 'b', 'c', 0}}}}, 12},
        HostileCase{"TwoByteTransparency", {{"GridT", RegValue{REG_BINARY, {100, 0}}}}, 12},
        HostileCase{"NoColumns", {{"GridV", Dword(0)}}, 1},
        HostileCase{"MostColumns", {{"GridV", Dword(40)}}, 40},
        HostileCase{"HugeValues", {{"GridV", Dword(0xFFFFFFFF)}, {"GridT", Dword(0xFFFFFFFF)}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
