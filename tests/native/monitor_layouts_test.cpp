// Desktops of several monitors, left of and above the primary too: where the
// overlay stands, where a drag puts the target, and how often the warning
// about monitors of different heights comes.
//
// The expected figures come from the layout and the grid's rules (columns
// across the virtual screen, rows down the primary work area, edges at the
// rounded running sums), never from the program's own table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "overlay/ufakeokno.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

using sim::MonitorAt;
using tk::MouseButton;

struct LayoutCase {
  std::string name;
  std::vector<Monitor> monitors;  // the primary first, at the origin
  bool warns;                     // some monitor's height differs from the primary's
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// The grid this desktop gives with the default settings (12 columns per
// monitor, 12 rows), in overlay coordinates.
struct ExpectedGrid {
  explicit ExpectedGrid(const std::vector<Monitor>& monitors) {
    int right = monitors[0].bounds.right;
    left = monitors[0].bounds.left;
    for (const Monitor& m : monitors) {
      left = std::min(left, m.bounds.left);
      right = std::max(right, m.bounds.right);
    }
    width = right - left;
    height = monitors[0].workArea.Height();
    columns = 12 * static_cast<int>(monitors.size());
    rows = 12;
    cellWidth = static_cast<double>(width) / columns;
    cellHeight = static_cast<double>(height) / rows;
    double x = 0, y = 0;
    for (int c = 0; c <= columns; ++c, x += cellWidth) colEdges.push_back(Round(x));
    for (int r = 0; r <= rows; ++r, y += cellHeight) rowEdges.push_back(Round(y));
  }
  static int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

  // The column whose middle is nearest the screen x.
  int ColumnAt(int screenX) const {
    const int c = static_cast<int>((screenX - left) / cellWidth);
    return std::clamp(c, 0, columns - 1);
  }
  int MidX(int col) const { return (colEdges[col] + colEdges[col + 1]) / 2; }
  int MidY(int row) const { return (rowEdges[row] + rowEdges[row + 1]) / 2; }
  // On the screen: the overlay's left plus the cell edges.
  Rect Selection(int c0, int r0, int c1, int r1) const {
    const int l = std::min(c0, c1), t = std::min(r0, r1);
    const int w = Round((std::abs(c1 - c0) + 1) * cellWidth);
    const int h = Round((std::abs(r1 - r0) + 1) * cellHeight);
    return {left + colEdges[l], rowEdges[t], left + colEdges[l] + w, rowEdges[t] + h};
  }

  int left, width, height, columns, rows;
  double cellWidth, cellHeight;
  std::vector<int> colEdges, rowEdges;
};

class MonitorLayout : public ProgramTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    desktop.SetMonitors(GetParam().monitors);
    Start();
    notepad = desktop.AddWindow("Untitled - Notepad", {100, 100, 700, 500});
    desktop.Activate(notepad);
    overlay().Timer1.DoTick();
    ASSERT_EQ(program.TargetWindow, notepad);
  }

  TForm1& overlay() { return *program.Form1; }
  Rect OverlayRect() {
    return {overlay().Left(), overlay().Top(), overlay().Left() + overlay().Width(),
            overlay().Top() + overlay().Height()};
  }
  Rect ExpectedOverlay() const {
    return {grid.left, 0, grid.left + grid.width, grid.height};
  }
  // Alt+W as the system delivers it: WM_HOTKEY 701 to the tray form's
  // window; then the message loop runs what was queued.
  void PressAltW() {
    program.fStart->DoMessage(kWmHotkey, kHotkeyGrid, 0);
    program.Application.ProcessMessages();
  }
  // The tracking tick's topmost step, as after another window went topmost.
  void TickWithTopmostStep() {
    desktop.Find(overlay().Handle())->exStyle &= ~kWsExTopmost;
    overlay().Timer1.DoTick();
  }
  int Warnings() const { return static_cast<int>(widgets.messageBoxes.size()); }

  const ExpectedGrid grid{GetParam().monitors};
  WindowHandle notepad = 0;
};

TEST_P(MonitorLayout, OverlayCoversTheVirtualScreenWidthFromItsLeftEdge) {
  EXPECT_EQ(OverlayRect(), ExpectedOverlay()) << "at creation";
  EXPECT_EQ(desktop.Find(overlay().Handle())->rect, ExpectedOverlay());

  // Moved since its creation: the hotkey's re-placing brings it back.
  overlay().SetBounds(5, 7, overlay().Width(), 300);
  PressAltW();
  ASSERT_TRUE(overlay().Showing());
  EXPECT_EQ(OverlayRect(), ExpectedOverlay()) << "shown by Alt+W";
  EXPECT_EQ(desktop.Find(overlay().Handle())->rect, ExpectedOverlay());
  EXPECT_EQ(program.GridColumns, grid.columns);
  EXPECT_EQ(program.GridRows, grid.rows);
}

TEST_P(MonitorLayout, OneWarningPerShowingAndTheOverlayKeepsTheInputAfterIt) {
  const int perShowing = GetParam().warns ? 1 : 0;
  // While the box is open the tracking tick runs and raises the overlay.
  widgets.onMessageBox = [this](const sim::MessageBoxCall&) {
    TickWithTopmostStep();
    return tk::kIdOk;
  };
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    PressAltW();
    ASSERT_TRUE(overlay().Showing());
    for (int tick = 0; tick < 3; ++tick) TickWithTopmostStep();
    program.Application.ProcessMessages();
    EXPECT_EQ(Warnings(), showing * perShowing);
    for (const sim::MessageBoxCall& box : widgets.messageBoxes) {
      EXPECT_FALSE(box.duringActivation) << "the box ran inside the activation";
      EXPECT_EQ(box.text,
                "Primary and secondary monitors screen resolutions are different.\r\r"
                "Different screens resolutions can produce errors.");
      EXPECT_EQ(box.caption, "Warning");
      EXPECT_EQ(box.flags, tk::kMbIconWarning | tk::kMbOk);
    }
    EXPECT_EQ(desktop.GetForegroundWindow(), overlay().Handle()) << "the overlay is in front";
    EXPECT_EQ(overlay().Tabla.Hint(), "Active window: Untitled - Notepad");

    // The drag after the box places the target.
    const int c = grid.ColumnAt(300), r = 2;
    overlay().Tabla.DoMouseDown(MouseButton::Left, grid.MidX(c), grid.MidY(r));
    overlay().Tabla.DoMouseMove(grid.MidX(c + 1), grid.MidY(r + 1));
    EXPECT_EQ(desktop.Find(notepad)->rect, grid.Selection(c, r, c + 1, r + 1));
    overlay().Tabla.DoMouseUp(MouseButton::Left, grid.MidX(c + 1), grid.MidY(r + 1));
    program.Application.ProcessMessages();
    EXPECT_FALSE(overlay().Showing());
    EXPECT_EQ(Warnings(), showing * perShowing) << "the end of the drag brings no warning";
  }
}

// A drag between the primary and every monitor the grid covers, both ways:
// frame and target on the cells, at the overlay's left plus the cell edges.
TEST_P(MonitorLayout, DragsPlaceTheTargetOnTheCellsOfEveryCoveredMonitor) {
  PressAltW();
  const Rect shown = OverlayRect();
  const int primaryCol = grid.ColumnAt(960);
  for (const Monitor& m : GetParam().monitors) {
    const Rect& b = m.bounds;
    if (b.right <= shown.left || b.left >= shown.right || b.bottom <= shown.top ||
        b.top >= shown.bottom)
      continue;
    const int col = grid.ColumnAt((b.left + b.right) / 2);
    const int row = grid.rows - 2;
    for (bool fromPrimary : {true, false}) {
      SCOPED_TRACE("monitor at " + std::to_string(b.left) + "," + std::to_string(b.top) +
                   (fromPrimary ? ", from the primary" : ", onto the primary"));
      if (!overlay().Showing()) PressAltW();
      const int c0 = fromPrimary ? primaryCol : col, c1 = fromPrimary ? col : primaryCol;
      overlay().Tabla.DoMouseDown(MouseButton::Left, grid.MidX(c0), grid.MidY(1));
      overlay().Tabla.DoMouseMove(grid.MidX(c1), grid.MidY(row));
      const Rect expected = grid.Selection(c0, 1, c1, row);
      EXPECT_EQ(desktop.Find(notepad)->rect, expected);
      EXPECT_EQ(desktop.Find(program.fakeOkno->Handle())->rect, expected);
      overlay().Tabla.DoMouseUp(MouseButton::Left, grid.MidX(c1), grid.MidY(row));
      program.Application.ProcessMessages();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MonitorLayout,
    ::testing::Values(
        LayoutCase{"OneMonitor", {MonitorAt(0, 0, 1920, 1080, 40)}, false},
        LayoutCase{"RightOfThePrimaryLower",
                   {MonitorAt(0, 0, 1920, 1080, 40), MonitorAt(1920, 0, 1280, 1024)},
                   true},
        LayoutCase{"LeftOfThePrimarySameHeight",
                   {MonitorAt(0, 0, 1920, 1080, 40), MonitorAt(-1280, 0, 1280, 1080)},
                   false},
        LayoutCase{"ThreeOneLower",
                   {MonitorAt(0, 0, 1920, 1080, 40), MonitorAt(-1280, 0, 1280, 1024),
                    MonitorAt(1920, 0, 1920, 1080)},
                   true},
        LayoutCase{"AboveThePrimary",
                   {MonitorAt(0, 0, 1920, 1080, 40), MonitorAt(0, -1080, 1920, 1080)},
                   false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tmy::testing
