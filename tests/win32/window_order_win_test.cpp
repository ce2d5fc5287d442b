// The window order as the backend applies it to real windows: a form that
// stays on top is topmost from its showing on, and a dialog shown modally
// right after it stands in front of it with nothing else done; the same with
// the dialog shown first.
#include "tests/win32/forms_win_test.h"

#include <gtest/gtest.h>

namespace tmy::win32 {
namespace {

bool Topmost(HWND window) { return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

TEST_F(WidgetsTest, ADialogShownOverATopmostFormStandsInFrontOfIt) {
  for (const bool dialogFirst : {false, true}) {
    SCOPED_TRACE(dialogFirst ? "the dialog shown first" : "the grid shown first");
    tk::Form grid(app, "Grid", tk::BorderStyle::None);
    grid.stayOnTop = true;
    grid.SetBounds(0, 0, 500, 400);
    tk::Form dialog(app, "Settings", tk::BorderStyle::Dialog);
    dialog.SetBounds(60, 60, 300, 200);

    if (!dialogFirst) {
      grid.Show();
      EXPECT_TRUE(Topmost(HwndOf(grid))) << "shown, the grid is not yet topmost";
    }
    bool checked = false, inFront = false, gridTopmost = false;
    HWND foreground = nullptr;
    tk::Timer user(widgets, 20, true);
    user.OnTimer = [&] {
      if (GetForegroundWindow() != HwndOf(dialog)) return;
      user.SetEnabled(false);
      if (dialogFirst) grid.Show();
      Settle(widgets);
      foreground = GetForegroundWindow();
      inFront = Above(HwndOf(dialog), HwndOf(grid));
      gridTopmost = Topmost(HwndOf(grid));
      checked = true;
      dialog.Close();
    };
    dialog.ShowModal();
    user.SetEnabled(false);

    ASSERT_TRUE(checked) << "the dialog never came to the front";
    EXPECT_EQ(foreground, HwndOf(dialog)) << "the dialog lost the keyboard";
    EXPECT_TRUE(inFront) << "the grid stands over the dialog";
    EXPECT_TRUE(gridTopmost) << "the grid left the topmost band";
    EXPECT_FALSE(Topmost(HwndOf(dialog))) << "the closed dialog stayed topmost";
    grid.Hide();
  }
}

}  // namespace
}  // namespace tmy::win32
