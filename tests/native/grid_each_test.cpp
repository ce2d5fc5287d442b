// A grid on each monitor ("GridEach" 1), from a table of desktops: the cells
// of every monitor over its own work area, what the overlay covers, a drag
// kept on the monitor of its press, the arrows across each edge, Tab and
// Shift+Tab, and Enter.
//
// The expected cells come from the shared grid model over each monitor's
// work area (12 x 12 cells, the default), never from the program's tables;
// which monitor lies beyond which edge, and the order of Tab, are written
// out per desktop.
#include <gtest/gtest.h>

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

using sim::MakeMonitor;
using sim::MonitorAt;
using tk::MouseButton;

constexpr const char* kKey = "Software\\Tilemoor";

enum Dir { kLeft, kRight, kUp, kDown };
constexpr unsigned kArrowKey[] = {tk::kVkLeft, tk::kVkRight, tk::kVkUp, tk::kVkDown};
constexpr int kDx[] = {-1, 1, 0, 0};
constexpr int kDy[] = {0, 0, -1, 1};

struct Crossing {
  int from;
  Dir dir;
  int to;  // -1: no monitor that way, the selection stays
};

struct DesktopCase {
  std::string name;
  std::vector<Monitor> monitors;
  std::vector<int> tabOrder;  // left to right, then top to bottom
  std::vector<Crossing> crossings;
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.name; }

Monitor WithWorkArea(Rect bounds, Rect work) { return {bounds, work}; }

// Each monitor's grid, as a person with a ruler would draw it over its
// work area.
gridmodel::Grid<> ModelOf(const Monitor& m) {
  const Rect& w = m.workArea;
  return gridmodel::Grid<>(12, 12, {w.left, w.top, w.Width(), w.Height()});
}

Rect Edges(const gridmodel::Rect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }

class GridEach : public ProgramTest, public ::testing::WithParamInterface<DesktopCase> {
 protected:
  void SetUp() override {
    desktop.SetMonitors(GetParam().monitors);
    registry.PutDword(kKey, "GridEach", 1);
    notepad = StartWithNotepad();
    // Invisible resize borders: the visible frame is what lands on cells.
    desktop.Find(notepad)->border = {7, 0, 7, 7};
    ShowGrid();
  }

  void ShowGrid() {
    program.fStart->DoMessage(kWmHotkey, kGridHotkeyId, 0);
    program.Application.ProcessMessages();
    ASSERT_TRUE(overlay().Showing());
  }
  TForm1& overlay() { return *program.Form1; }
  const std::vector<Monitor>& Monitors() const { return GetParam().monitors; }
  Rect Cover() const {
    Rect r = Monitors()[0].workArea;
    for (const Monitor& m : Monitors())
      r = {std::min(r.left, m.workArea.left), std::min(r.top, m.workArea.top),
           std::max(r.right, m.workArea.right), std::max(r.bottom, m.workArea.bottom)};
    return r;
  }
  Rect VisibleFrame() {
    const sim::SimWindow& w = *desktop.Find(notepad);
    return {w.rect.left + 7, w.rect.top, w.rect.right - 7, w.rect.bottom - 7};
  }
  // Mouse events come in the overlay's own coordinates.
  void Mouse(void (tk::Image::*event)(MouseButton, int, int), gridmodel::Point p) {
    (overlay().Tabla.*event)(MouseButton::Left, p.x - Cover().left, p.y - Cover().top);
  }
  void MoveTo(gridmodel::Point p) {
    overlay().Tabla.DoMouseMove(p.x - Cover().left, p.y - Cover().top);
  }
  // The selection the keys show, as the frame has it.
  Rect FrameRect() {
    const TfakeOkno& f = *program.fakeOkno;
    return {f.Left(), f.Top(), f.Left() + f.Width(), f.Top() + f.Height()};
  }
  void Key(unsigned key, unsigned shift = 0) { overlay().DoKeyDown(key, shift); }
  // The first key selects the cell under the pointer.
  void SelectWithKeys(int monitor, int col, int row) {
    const gridmodel::Point p = ModelOf(Monitors()[monitor]).CellPoint(col, row);
    desktop.cursorX = p.x;
    desktop.cursorY = p.y;
    Key(tk::kVkRight);
    ASSERT_EQ(overlay().MonitorKeys().Monitor(), monitor);
    ASSERT_EQ(overlay().MonitorKeys().Anchor(), (GridCell{col, row}));
  }

  WindowHandle notepad = 0;
};

TEST_P(GridEach, EveryMonitorHasItsCellsOverItsWorkAreaAndNothingElseIsCovered) {
  const Rect cover = Cover();
  EXPECT_EQ(desktop.Find(overlay().Handle())->rect, cover);
  std::vector<Rect> shown;
  for (const Monitor& m : Monitors())
    shown.push_back({m.workArea.left - cover.left, m.workArea.top - cover.top,
                     m.workArea.right - cover.left, m.workArea.bottom - cover.top});
  EXPECT_EQ(desktop.Find(overlay().Handle())->regionRects, shown);
  EXPECT_TRUE(widgets.messageBoxes.empty()) << "a warning with a grid on each monitor";

  // The picture: each work area's cells at the model's edges, in the
  // overlay's pixels.
  const auto& ops = widgets.StateOf(overlay().Tabla).picture.Ops();
  std::vector<Rect> drawn;
  for (const sim::DrawOp& op : ops)
    if (op.kind == sim::DrawOp::RoundRect) drawn.push_back({op.x1, op.y1, op.x2, op.y2});
  std::vector<Rect> expected;
  for (const Monitor& m : Monitors()) {
    const auto g = ModelOf(m);
    const Rect& w = m.workArea;
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c)
        expected.push_back({w.left - cover.left + g.ColumnEdge(c), w.top - cover.top + g.RowEdge(r),
                            w.left - cover.left + g.ColumnEdge(c + 1),
                            w.top - cover.top + g.RowEdge(r + 1)});
  }
  EXPECT_EQ(drawn, expected);
}

// Over another monitor, the far corner is the press's monitor's cell
// nearest to the pointer; the visible frame lands on the cells.
TEST_P(GridEach, ADragStaysOnTheMonitorOfItsPress) {
  const int n = static_cast<int>(Monitors().size());
  for (int m = 0; m < n; ++m) {
    SCOPED_TRACE("pressed on monitor " + std::to_string(m));
    const auto g = ModelOf(Monitors()[m]);
    Mouse(&tk::Image::DoMouseDown, g.CellPoint(1, 1));
    MoveTo(g.CellPoint(3, 2));
    EXPECT_EQ(VisibleFrame(), Edges(g.Selection(1, 1, 3, 2)));
    // The pointer over each other monitor's middle.
    for (int other = 0; other < n; ++other) {
      if (other == m) continue;
      const Rect& w = Monitors()[other].workArea;
      const gridmodel::Point p{w.left + w.Width() / 2, w.top + w.Height() / 2};
      MoveTo(p);
      EXPECT_EQ(VisibleFrame(), Edges(g.Selection(1, 1, g.ColumnAt(p.x), g.RowAt(p.y))))
          << "pointer over monitor " << other;
    }
    MoveTo(g.CellPoint(10, 11));
    Mouse(&tk::Image::DoMouseUp, g.CellPoint(10, 11));
    program.Application.ProcessMessages();
    EXPECT_EQ(VisibleFrame(), Edges(g.Selection(1, 1, 10, 11)));
    EXPECT_FALSE(overlay().Showing());
    ShowGrid();
  }
}

// Each edge with a monitor beyond it: the arrow takes the selection there,
// onto the cell nearest to where it left; Enter places notepad on it. An
// edge with none keeps the selection.
TEST_P(GridEach, ArrowsCrossMonitorEdgesAndEnterPlacesThere) {
  for (const Crossing& c : GetParam().crossings) {
    SCOPED_TRACE("monitor " + std::to_string(c.from) + " arrow " + std::to_string(c.dir));
    // At the edge the arrow leaves by, in the middle of the other way.
    const int col = kDx[c.dir] > 0 ? 11 : kDx[c.dir] < 0 ? 0 : 5;
    const int row = kDy[c.dir] > 0 ? 11 : kDy[c.dir] < 0 ? 0 : 5;
    SelectWithKeys(c.from, col, row);
    const Rect before = FrameRect();
    Key(kArrowKey[c.dir]);
    if (c.to < 0) {
      EXPECT_EQ(overlay().MonitorKeys().Monitor(), c.from);
      EXPECT_EQ(FrameRect(), before);
      Key(tk::kVkEscape);
      ShowGrid();
      continue;
    }
    ASSERT_EQ(overlay().MonitorKeys().Monitor(), c.to);
    // Where it left: one pixel beyond the middle of the cell's leading side.
    const int x = kDx[c.dir] > 0 ? before.right : kDx[c.dir] < 0 ? before.left - 1
                                                                 : before.left + before.Width() / 2;
    const int y = kDy[c.dir] > 0 ? before.bottom : kDy[c.dir] < 0 ? before.top - 1
                                                                  : before.top + before.Height() / 2;
    const auto g = ModelOf(Monitors()[c.to]);
    const Rect landed = Edges(g.Selection(g.ColumnAt(x), g.RowAt(y), g.ColumnAt(x), g.RowAt(y)));
    EXPECT_EQ(FrameRect(), landed);
    Key(tk::kVkReturn);
    EXPECT_EQ(VisibleFrame(), landed);
    EXPECT_FALSE(overlay().Showing());
    ShowGrid();
  }
}

// Shift+arrow stretches within the monitor only; Tab and Shift+Tab take the
// same cells to the next and the previous monitor, round and round.
TEST_P(GridEach, ShiftStaysOnTheMonitorAndTabGoesRoundInOrder) {
  const std::vector<int>& order = GetParam().tabOrder;
  SelectWithKeys(order[0], 10, 3);
  Key(tk::kVkRight, tk::kShiftKey);
  Key(tk::kVkRight, tk::kShiftKey);  // at the edge: stays
  Key(tk::kVkDown, tk::kShiftKey);
  EXPECT_EQ(overlay().MonitorKeys().Monitor(), order[0]);
  EXPECT_EQ(overlay().MonitorKeys().Corner(), (GridCell{11, 4}));
  const std::size_t n = order.size();
  for (std::size_t i = 1; i <= n; ++i) {
    Key(tk::kVkTab);
    const int m = order[i % n];
    EXPECT_EQ(overlay().MonitorKeys().Monitor(), m) << "Tab " << i;
    EXPECT_EQ(FrameRect(), Edges(ModelOf(Monitors()[m]).Selection(10, 3, 11, 4)));
  }
  for (std::size_t i = 1; i <= n; ++i) {
    Key(tk::kVkTab, tk::kShiftKey);
    EXPECT_EQ(overlay().MonitorKeys().Monitor(), order[(n - i) % n]) << "Shift+Tab " << i;
  }
  Key(tk::kVkTab);
  Key(tk::kVkReturn);
  EXPECT_EQ(VisibleFrame(), Edges(ModelOf(Monitors()[order[1 % n]]).Selection(10, 3, 11, 4)));
  // And back, as the user chose it.
  program.fStart->HotKeyPressed(kUndoHotkeyId);
  EXPECT_EQ(desktop.Find(notepad)->rect, SimProgram::kNotepadStart);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, GridEach,
    ::testing::Values(
        DesktopCase{"SideBySideOfOneHeight",
                    {MakeMonitor(0, 1920, 1080), MakeMonitor(1920, 1920, 1080)},
                    {0, 1},
                    {{0, kRight, 1}, {1, kLeft, 0}, {0, kLeft, -1}, {1, kRight, -1}, {0, kUp, -1},
                     {1, kDown, -1}}},
        DesktopCase{"SideBySideOfDifferentHeights",
                    {MakeMonitor(0, 1920, 1080), MonitorAt(1920, 0, 2560, 1440)},
                    {0, 1},
                    {{0, kRight, 1}, {1, kLeft, 0}}},
        DesktopCase{"AMonitorAbove",
                    {MakeMonitor(0, 1920, 1080), MonitorAt(0, -1080, 1920, 1080)},
                    {1, 0},
                    {{0, kUp, 1}, {1, kDown, 0}, {0, kRight, -1}, {1, kUp, -1}}},
        DesktopCase{"AMonitorBelow",
                    {MakeMonitor(0, 1920, 1080), MonitorAt(320, 1080, 1280, 1024)},
                    {0, 1},
                    {{0, kDown, 1}, {1, kUp, 0}, {1, kDown, -1}}},
        DesktopCase{"AMonitorLeftAtNegativeX",
                    {MakeMonitor(0, 1920, 1080), MonitorAt(-1280, 0, 1280, 1024)},
                    {1, 0},
                    {{0, kLeft, 1}, {1, kRight, 0}, {1, kLeft, -1}}},
        DesktopCase{"ATaskbarAtTheTop",
                    {WithWorkArea({0, 0, 1920, 1080}, {0, 40, 1920, 1080}),
                     MonitorAt(1920, 0, 1920, 1080)},
                    {0, 1},
                    {{0, kRight, 1}, {1, kLeft, 0}}},
        DesktopCase{"ATaskbarAtTheLeft",
                    {WithWorkArea({0, 0, 1920, 1080}, {60, 0, 1920, 1080}),
                     MonitorAt(-1920, 0, 1920, 1080)},
                    {1, 0},
                    {{0, kLeft, 1}, {1, kRight, 0}}},
        DesktopCase{"ATaskbarOnTheSecondary",
                    {MonitorAt(0, 0, 1920, 1080),
                     WithWorkArea({1920, 0, 3840, 1080}, {1920, 0, 3780, 1080})},
                    {0, 1},
                    {{0, kRight, 1}, {1, kLeft, 0}, {1, kRight, -1}}},
        DesktopCase{"FourMonitors",
                    {MakeMonitor(0, 1920, 1080), MonitorAt(1920, 0, 1920, 1080),
                     MonitorAt(0, 1080, 1920, 1080), MonitorAt(1920, 1080, 2560, 1440)},
                    {0, 2, 1, 3},
                    {{0, kRight, 1}, {0, kDown, 2}, {1, kLeft, 0}, {1, kDown, 3}, {2, kUp, 0},
                     {2, kRight, 3}, {3, kUp, 1}, {3, kLeft, 2}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tmy::testing

namespace tmy::testing {
namespace {

// The checkbox "A grid on each monitor": live on the overlay behind the
// dialog, ticked by its access key, stored at OK and only there.
class GridEachSetting : public ProgramTest {
 protected:
  void SetUp() override {
    desktop.SetMonitors({MakeMonitor(0, 1920, 1080), MonitorAt(1920, 0, 2560, 1440)});
    notepad = StartWithNotepad();
  }
  Tfoptions& dialog() { return *program.foptions; }
  TForm1& overlay() { return *program.Form1; }
  Rect OverlayRect() { return desktop.Find(overlay().Handle())->rect; }
  std::vector<Rect>& Region() { return desktop.Find(overlay().Handle())->regionRects; }
  const sim::SimValue* Stored() { return registry.Get(kKey, "GridEach"); }

  WindowHandle notepad = 0;
};

TEST_F(GridEachSetting, TickedByItsAccessKeyItTakesEffectAtOnceAndIsStoredAtOk) {
  OnIdleOnce([&] {
    EXPECT_FALSE(dialog().cbEach.Checked());
    EXPECT_EQ(dialog().LAbelX6.Text(), "Rows / Columns  ( 24 X 12 )");
    EXPECT_EQ(OverlayRect(), (Rect{0, 0, 4480, 1040})) << "the band";
    dialog().DoKeyDown('M', 0);
    EXPECT_TRUE(dialog().cbEach.Checked());
    EXPECT_TRUE(program.GridEach);
    EXPECT_EQ(dialog().LAbelX6.Text(), "Rows / Columns  ( 12 X 12 ) on each monitor");
    EXPECT_EQ(OverlayRect(), (Rect{0, 0, 4480, 1440})) << "both work areas";
    EXPECT_EQ(Region(), (std::vector<Rect>{{0, 0, 1920, 1040}, {1920, 0, 4480, 1440}}));
    EXPECT_EQ(Stored(), nullptr) << "stored before OK";
    // Off and on again by the label's click.
    dialog().lEach.DoClick();
    EXPECT_FALSE(program.GridEach);
    EXPECT_EQ(OverlayRect(), (Rect{0, 0, 4480, 1040}));
    EXPECT_TRUE(Region().empty());
    dialog().lEach.DoClick();
    dialog().BitBtn1.DoClick();
  });
  program.fStart->PopUp1.DoClick(kMenuSettings);
  ASSERT_NE(Stored(), nullptr);
  EXPECT_EQ(Stored()->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));

  // The next Alt+W: the grids, and no warning although the heights differ
  // (the band behind the dialog had its warning as it showed).
  const std::size_t boxes = widgets.messageBoxes.size();
  program.fStart->DoMessage(kWmHotkey, kGridHotkeyId, 0);
  program.Application.ProcessMessages();
  EXPECT_EQ(OverlayRect(), (Rect{0, 0, 4480, 1440}));
  EXPECT_EQ(widgets.messageBoxes.size(), boxes);
}

TEST_F(GridEachSetting, TheCloseBoxKeepsItForTheRunUnstored) {
  OnIdleOnce([&] {
    dialog().cbEach.DoClick();
    dialog().Close();
  });
  program.fStart->PopUp1.DoClick(kMenuSettings);
  EXPECT_TRUE(program.GridEach);
  EXPECT_EQ(Stored(), nullptr);
  // The next opening shows it ticked.
  OnIdleOnce([&] {
    EXPECT_TRUE(dialog().cbEach.Checked());
    dialog().Close();
  });
  program.fStart->PopUp1.DoClick(kMenuSettings);
}

// The first key's cell: under the pointer on a monitor's grid; with the
// pointer on no grid (over the taskbar), under the target's middle; with
// neither, the primary's first cell. The right monitor's cells are 213.33 x 120.
TEST_F(GridEachSetting, TheFirstCellIsThePointersElseTheTargetsElseThePrimarys) {
  program.GridEach = true;
  sim::SimWindow& w = *desktop.Find(notepad);
  struct Case {
    const char* name;
    int x, y;         // the pointer
    Rect target;
    int monitor;
    GridCell cell;
  };
  const Case cases[] = {
      {"pointer", 2100, 700, {100, 100, 700, 500}, 1, {0, 5}},
      {"target", 900, 1060, {2500, 100, 3100, 500}, 1, {4, 2}},
      {"neither", 900, 1060, {-900, -900, -100, -100}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.fStart->ToggleGrid(true);
    desktop.cursorX = c.x;
    desktop.cursorY = c.y;
    w.rect = c.target;
    overlay().DoKeyDown(tk::kVkLeft, 0);
    EXPECT_EQ(overlay().MonitorKeys().Monitor(), c.monitor);
    EXPECT_EQ(overlay().MonitorKeys().Anchor(), c.cell);
    program.fStart->ToggleGrid(true);
  }
}

// Docking, a new resolution, a monitor more or fewer: the next showing has
// a grid on every monitor as it is now, and only over those.
TEST_F(GridEachSetting, TheDesktopChangingRebuildsEveryGrid) {
  program.GridEach = true;
  program.fStart->ToggleGrid(true);
  ASSERT_EQ(program.Grids.Count(), 2);
  desktop.ChangeDisplay({MakeMonitor(0, 1920, 1080), MonitorAt(1920, 0, 2560, 1440),
                         MonitorAt(-1280, 0, 1280, 1024)});
  program.Application.ProcessMessages();
  EXPECT_FALSE(overlay().Showing()) << "hidden, as Alt+W hides it";
  program.fStart->ToggleGrid(true);
  ASSERT_EQ(program.Grids.Count(), 3);
  EXPECT_EQ(program.Grids.Area(2), (Rect{-1280, 0, 0, 1024}));
  EXPECT_EQ(OverlayRect(), (Rect{-1280, 0, 4480, 1440}));
  EXPECT_EQ(Region().size(), 3u);
  // The columns follow the number of monitors as the band's count does.
  EXPECT_EQ(program.Grids.Grid(2).Columns(), 12);

  program.fStart->ToggleGrid(true);
  desktop.ChangeDisplay({MakeMonitor(0, 1280, 720)});
  program.Application.ProcessMessages();
  program.fStart->ToggleGrid(true);
  ASSERT_EQ(program.Grids.Count(), 1);
  EXPECT_EQ(OverlayRect(), (Rect{0, 0, 1280, 680}));
}

}  // namespace
}  // namespace tmy::testing
