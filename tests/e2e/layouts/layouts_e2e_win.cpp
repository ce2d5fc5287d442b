// The program on desktops of several monitors, one layout per run: the
// overlay's rectangle, the warning about monitors of different heights
// (answered with Enter: it has the keyboard), drags that end on every
// monitor the grid covers, with Ctrl+U after each, arrow keys that carry a
// selection from the primary onto each of them, and that never take it onto
// cells no monitor shows.
// Every expected figure comes from what the desktop reports.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "monitor_layout_win.h"
#include "tests/e2e/e2e_fixture_win.h"

namespace e2e::layouts {
namespace {

bool Intersects(const RECT& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.right && a.top < b.top + b.height &&
         b.top < a.bottom;
}

// One program for the run, started on a clean registry, so the grid has the
// default 12 columns per monitor.
class Layouts : public SharedProgramTest {
 protected:
  static constexpr Rect kHome{210, 170, 430, 290};

  void SetUp() override {
    SharedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    static int opened = 0;
    notepad_ = std::make_unique<Notepad>("layouts" + std::to_string(++opened));
    ASSERT_TRUE(notepad_->Ready()) << "notepad did not open";
    notepad_->Place(kHome);
    ASSERT_TRUE(notepad_->BringToFront());
  }
  // The program at rest again (input released, the warning closed, the grid
  // hidden) before notepad goes.
  void TearDown() override {
    SharedProgramTest::TearDown();
    notepad_.reset();
  }

  std::vector<HWND> WarningBoxes() const {
    std::vector<HWND> out;
    for (HWND h : VisibleTopLevelWindows(App().Pid()))
      if (ClassOf(h) == "#32770" && Title(h) == "Warning") out.push_back(h);
    return out;
  }

  bool HeightsDiffer() const {
    for (const RECT& m : geometry_.monitors)
      if (m.bottom - m.top != geometry_.monitors[0].bottom - geometry_.monitors[0].top) return true;
    return false;
  }

  // Alt+W, then the warning once when the heights differ: in front, with
  // the keyboard, above the grid even after a tracking tick's topmost step,
  // and answered with Enter. Nothing brings it back: neither the overlay's
  // activation when the box goes, nor the tracking tick's topmost step.
  // With `quick`, as a quick user: nothing is waited for once the box has
  // gone.
  void ShowGrid(bool quick = false) {
    Tilemoory::PressShowGrid();
    ASSERT_TRUE(WaitUntil([&] { return App().OverlayShowing(); })) << "Alt+W showed no grid";
    // A grid on each monitor fits them all: no warning then.
    if (HeightsDiffer() && !gridEach_) {
      ASSERT_TRUE(WaitUntil([&] { return !WarningBoxes().empty(); })) << "no warning";
      ASSERT_TRUE(WaitForTick(App()));
      ASSERT_EQ(WarningBoxes().size(), 1u) << "warnings:" << e2e::Describe(WarningBoxes());
      const HWND box = WarningBoxes().front();
      const HWND ok = FindWindowExA(box, nullptr, "Button", nullptr);
      ASSERT_NE(ok, nullptr) << "the warning has no button";
      const Rect button = WindowRect(ok);
      const POINT middle{button.left + button.width / 2, button.top + button.height / 2};
      // In front, on top, and with its button focused, as a person sees it.
      const auto focusInBox = [box] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) &&
               (info.hwndFocus == box || IsChild(box, info.hwndFocus));
      };
      ASSERT_TRUE(WaitUntil(
          [&] { return GetForegroundWindow() == box && RootAt(middle) == box && focusInBox(); }))
          << "the warning is not in front; in front: " << e2e::Describe({GetForegroundWindow()})
          << "; on top at its button: " << e2e::Describe({RootAt(middle)})
          << "; the focus in the box: " << focusInBox();
      Chord({VK_RETURN});
      ASSERT_TRUE(WaitUntil([&] { return WarningBoxes().empty(); }))
          << "Enter did not end the warning";
    }
    if (quick) return;
    // Two topmost steps of the tracking tick come and go without a warning.
    ASSERT_TRUE(WaitForTick(App()));
    ASSERT_TRUE(WaitForTick(App()));
    EXPECT_TRUE(WarningBoxes().empty())
        << "the warning came back:" << e2e::Describe(WarningBoxes());
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == App().Overlay(); }))
        << "the overlay is not in front";
  }

  // The grid shown with notepad as its target, named in the grid's hint.
  // Without a taskbar no tray hint shows when the tracker has taken notepad,
  // so notepad is brought in front of the shown grid if need be: the next
  // tracking tick takes it as the target and raises the grid again, whose
  // activation names it.
  void ShowGridOnNotepad() {
    ASSERT_NO_FATAL_FAILURE(ShowGrid());
    const HWND overlay = App().Overlay();
    const std::string hint = "Active window: " + notepad_->WindowTitle();
    if (OverlayHint(overlay) == hint) return;
    SetForegroundWindow(notepad_->Window());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == notepad_->Window(); }))
        << "notepad did not come in front";
    ASSERT_TRUE(WaitForTick(App()));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == overlay; }))
        << "the tracking tick did not raise the grid";
    // The activation sets the hint when the program gets to it, which may be
    // after the grid is in front.
    std::optional<std::string> shown;
    ASSERT_TRUE(WaitUntil([&] { return (shown = OverlayHint(overlay)) == hint; }))
        << "the grid's hint is " << shown.value_or("(no hint)") << ", not " << hint;
  }

  // Presses in one cell, ends in the other (the last two moves inside it),
  // and checks notepad and the frame on the selection; Ctrl+U then puts
  // notepad back.
  void DragAndUndo(int col0, int row0, int col1, int row1) {
    SCOPED_TRACE(::testing::Message() << "drag from cell (" << col0 << ", " << row0 << ") to ("
                                      << col1 << ", " << row1 << ")");
    ASSERT_NO_FATAL_FAILURE(ShowGridOnNotepad());
    const Rect before = notepad_->Bounds();
    EXPECT_TRUE(MoveMouse(grid_.CellPoint(col0, row0, 2, 1)));
    EXPECT_TRUE(MoveMouse(grid_.CellPoint(col0, row0)));
    Press(Button::Left);
    EXPECT_TRUE(MoveMouse(grid_.CellPoint(col1, row1)));
    EXPECT_TRUE(MoveMouse(grid_.CellPoint(col1, row1, 3, 2)));
    const Rect want = grid_.Selection(col0, row0, col1, row1);
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "notepad is at " << notepad_->Bounds() << ", the selection is " << want;
    const HWND frame = App().PreviewFrame();
    EXPECT_TRUE(frame != nullptr && WaitUntil([&] { return WindowRect(frame) == want; }))
        << "the preview frame is at " << WindowRect(frame) << ", the selection is " << want;
    Release(Button::Left);
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }))
        << "the grid stayed after the release";
    EXPECT_EQ(notepad_->Bounds(), want) << "notepad did not stay where the drag ended";
    Tilemoory::PressUndo();
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == before; }))
        << "after Ctrl+U notepad is at " << notepad_->Bounds() << ", expected " << before;
  }

  // Whether a monitor shows this point of the screen.
  bool OnScreen(POINT p) const {
    for (const RECT& m : geometry_.monitors)
      if (PtInRect(&m, p)) return true;
    return false;
  }
  // The first row whose cells in the column of the middle of `m` have `m`
  // under their middles.
  int FirstRowOn(const RECT& m) const {
    const int col = grid_.ColumnAt((m.left + m.right) / 2);
    for (int row = 0; row < grid_.Rows(); ++row) {
      const POINT p = grid_.CellPoint(col, row);
      if (PtInRect(&m, p)) return row;
    }
    return 0;
  }

  // The program was started with a grid on each monitor.
  bool gridEach_ = false;
  const Geometry geometry_ = ReadGeometry();
  // The default settings: 12 columns per monitor.
  const Grid grid_{12 * static_cast<int>(geometry_.monitors.size()), DesktopOf(geometry_)};
  std::unique_ptr<Notepad> notepad_;
};

// The overlay was moved since its creation: Alt+W, which reaches the
// program as WM_HOTKEY 701, places it anew.
TEST_F(Layouts, AltWPlacesTheOverlayOverEveryMonitorAndWarnsOnce) {
  const HWND overlay = App().Overlay();
  ASSERT_FALSE(App().OverlayShowing());
  EXPECT_EQ(WindowRect(overlay), grid_.Overlay()) << "as created";
  SetWindowPos(overlay, nullptr, 40, 30, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitUntil([&] { return WindowRect(overlay) == Rect{40, 30, 500, 300}; }));

  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first Alt+W" : "second Alt+W");
    // After the warning the hint is set too.
    ASSERT_NO_FATAL_FAILURE(ShowGridOnNotepad());
    EXPECT_EQ(WindowRect(overlay), grid_.Overlay());
    SaveScreen(std::string("layout-") + CurrentLayout()->name + "-grid");
    Tilemoory::PressShowGrid();
    ASSERT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "Alt+W left the grid";
    EXPECT_TRUE(WarningBoxes().empty());
  }
}

// From the primary onto every other monitor the grid covers and back: the
// selection spans the monitors, left of the primary at negative x.
TEST_F(Layouts, DragsEndOnEveryMonitorTheGridCovers) {
  const RECT& primary = geometry_.monitors.front();
  const int home = grid_.ColumnAt((primary.left + primary.right) / 2);
  const int bottom = grid_.Rows() - 2;
  DragAndUndo(home, 1, home + 1, bottom);
  for (size_t i = 1; i < geometry_.monitors.size(); ++i) {
    const RECT& m = geometry_.monitors[i];
    if (!Intersects(m, grid_.Overlay())) continue;
    SCOPED_TRACE(::testing::Message() << "monitor" << Describe({m}));
    const int col = grid_.ColumnAt((m.left + m.right) / 2);
    // The pointer goes only where a monitor is.
    const int top = FirstRowOn(m);
    DragAndUndo(home, top + 1, col, bottom);
    DragAndUndo(col, top + 2, home, top + 3);
  }
}

// The first arrow takes the cell under the pointer on the primary; plain
// arrows carry it, one cell a key, onto the other monitor, where Shift+Down
// grows it and Enter places notepad.
TEST_F(Layouts, ArrowsCarryTheSelectionOntoEveryMonitorTheGridCovers) {
  const RECT& primary = geometry_.monitors.front();
  const int home = grid_.ColumnAt((primary.left + primary.right) / 2);
  for (size_t i = 1; i < geometry_.monitors.size(); ++i) {
    const RECT& m = geometry_.monitors[i];
    if (!Intersects(m, grid_.Overlay())) continue;
    SCOPED_TRACE(::testing::Message() << "monitor" << Describe({m}));
    const int col = grid_.ColumnAt((m.left + m.right) / 2);
    const int row = FirstRowOn(m) + 1;
    ASSERT_NO_FATAL_FAILURE(ShowGridOnNotepad());
    const e2e::Rect before = notepad_->Bounds();
    EXPECT_TRUE(MoveMouse(grid_.CellPoint(home, row)));
    Chord({VK_DOWN});  // the first arrow: the cell under the pointer
    const WORD toward = col > home ? VK_RIGHT : VK_LEFT;
    for (int c = home; c != col; c += col > home ? 1 : -1) Chord({toward});
    Chord({VK_SHIFT, VK_DOWN});
    const e2e::Rect want = grid_.Selection(col, row, col, row + 1);
    const HWND frame = App().PreviewFrame();
    EXPECT_TRUE(frame != nullptr && WaitUntil([&] { return WindowRect(frame) == want; }))
        << "the preview frame is at " << WindowRect(frame) << ", the selection is " << want;
    EXPECT_EQ(notepad_->Bounds(), before) << "notepad moved before Enter";
    Chord({VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "after Enter notepad is at " << notepad_->Bounds() << ", the selection is " << want;
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "the grid stayed";
    Tilemoory::PressUndo();
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == before; }))
        << "after Ctrl+U notepad is at " << notepad_->Bounds() << ", expected " << before;
  }
}

// Where a row of the grid has cells no monitor shows beside the primary
// (a monitor shorter than the primary, or one whose top is lower), arrows
// along that row stop at the last cell a monitor shows, and Enter places
// notepad there, in sight.
TEST_F(Layouts, ArrowsStayWhereTheScreensAre) {
  const RECT& primary = geometry_.monitors.front();
  int tried = 0;
  for (size_t i = 1; i < geometry_.monitors.size(); ++i) {
    const RECT& m = geometry_.monitors[i];
    const bool right = m.left >= primary.right;
    if (!Intersects(m, grid_.Overlay()) || !(right || m.right <= primary.left)) continue;
    const int col = grid_.ColumnAt((m.left + m.right) / 2);
    // The primary's column next to the monitor: the last whose middle it shows.
    int edge = right ? 0 : grid_.Columns() - 1;
    for (int c = 0; c < grid_.Columns(); ++c) {
      const LONG x = grid_.CellPoint(c, 0).x;
      if (right ? x < primary.right : x >= primary.left && c < edge) edge = c;
    }
    int row = -1;
    for (int r = 0; r < grid_.Rows() && row < 0; ++r)
      if (OnScreen(grid_.CellPoint(edge, r)) && !OnScreen(grid_.CellPoint(col, r))) row = r;
    if (row < 0) continue;
    SCOPED_TRACE(::testing::Message() << "monitor" << Describe({m}) << ", row " << row);
    ++tried;
    ASSERT_NO_FATAL_FAILURE(ShowGridOnNotepad());
    EXPECT_TRUE(MoveMouse(grid_.CellPoint(edge, row)));
    const WORD toward = right ? VK_RIGHT : VK_LEFT;
    Chord({toward});  // the first arrow: the cell under the pointer
    for (int k = 0; k < 3; ++k) Chord({toward});
    Chord({VK_SHIFT, toward});
    const e2e::Rect want = grid_.Selection(edge, row, edge, row);
    const HWND frame = App().PreviewFrame();
    EXPECT_TRUE(frame != nullptr && WaitUntil([&] { return WindowRect(frame) == want; }))
        << "the preview frame is at " << WindowRect(frame) << ", the cell is " << want;
    const e2e::Rect before = notepad_->Bounds();
    Chord({VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "after Enter notepad is at " << notepad_->Bounds() << ", the cell is " << want;
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "the grid stayed";
    Tilemoory::PressUndo();
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == before; }));
  }
  if (tried == 0) GTEST_SKIP() << "every cell beside the primary has a monitor under it";
}

// The warning comes and takes the keyboard at every showing, not only at the
// first: Alt+W, Enter on the warning, Alt+W, notepad in front, and again,
// at a quick user's pace and at a slow one's.
TEST_F(Layouts, TheWarningTakesEnterAtEveryShowing) {
  if (!HeightsDiffer()) GTEST_SKIP() << "the monitors have one height: no warning";
  for (int showing = 1; showing <= 16; ++showing) {
    SCOPED_TRACE(::testing::Message() << "showing " << showing);
    ASSERT_NO_FATAL_FAILURE(ShowGrid(showing % 4 != 0));
    Tilemoory::PressShowGrid();
    ASSERT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "Alt+W left the grid";
    ASSERT_TRUE(notepad_->BringToFront());
  }
}

// ---- A grid on each monitor ("GridEach" 1) ---------------------------------

// The rig's monitors have no taskbar: each one's grid covers all of it, 12
// columns by 12 rows, the default.
class GridEachLayouts : public Layouts {
 protected:
  static void SetUpTestSuite() {
    StartProgram([] { WriteDword(kSettingsKey, "GridEach", 1); });
  }
  GridEachLayouts() { gridEach_ = true; }

  static Grid GridOf(const RECT& m) {
    return Grid(12, 12, Rect{m.left, m.top, m.right - m.left, m.bottom - m.top});
  }
  // Which way monitor `m` lies from the primary, as an arrow key; 0 for none
  // of the four.
  WORD Toward(const RECT& m) const {
    const RECT& p = geometry_.monitors.front();
    if (m.left >= p.right) return VK_RIGHT;
    if (m.right <= p.left) return VK_LEFT;
    if (m.bottom <= p.top) return VK_UP;
    if (m.top >= p.bottom) return VK_DOWN;
    return 0;
  }
  void ExpectNotepadOn(const Rect& want, const char* after) {
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "after " << after << " notepad is at " << notepad_->Bounds() << ", the cells are " << want;
    EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "the grid stayed";
    // Whichever monitor it went to, notepad has the keyboard again.
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == notepad_->Window(); }))
        << "after " << after
        << " in front instead of notepad:" << e2e::Describe({GetForegroundWindow()});
    const HWND edit = FindWindowExA(notepad_->Window(), nullptr, "Edit", nullptr);
    const std::string typed = ControlText(edit);
    Chord({'K'});
    EXPECT_TRUE(WaitUntil([&] { return ControlText(edit).size() == typed.size() + 1; }))
        << "after " << after << " the key did not reach notepad";
  }
  void UndoTo(const Rect& before) {
    Tilemoory::PressUndo();
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == before; }))
        << "after Ctrl+U notepad is at " << notepad_->Bounds() << ", expected " << before;
  }
};

// What a person sees: every monitor's outer cells outlined at its own edges,
// whatever its height or place, nothing drawn where no monitor is, and no
// warning although the heights may differ.
TEST_F(GridEachLayouts, EveryMonitorHasGridLinesAtItsOwnEdgesAndNoWarningComes) {
  ASSERT_NO_FATAL_FAILURE(ShowGrid());
  EXPECT_TRUE(WarningBoxes().empty()) << "a warning:" << e2e::Describe(WarningBoxes());
  const HWND overlay = App().Overlay();
  const RECT& vs = geometry_.virtualScreen;
  EXPECT_EQ(WindowRect(overlay),
            (Rect{vs.left, vs.top, vs.right - vs.left, vs.bottom - vs.top}));
  for (const RECT& m : geometry_.monitors) {
    SCOPED_TRACE(::testing::Message() << "monitor" << Describe({m}));
    const Grid g = GridOf(m);
    // Across the middle of the first row, and down the middle of the first
    // column: both sides of every edge, the monitor's own two included.
    const int y = (g.RowEdge(0) + g.RowEdge(1)) / 2 + m.top;
    const int x = (g.ColumnEdge(0) + g.ColumnEdge(1)) / 2 + m.left;
    std::set<int> wantX, wantY;
    for (int k = 0; k <= 12; ++k) {
      for (int e : {g.ColumnEdge(k) - 1, g.ColumnEdge(k)})
        if (e >= 0 && e < m.right - m.left) wantX.insert(m.left + e);
      for (int e : {g.RowEdge(k) - 1, g.RowEdge(k)})
        if (e >= 0 && e < m.bottom - m.top) wantY.insert(m.top + e);
    }
    std::set<int> gotX, gotY;
    EXPECT_TRUE(WaitUntil([&] {
      const Screenshot shot = Screenshot::Take();
      gotX.clear();
      gotY.clear();
      for (int px : BrightColumns(shot, y - vs.top, m.left - vs.left, m.right - vs.left))
        gotX.insert(px + vs.left);
      for (int py = m.top; py < m.bottom; ++py)
        if (Brightness(shot.At(x - vs.left, py - vs.top)) > 128) gotY.insert(py);
      return gotX == wantX && gotY == wantY;
    })) << "the grid lines are not this monitor's own; screenshot "
        << SaveScreen(std::string("each-") + CurrentLayout()->name);
  }
  // Where no monitor is, the overlay takes no point.
  for (const POINT p : {POINT{vs.left, vs.top}, POINT{vs.right - 1, vs.top},
                        POINT{vs.left, vs.bottom - 1}, POINT{vs.right - 1, vs.bottom - 1}}) {
    if (OnScreen(p)) continue;
    EXPECT_NE(RootAt(p), overlay) << "the overlay covers (" << p.x << ", " << p.y
                                  << "), where no monitor is";
  }
  Tilemoory::PressShowGrid();
  ASSERT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "Alt+W left the grid";
}

// A drag pressed on a secondary monitor places notepad on its cells, and
// stays on them while the pointer passes over the primary.
TEST_F(GridEachLayouts, ADragOnASecondaryMonitorPlacesNotepadOnItsCells) {
  const RECT& primary = geometry_.monitors.front();
  const POINT overPrimary{(primary.left + primary.right) / 2, (primary.top + primary.bottom) / 2};
  for (size_t i = 1; i < geometry_.monitors.size(); ++i) {
    const RECT& m = geometry_.monitors[i];
    SCOPED_TRACE(::testing::Message() << "monitor" << Describe({m}));
    const Grid g = GridOf(m);
    ASSERT_NO_FATAL_FAILURE(ShowGridOnNotepad());
    const Rect before = notepad_->Bounds();
    EXPECT_TRUE(MoveMouse(g.CellPoint(1, 1, 2, 1)));
    EXPECT_TRUE(MoveMouse(g.CellPoint(1, 1)));
    Press(Button::Left);
    EXPECT_TRUE(MoveMouse(overPrimary));
    const Rect nearest = g.Selection(1, 1, g.ColumnAt(overPrimary.x), g.RowAt(overPrimary.y));
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == nearest; }))
        << "over the primary notepad is at " << notepad_->Bounds() << ", not on this monitor's "
        << nearest;
    EXPECT_TRUE(MoveMouse(g.CellPoint(4, 3)));
    EXPECT_TRUE(MoveMouse(g.CellPoint(4, 3, 3, 2)));
    const Rect want = g.Selection(1, 1, 4, 3);
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "notepad is at " << notepad_->Bounds() << ", the cells are " << want;
    Release(Button::Left);
    ExpectNotepadOn(want, "the release");
    UndoTo(before);
  }
}

// From the primary, the keys alone: an arrow at its edge crosses onto the
// monitor beyond, onto the cell nearest to where it left; Tab takes the
// same cells to the next monitor; Enter places notepad there, and Ctrl+U
// puts it back.
TEST_F(GridEachLayouts, ArrowsTabAndEnterPutNotepadOnAnotherMonitor) {
  const RECT& primary = geometry_.monitors.front();
  const Grid home = GridOf(primary);
  for (size_t i = 1; i < geometry_.monitors.size(); ++i) {
    const RECT& m = geometry_.monitors[i];
    const WORD toward = Toward(m);
    if (toward == 0) continue;
    SCOPED_TRACE(::testing::Message() << "monitor" << Describe({m}));
    const Grid g = GridOf(m);
    ASSERT_NO_FATAL_FAILURE(ShowGridOnNotepad());
    const Rect before = notepad_->Bounds();
    // The primary's cell at the edge toward the monitor, in the middle row.
    const int col = toward == VK_RIGHT ? 11 : toward == VK_LEFT ? 0 : 6;
    const int row = toward == VK_DOWN ? 11 : toward == VK_UP ? 0 : 6;
    EXPECT_TRUE(MoveMouse(home.CellPoint(col, row)));
    Chord({VK_SHIFT, toward});  // the first arrow: the cell under the pointer
    const Rect cell = home.Selection(col, row, col, row);
    const HWND frame = App().PreviewFrame();
    ASSERT_TRUE(frame != nullptr && WaitUntil([&] { return WindowRect(frame) == cell; }))
        << "the first arrow selected " << WindowRect(frame) << ", not " << cell;
    Chord({toward});
    const int x = toward == VK_RIGHT ? cell.left + cell.width
                  : toward == VK_LEFT ? cell.left - 1 : cell.left + cell.width / 2;
    const int y = toward == VK_DOWN ? cell.top + cell.height
                  : toward == VK_UP ? cell.top - 1 : cell.top + cell.height / 2;
    const int c = g.ColumnAt(x), r = g.RowAt(y);
    const Rect landed = g.Selection(c, r, c, r);
    EXPECT_TRUE(WaitUntil([&] { return WindowRect(frame) == landed; }))
        << "across the edge the selection is " << WindowRect(frame) << ", not " << landed;
    // Two cells wide, which notepad's smallest width fits in.
    const WORD wider = toward == VK_LEFT ? VK_LEFT : VK_RIGHT;
    Chord({VK_SHIFT, wider});
    const Rect want = g.Selection(c, r, wider == VK_LEFT ? c - 1 : c + 1, r);
    EXPECT_TRUE(WaitUntil([&] { return WindowRect(frame) == want; }))
        << "Shift stretched the selection to " << WindowRect(frame) << ", not " << want;
    EXPECT_EQ(notepad_->Bounds(), before) << "notepad moved before Enter";
    Chord({VK_RETURN});
    ExpectNotepadOn(want, "Enter");
    UndoTo(before);

    // Tab: the same cells on the next monitor, left to right, then top to
    // bottom; from the primary with two monitors that is the other one.
    if (geometry_.monitors.size() != 2) continue;
    ASSERT_NO_FATAL_FAILURE(ShowGridOnNotepad());
    EXPECT_TRUE(MoveMouse(home.CellPoint(3, 4)));
    Chord({VK_DOWN});
    Chord({VK_SHIFT, VK_RIGHT});
    Chord({VK_TAB});
    const Rect tabbed = g.Selection(3, 4, 4, 4);
    EXPECT_TRUE(WaitUntil([&] { return WindowRect(frame) == tabbed; }))
        << "after Tab the selection is " << WindowRect(frame) << ", not " << tabbed;
    Chord({VK_RETURN});
    ExpectNotepadOn(tabbed, "Tab and Enter");
    UndoTo(before);
  }
}

}  // namespace
}  // namespace e2e::layouts
