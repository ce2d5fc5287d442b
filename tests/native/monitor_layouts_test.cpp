// Desktops of several monitors, left of and above the primary too: where the
// overlay stands, where a drag puts the target, and how often the warning
// about monitors of different heights comes; and the desktop changing while
// the program runs (docking, undocking, a new resolution, a moved taskbar).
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
#include "settings/uoptions.h"
#include "testing/grid_model.h"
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

// What the grid depends on of this layout: the virtual screen spans all
// monitors, the work area is the primary's, within the primary monitor even
// where the system reports one reaching past it.
gridmodel::Desktop DesktopOf(const std::vector<Monitor>& monitors) {
  Rect all = monitors[0].bounds;
  for (const Monitor& m : monitors) {
    all.left = std::min(all.left, m.bounds.left);
    all.top = std::min(all.top, m.bounds.top);
    all.right = std::max(all.right, m.bounds.right);
    all.bottom = std::max(all.bottom, m.bounds.bottom);
  }
  const Rect& work = monitors[0].workArea;
  const int workBottom = std::min(work.bottom, monitors[0].bounds.bottom);
  return {{all.left, all.top, all.Width(), all.Height()},
          {work.left, work.top, work.Width(), workBottom - work.top},
          static_cast<int>(monitors.size())};
}

// The model's rectangle as the simulated desktop keeps one.
Rect Edges(const gridmodel::Rect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }

// The shared grid model on a layout with `perMonitor` columns per monitor
// (12 by default): mouse events come in the overlay's own coordinates,
// rectangles in the simulated desktop's.
struct ExpectedGrid {
  explicit ExpectedGrid(const std::vector<Monitor>& monitors, int perMonitor = 12)
      : model(perMonitor * static_cast<int>(monitors.size()), DesktopOf(monitors)),
        left(model.Overlay().left),
        width(model.Overlay().width),
        height(model.Overlay().height),
        columns(model.Columns()),
        rows(model.Rows()) {}

  int ColumnAt(int screenX) const { return model.ColumnAt(screenX); }
  int MidX(int col) const { return model.CellPoint(col, 0).x - model.Overlay().left; }
  int MidY(int row) const { return model.CellPoint(0, row).y - model.Overlay().top; }
  Rect Selection(int c0, int r0, int c1, int r1) const {
    return Edges(model.Selection(c0, r0, c1, r1));
  }

  gridmodel::Grid<> model;
  int left, width, height, columns, rows;
};

// A program started on a desktop, with notepad as its target.
class DesktopTest : public ProgramTest {
 protected:
  void StartOn(const std::vector<Monitor>& monitors) {
    desktop.SetMonitors(monitors);
    Start();
    notepad = desktop.AddWindow("Untitled - Notepad", kHome);
    desktop.Activate(notepad);
    overlay().Timer1.DoTick();
    ASSERT_EQ(program.TargetWindow, notepad);
  }

  TForm1& overlay() { return *program.Form1; }
  Rect OverlayRect() {
    return {overlay().Left(), overlay().Top(), overlay().Left() + overlay().Width(),
            overlay().Top() + overlay().Height()};
  }
  static Rect Covered(const ExpectedGrid& g) { return {g.left, 0, g.left + g.width, g.height}; }
  // Alt+W as the system delivers it: WM_HOTKEY 701 to the tray form's
  // window; then the message loop runs what was queued.
  void PressAltW() {
    program.fStart->DoMessage(kWmHotkey, kGridHotkeyId, 0);
    program.Application.ProcessMessages();
  }
  int Warnings() const { return static_cast<int>(widgets.messageBoxes.size()); }
  // Pressed, moved over and released: the target lands on the selection.
  void Drag(const ExpectedGrid& g, int c0, int r0, int c1, int r1) {
    overlay().Tabla.DoMouseDown(MouseButton::Left, g.MidX(c0), g.MidY(r0));
    overlay().Tabla.DoMouseMove(g.MidX(c1), g.MidY(r1));
    overlay().Tabla.DoMouseUp(MouseButton::Left, g.MidX(c1), g.MidY(r1));
    program.Application.ProcessMessages();
  }

  static constexpr Rect kHome{100, 100, 700, 500};
  WindowHandle notepad = 0;
};

class MonitorLayout : public DesktopTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override { StartOn(GetParam().monitors); }

  Rect ExpectedOverlay() const { return Covered(grid); }
  // The tracking tick's topmost step, as after another window went topmost.
  void TickWithTopmostStep() {
    desktop.Find(overlay().Handle())->exStyle &= ~kWsExTopmost;
    overlay().Timer1.DoTick();
  }

  const ExpectedGrid grid{GetParam().monitors};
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

// The first arrow takes the cell under the pointer, on every monitor the
// grid covers, left of the primary too, where the overlay starts left of 0.
TEST_P(MonitorLayout, TheFirstArrowSelectsTheCellUnderThePointer) {
  const Rect shown = Covered(grid);
  for (const Monitor& m : GetParam().monitors) {
    const Rect& b = m.bounds;
    if (b.right <= shown.left || b.left >= shown.right || b.bottom <= shown.top ||
        b.top >= shown.bottom)
      continue;
    SCOPED_TRACE("monitor at " + std::to_string(b.left) + "," + std::to_string(b.top));
    PressAltW();
    const int col = grid.ColumnAt((b.left + b.right) / 2);
    desktop.cursorX = grid.left + grid.MidX(col);
    desktop.cursorY = grid.MidY(1);
    ASSERT_TRUE(overlay().DoKeyDown(tk::kVkRight, 0));
    EXPECT_EQ(desktop.Find(program.fakeOkno->Handle())->rect, grid.Selection(col, 1, col, 1));
    ASSERT_TRUE(overlay().DoKeyDown(tk::kVkEscape, 0));
    ASSERT_FALSE(overlay().Showing());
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

// ---- The desktop changing while the program runs ---------------------------

const Monitor kPrimary = MonitorAt(0, 0, 1920, 1080, 40);

enum class ShowBy { AltW, TrayClick, Menu };

struct ChangeCase {
  std::string name;
  std::vector<Monitor> before, after;
  bool taskbarOnly;  // only the primary work area changes (WM_SETTINGCHANGE)
  ShowBy showBy;
  int storedGridV;  // "GridV" in the registry at start, 0 for none
  bool warnsAfter;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class DesktopChange : public DesktopTest {
 protected:
  // Started on the primary alone, the grid shown, and a drag from cell
  // (2, 2) held over (4, 4); the target stands on that selection.
  void HoldADrag() {
    StartOn({kPrimary});
    PressAltW();
    overlay().Tabla.DoMouseDown(MouseButton::Left, old.MidX(2), old.MidY(2));
    overlay().Tabla.DoMouseMove(old.MidX(4), old.MidY(4));
    ASSERT_EQ(desktop.Find(notepad)->rect, old.Selection(2, 2, 4, 4));
  }
  void Change(const std::vector<Monitor>& monitors) {
    desktop.ChangeDisplay(monitors);
    program.Application.ProcessMessages();
  }
  void Show(ShowBy by) {
    switch (by) {
      case ShowBy::AltW: PressAltW(); break;
      case ShowBy::TrayClick: program.fStart->tic.DoMouseUp(MouseButton::Left); break;
      case ShowBy::Menu: program.fStart->PopUp1.DoClick(kMenuShowGrid); break;
    }
    program.Application.ProcessMessages();
  }
  int Pictures() { return widgets.StateOf(overlay().Tabla).pictureSets; }

  // The grid of the primary alone, where the single-change tests start.
  const ExpectedGrid old{{kPrimary}};
  // The overlay covers the desktop's grid, and a drag from the primary to
  // the last monitor lands on its cells.
  void ExpectGridOf(const ExpectedGrid& g) {
    ASSERT_TRUE(overlay().Showing());
    EXPECT_EQ(OverlayRect(), Covered(g));
    EXPECT_EQ(desktop.Find(overlay().Handle())->rect, Covered(g));
    EXPECT_EQ(program.GridCount, g.columns);
    EXPECT_EQ(program.GridColumns, g.columns);
    EXPECT_EQ(program.GridRows, g.rows);
    const std::vector<Monitor> monitors = desktop.Monitors();
    const int c0 = g.ColumnAt((monitors.front().bounds.left + monitors.front().bounds.right) / 2);
    const int c1 = g.ColumnAt((monitors.back().bounds.left + monitors.back().bounds.right) / 2);
    Drag(g, c0, 1, c1, g.rows - 2);
    EXPECT_EQ(desktop.Find(notepad)->rect, g.Selection(c0, 1, c1, g.rows - 2));
  }
};

class DesktopChanges : public DesktopChange, public ::testing::WithParamInterface<ChangeCase> {};

// Shown once on the old desktop, then changed while hidden: the next showing,
// whichever way, covers the new desktop, the grid count follows the number of
// monitors, the warning follows the heights, and the registry is not touched.
TEST_P(DesktopChanges, TheNextShowingTakesTheNewDesktop) {
  const ChangeCase& c = GetParam();
  if (c.storedGridV != 0) registry.PutDword("Software\\Tilemoor", "GridV", c.storedGridV);
  StartOn(c.before);
  const int perMonitor = c.storedGridV != 0 ? c.storedGridV : 12;
  PressAltW();
  ASSERT_EQ(OverlayRect(), Covered(ExpectedGrid(c.before, perMonitor)));
  PressAltW();
  ASSERT_FALSE(overlay().Showing());
  const int warnings = Warnings();
  const std::size_t registryOpens = registry.masks.size();

  if (c.taskbarOnly) {
    desktop.ChangeWorkArea(c.after.front().workArea);
    program.Application.ProcessMessages();
  } else {
    Change(c.after);
  }
  Show(c.showBy);
  EXPECT_EQ(Warnings(), warnings + (c.warnsAfter ? 1 : 0));
  ExpectGridOf(ExpectedGrid(c.after, perMonitor));
  EXPECT_EQ(registry.masks.size(), registryOpens) << "the registry was opened";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DesktopChanges,
    ::testing::Values(
        ChangeCase{"DockedRightOfThePrimary",
                   {kPrimary},
                   {kPrimary, MonitorAt(1920, 0, 1920, 1080)},
                   false, ShowBy::AltW, 0, false},
        ChangeCase{"DockedLeftOfThePrimaryLower",
                   {kPrimary},
                   {kPrimary, MonitorAt(-1280, 0, 1280, 1024)},
                   false, ShowBy::TrayClick, 0, true},
        ChangeCase{"UndockedFromTheLeft",
                   {kPrimary, MonitorAt(-1280, 0, 1280, 1024)},
                   {kPrimary},
                   false, ShowBy::Menu, 0, false},
        ChangeCase{"LowerMonitorReplacedByOneAsHigh",
                   {kPrimary, MonitorAt(1920, 0, 1280, 1024)},
                   {kPrimary, MonitorAt(1920, 0, 1920, 1080)},
                   false, ShowBy::AltW, 0, false},
        ChangeCase{"ThirdMonitorWithAStoredCount",
                   {kPrimary, MonitorAt(1920, 0, 1920, 1080)},
                   {kPrimary, MonitorAt(1920, 0, 1920, 1080), MonitorAt(-1920, 0, 1920, 1080)},
                   false, ShowBy::TrayClick, 8, false},
        ChangeCase{"SmallerResolution",
                   {kPrimary},
                   {MonitorAt(0, 0, 1280, 720, 40)},
                   false, ShowBy::AltW, 0, false},
        ChangeCase{"WorkAreaLeftTallerThanTheNewScreen",
                   {kPrimary},
                   {Monitor{{0, 0, 1280, 720}, {0, 0, 1280, 880}}},
                   false, ShowBy::AltW, 0, false},
        ChangeCase{"TallerTaskbar",
                   {kPrimary},
                   {MonitorAt(0, 0, 1920, 1080, 80)},
                   true, ShowBy::TrayClick, 0, false}),
    [](const auto& info) { return info.param.name; });

const std::vector<Monitor> kDocked{kPrimary, MonitorAt(-1280, 0, 1280, 1024)};

// A grid on screen goes at once, as Alt+W would hide it; the undo history
// stays, and one Alt+W shows the new desktop's grid.
TEST_F(DesktopChange, AShownGridIsHiddenAndTheUndoHistoryKept) {
  StartOn({kPrimary});
  PressAltW();
  Drag(old, 2, 2, 4, 4);
  ASSERT_EQ(desktop.Find(notepad)->rect, old.Selection(2, 2, 4, 4));
  PressAltW();
  ASSERT_TRUE(overlay().Showing());

  Change(kDocked);
  EXPECT_FALSE(overlay().Showing()) << "the old grid stayed on the new desktop";
  EXPECT_EQ(program.UndoIndex, 1);
  PressAltW();
  ExpectGridOf(ExpectedGrid(kDocked));
  PressAltW();
  program.fStart->HotKeyPressed(kUndoHotkeyId);
  program.fStart->HotKeyPressed(kUndoHotkeyId);
  EXPECT_EQ(desktop.Find(notepad)->rect, kHome) << "the undo history was lost";
}

// The change arrives between two moves of a drag: the grid and the frame go,
// later moves place nothing with the old cells, and the release ends the
// drag quietly.
TEST_F(DesktopChange, DuringADragNothingIsPlacedWithTheOldCells) {
  ASSERT_NO_FATAL_FAILURE(HoldADrag());
  const Rect placed = old.Selection(2, 2, 4, 4);

  Change(kDocked);
  EXPECT_FALSE(overlay().Showing());
  EXPECT_FALSE(program.fakeOkno->Showing()) << "the frame on the old cells stayed";
  overlay().Tabla.DoMouseMove(old.MidX(7), old.MidY(6));
  EXPECT_EQ(desktop.Find(notepad)->rect, placed) << "placed with the old geometry";
  overlay().Tabla.DoMouseUp(MouseButton::Left, old.MidX(7), old.MidY(6));
  program.Application.ProcessMessages();
  EXPECT_EQ(desktop.Find(notepad)->rect, placed);
  EXPECT_EQ(program.UndoIndex, 1);

  PressAltW();
  ExpectGridOf(ExpectedGrid(kDocked));
}

// The system reports the new desktop a moment before its message comes: a
// move in that gap still places the target on the cells drawn, not with the
// new desktop's column width over the old cells' edges.
TEST_F(DesktopChange, AMoveBeforeTheChangesMessagePlacesOnTheCellsDrawn) {
  ASSERT_NO_FATAL_FAILURE(HoldADrag());

  desktop.ChangeDisplay(kDocked);
  overlay().Tabla.DoMouseMove(old.MidX(5), old.MidY(4));
  EXPECT_EQ(desktop.Find(notepad)->rect, old.Selection(2, 2, 5, 4));
  program.Application.ProcessMessages();
  EXPECT_FALSE(overlay().Showing());
}

// Docking brings several messages: none rebuilds the hidden grid, the next
// showing rebuilds it once, for the last desktop. A change of display scale
// alone changes nothing: the program works in device pixels.
TEST_F(DesktopChange, ABurstCostsOneRebuildAndAScaleChangeNone) {
  constexpr unsigned kWmDpiChanged = 0x02E0;
  StartOn({kPrimary});
  PressAltW();
  const Rect shown = OverlayRect();
  const int pictures = Pictures();
  desktop.Broadcast(kWmDpiChanged, 0x00900090, 0);
  program.Application.ProcessMessages();
  EXPECT_TRUE(overlay().Showing());
  EXPECT_EQ(OverlayRect(), shown);
  EXPECT_EQ(Pictures(), pictures);
  PressAltW();

  const std::vector<Monitor> last{MonitorAt(0, 0, 1920, 1080, 60), MonitorAt(1920, 0, 1920, 1080)};
  desktop.ChangeDisplay({kPrimary, MonitorAt(1920, 0, 1280, 1024)});
  desktop.ChangeDisplay({kPrimary, MonitorAt(1920, 0, 1920, 1080)});
  desktop.ChangeWorkArea(last.front().workArea);
  program.Application.ProcessMessages();
  EXPECT_EQ(Pictures(), pictures) << "a hidden grid was rebuilt for a message";
  PressAltW();
  EXPECT_EQ(Pictures(), pictures + 1);
  ExpectGridOf(ExpectedGrid(last));
}

// With the settings dialog open the desktop is taken at once, and a burst of
// changes still rebuilds the grid once, for the last desktop.
TEST_F(DesktopChange, ABurstWithTheSettingsOpenCostsOneRebuild) {
  StartOn({kPrimary});
  const std::vector<Monitor> last{MonitorAt(0, 0, 1920, 1080, 60), MonitorAt(1920, 0, 1920, 1080)};
  OnIdleOnce([&] {
    const int pictures = Pictures();
    desktop.ChangeDisplay({kPrimary, MonitorAt(1920, 0, 1280, 1024)});
    desktop.ChangeDisplay({kPrimary, MonitorAt(1920, 0, 1920, 1080)});
    desktop.ChangeWorkArea(last.front().workArea);
    program.Application.ProcessMessages();
    EXPECT_EQ(Pictures(), pictures + 1);
    EXPECT_EQ(OverlayRect(), Covered(ExpectedGrid(last)));
    EXPECT_EQ(program.foptions->LAbelX6.Text(), "Rows / Columns  ( 24 X 12 )");
    program.foptions->DoCloseBox();
  });
  program.fStart->MenuItem5Click();
}

// The showing after a change takes the new desktop; the ones after it find
// nothing changed and rebuild nothing.
TEST_F(DesktopChange, ALaterShowingRebuildsNothingWhenNothingChanged) {
  StartOn({kPrimary});
  Change(kDocked);
  PressAltW();
  PressAltW();
  const int pictures = Pictures();
  PressAltW();
  EXPECT_EQ(Pictures(), pictures);
  ExpectGridOf(ExpectedGrid(kDocked));
}

// With the settings dialog open the desktop is taken at once: the overlay
// behind it and the grid text show the monitors attached now. The same
// number of monitors keeps a count the user chose; another number keeps its
// per-monitor part.
TEST_F(DesktopChange, TheOpenSettingsDialogShowsTheNewFigures) {
  StartOn({kPrimary});
  Tfoptions& dialog = *program.foptions;
  OnIdleOnce([&] {
    Change({kPrimary, MonitorAt(1920, 0, 1920, 1080)});
    EXPECT_EQ(dialog.LAbelX6.Text(), "Rows / Columns  ( 24 X 12 )");
    EXPECT_EQ(dialog.nbc.Position(), 24);
    EXPECT_EQ(OverlayRect(), (Rect{0, 0, 3840, 1040}));
    EXPECT_EQ(program.GridColumns, 24);

    dialog.nbc.DoUserPosition(13);
    desktop.ChangeWorkArea({0, 0, 1920, 1000});
    program.Application.ProcessMessages();
    EXPECT_EQ(dialog.LAbelX6.Text(), "Rows / Columns  ( 13 X 6 )");
    EXPECT_EQ(OverlayRect(), (Rect{0, 0, 3840, 1000}));

    Change({MonitorAt(0, 0, 1920, 1080, 40)});
    EXPECT_EQ(dialog.LAbelX6.Text(), "Rows / Columns  ( 6 X 6 )");
    EXPECT_EQ(program.GridCount, 6);
    EXPECT_EQ(OverlayRect(), (Rect{0, 0, 1920, 1040}));
    dialog.DoCloseBox();
  });
  program.fStart->MenuItem5Click();
  EXPECT_FALSE(registry.HasKey("Software\\Tilemoor")) << "the change stored settings";
}

}  // namespace
}  // namespace tmy::testing
