// "A grid on each monitor" in Settings, from the keyboard: its access key
// ticks it, the grid behind the dialog and the grid text follow at once, OK
// stores it, and the next Alt+W shows the grid over the work area only.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

constexpr SIZE kDialogClient{621, 467};

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The box of a window's region, in its own coordinates; nullopt without one.
std::optional<RECT> RegionBox(HWND window) {
  const tmy::win32::GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  if (GetWindowRgn(window, region.Get()) == ERROR) return std::nullopt;
  RECT box{};
  GetRgnBox(region.Get(), &box);
  return box;
}

class GridEachSetting : public SharedProgramTest {};

TEST_F(GridEachSetting, TickedByKeyboardItTakesEffectAtOnceAndOkStoresIt) {
  ASSERT_TRUE(App().Choose(MenuItem::Settings));
  std::vector<HWND> found;
  ASSERT_TRUE(WaitUntil([&] { return (found = App().VisibleWindows("Tilemoory", kDialogClient)).size() == 1; }))
      << "no settings dialog; visible:" << Describe(VisibleTopLevelWindows(App().Pid()));
  const HWND dialog = found.front();
  // The box stands just left of its label.
  HWND label = nullptr, box = nullptr, gridText = nullptr;
  for (HWND c : ChildWindows(dialog))
    if (ControlText(c) == "A grid on each &monitor") label = c;
  ASSERT_NE(label, nullptr) << "no label; the dialog's children:" << Describe(ChildWindows(dialog));
  for (HWND c : ChildWindows(dialog)) {
    const Rect r = WindowRect(c), l = WindowRect(label);
    if (ClassOf(c) == "Button" && r.left < l.left && r.top + r.height > l.top && r.top < l.top + l.height)
      box = c;
    if (ControlText(c).rfind("Rows / Columns", 0) == 0) gridText = c;
  }
  ASSERT_NE(box, nullptr) << "no checkbox beside the label";
  ASSERT_NE(gridText, nullptr);
  EXPECT_FALSE(Checked(box));
  EXPECT_EQ(ControlText(gridText), "Rows / Columns  ( 12 X 12 )");
  const HWND overlay = App().Overlay();
  EXPECT_FALSE(RegionBox(overlay).has_value()) << "the band has a shape";

  Chord({'M'});
  EXPECT_TRUE(WaitUntil([&] { return Checked(box); })) << "M did not tick the box";
  EXPECT_TRUE(WaitUntil([&] { return ControlText(gridText) == "Rows / Columns  ( 12 X 12 ) on each monitor"; }))
      << "the grid text is \"" << ControlText(gridText) << "\"";
  const Desktop desktop = ReadDesktop();
  const Rect work = desktop.workArea;
  const auto shaped = [&] {
    const auto r = RegionBox(overlay);
    return r && r->left == 0 && r->top == 0 && r->right == work.width && r->bottom == work.height;
  };
  EXPECT_TRUE(WaitUntil(shaped)) << "the grid behind the dialog does not cover the work area only";
  EXPECT_FALSE(ReadValue(kSettingsKey, "GridEach").has_value()) << "stored before OK";

  // OK from the keyboard: past the colour button and the two hotkey fields.
  for (int i = 0; i < 3; ++i) Chord({VK_TAB});
  Chord({VK_SPACE});
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog) && !App().OverlayShowing(); }))
      << "still visible after OK:" << Describe(VisibleTopLevelWindows(App().Pid()));
  const auto stored = ReadValue(kSettingsKey, "GridEach");
  ASSERT_TRUE(stored.has_value()) << "OK did not store it";
  EXPECT_EQ(stored->Dword(), std::optional<DWORD>(1)) << "stored as " << *stored;

  // The next Alt+W: the grid over the work area, its window of that shape.
  const Grid grid(12, 12, work);
  ASSERT_TRUE(ShowGridWithHotkey(App(), grid.CellPoint(0, 0)));
  EXPECT_EQ(WindowRect(overlay), work);
  EXPECT_TRUE(shaped());
  Tilemoory::PressShowGrid();
  EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "Alt+W did not hide the grid";
}

}  // namespace
}  // namespace e2e
