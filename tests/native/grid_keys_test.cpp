// The grid from the keyboard: the arrows select cells under the preview
// frame, Enter places the target there as a drag over them would, Esc hides
// the grid. One 1920 x 1080 monitor with a 1040-high work area and a 12 x 12
// grid: columns 160 wide, row edges 0, 87, 173, 260, 347, 433, ..., 953, 1040.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixture.h"
#include "overlay/key_highlight.h"
#include "overlay/mainunit.h"
#include "tray/uStart.h"
#include "overlay/ufakeokno.h"

namespace tmy::testing {
namespace {

using tk::MouseButton;

constexpr Rect kHome = SimProgram::kNotepadStart;  // its middle is in cell (2, 3)

class GridKeysTest : public GridOverNotepadTest {
 protected:
  void SetUp() override {
    GridOverNotepadTest::SetUp();
    // The pointer rests on the taskbar, below the grid.
    desktop.cursorX = 960;
    desktop.cursorY = 1060;
  }

  Rect FrameRect() { return desktop.Find(program.fakeOkno->Handle())->rect; }
  bool FrameShowing() { return program.fakeOkno->Showing(); }
  TKeyHighlight& Highlight() { return *program.KeyHighlight; }
  Rect HighlightRect() { return desktop.Find(Highlight().Handle())->rect; }
  std::string MoveOfNotepad() { return "MoveWindow " + std::to_string(notepad); }

  // One letter a key: l r u d an arrow, L R U D with Shift, E Enter, X Esc.
  bool Keys(const std::string& keys) {
    bool used = true;
    for (const char k : keys) {
      const bool shift = k >= 'A' && k <= 'Z' && k != 'E' && k != 'X';
      unsigned vk = 0;
      switch (k) {
        case 'l': case 'L': vk = tk::kVkLeft; break;
        case 'r': case 'R': vk = tk::kVkRight; break;
        case 'u': case 'U': vk = tk::kVkUp; break;
        case 'd': case 'D': vk = tk::kVkDown; break;
        case 'E': vk = tk::kVkReturn; break;
        case 'X': vk = tk::kVkEscape; break;
        default: ADD_FAILURE() << "no key " << k;
      }
      used = program.Form1->DoKeyDown(vk, shift ? tk::kShiftKey : 0) && used;
    }
    return used;
  }
};

struct KeysCase {
  std::string name;
  std::string keys;  // before Enter
  Rect cells;        // where they put the frame and, on Enter, notepad
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

// A window of Windows 10 and later, with invisible resize borders, or not.
class KeysPlacement : public GridKeysTest,
                      public ::testing::WithParamInterface<std::tuple<KeysCase, bool>> {};

constexpr Margins kBorder{7, 0, 7, 7};

TEST_P(KeysPlacement, FrameFollowsTheKeysAndEnterPlacesTheTargetOnce) {
  const auto& [c, bordered] = GetParam();
  if (bordered) desktop.Find(notepad)->border = kBorder;
  const Margins b = bordered ? kBorder : Margins{};
  const Rect home = NotepadRect();

  EXPECT_TRUE(Keys(c.keys));
  EXPECT_TRUE(FrameShowing());
  EXPECT_EQ(FrameRect(), c.cells);
  EXPECT_EQ(NotepadRect(), home) << "the target moves only on Enter";
  EXPECT_EQ(Count("MoveWindow"), 0);

  EXPECT_TRUE(Keys("E"));
  const Rect n = NotepadRect();
  EXPECT_EQ((Rect{n.left + b.left, n.top + b.top, n.right - b.right, n.bottom - b.bottom}), c.cells);
  EXPECT_EQ(Count(MoveOfNotepad()), 1);
  EXPECT_EQ(Count("ShowWindow " + std::to_string(notepad) + " 9"), 1);
  EXPECT_EQ(program.UndoIndex, 1);
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_FALSE(FrameShowing());
  EXPECT_FALSE(program.Form1->Placing().LiveMove());
  EXPECT_FALSE(program.Form1->KeyCells().Active());

  program.Form1->PopUndo();
  EXPECT_EQ(NotepadRect(), home);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysPlacement,
    ::testing::Combine(
        ::testing::Values(
            KeysCase{"FirstArrowTakesTheCellUnderTheTarget", "l", {320, 260, 480, 347}},
            KeysCase{"MovedThenGrown", "rrRD", {480, 260, 800, 433}},
            KeysCase{"CornerCrossesTheAnchor", "rRLLLu", {0, 173, 480, 260}},
            KeysCase{"IntoTheBottomRightCorner", "rrrrrrrrrrrrdddddddddddd", {1760, 953, 1920, 1040}},
            KeysCase{"ShiftFirstSelectsOneCell", "D", {320, 260, 480, 347}}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::get<0>(info.param).name + (std::get<1>(info.param) ? "Bordered" : "");
    });

// Enter and a drag from the anchor to the far corner make the same calls
// on the target, in the same order.
TEST_F(GridKeysTest, EnterDoesWhatADragOverTheSameCellsDoes) {
  const std::string handle = std::to_string(notepad);
  const auto onNotepad = [&] {
    std::vector<std::string> out;
    for (const std::string& c : calls())
      if (c.find(handle) != std::string::npos) out.push_back(c);
    return out;
  };
  Keys("rRRD");  // anchor (2, 3), far corner (4, 4)
  desktop.Maximize(notepad);
  calls().clear();
  Keys("E");
  const std::vector<std::string> byKeys = onNotepad();
  const Rect placed = NotepadRect();
  program.Form1->PopUndo();
  desktop.Maximize(notepad);

  program.Form1->Show();
  calls().clear();
  Tabla().DoMouseDown(MouseButton::Left, 400, 300);
  Tabla().DoMouseMove(700, 400);
  Tabla().DoMouseUp(MouseButton::Left, 700, 400);
  EXPECT_EQ(onNotepad(), byKeys);
  EXPECT_EQ(NotepadRect(), placed);
  EXPECT_EQ(placed, (Rect{320, 260, 800, 433}));
  EXPECT_EQ(program.UndoIndex, 1);
}

struct FirstCellCase {
  std::string name;
  int pointerX, pointerY;
  Rect target;  // empty: no target
  Rect cell;
};

void PrintTo(const FirstCellCase& c, std::ostream* os) { *os << c.name; }

class FirstCell : public GridKeysTest, public ::testing::WithParamInterface<FirstCellCase> {};

TEST_P(FirstCell, IsUnderThePointerElseUnderTheTargetElseTheFirst) {
  const FirstCellCase& c = GetParam();
  if (c.target == Rect{})
    program.TargetWindow = 0;
  else
    desktop.Find(notepad)->rect = c.target;
  desktop.cursorX = c.pointerX;
  desktop.cursorY = c.pointerY;
  EXPECT_TRUE(Keys("r"));
  EXPECT_EQ(FrameRect(), c.cell);
  EXPECT_TRUE(FrameShowing());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, FirstCell,
    ::testing::Values(
        FirstCellCase{"PointerOverTheGrid", 700, 300, kHome, {640, 260, 800, 347}},
        FirstCellCase{"PointerOnTheGridsLastPixel", 1919, 1039, kHome, {1760, 953, 1920, 1040}},
        FirstCellCase{"PointerBelowTheGrid", 960, 1060, kHome, {320, 260, 480, 347}},
        FirstCellCase{"TargetsMiddleBelowTheGrid", 960, 1060, {100, 1000, 700, 1080}, {0, 0, 160, 87}},
        FirstCellCase{"MinimisedTargetFarAway", 960, 1060, {-32000, -32000, -31840, -31973},
                      {0, 0, 160, 87}},
        FirstCellCase{"NoTarget", 960, 1060, {}, {0, 0, 160, 87}}),
    [](const auto& info) { return info.param.name; });

TEST_F(GridKeysTest, EscHidesTheGridAsAltWDoesAndPlacesNothing) {
  Keys("rRD");
  ASSERT_TRUE(FrameShowing());
  EXPECT_TRUE(Keys("X"));
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_FALSE(FrameShowing());
  EXPECT_EQ(program.UndoIndex, 0);
  EXPECT_EQ(Count("MoveWindow"), 0);
  EXPECT_FALSE(program.Form1->KeyCells().Active());

  // The hidden overlay can still be the active window: its keys do nothing,
  // and Esc never brings the grid back.
  EXPECT_FALSE(Keys("X"));
  EXPECT_FALSE(Keys("rE"));
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_FALSE(FrameShowing());

  // The next showing starts with no selection: Enter alone does nothing.
  program.Form1->Show();
  EXPECT_TRUE(Keys("E"));
  EXPECT_TRUE(program.Form1->Visible());
  EXPECT_EQ(program.UndoIndex, 0);
  EXPECT_EQ(Count("MoveWindow"), 0);
}

TEST_F(GridKeysTest, KeysWithCtrlOrAltAreLeftAlone) {
  EXPECT_FALSE(program.Form1->DoKeyDown(tk::kVkRight, tk::kCtrlKey));
  EXPECT_FALSE(program.Form1->DoKeyDown(tk::kVkDown, tk::kAltKey | tk::kShiftKey));
  EXPECT_FALSE(program.Form1->DoKeyDown(tk::kVkEscape, tk::kCtrlKey));
  EXPECT_FALSE(program.Form1->KeyCells().Active());
  EXPECT_TRUE(program.Form1->Visible());
}

TEST_F(GridKeysTest, LeftPressTakesOverAndTheDragWorksAsAlways) {
  Keys("rRD");
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  EXPECT_FALSE(program.Form1->KeyCells().Active());
  EXPECT_TRUE(FrameShowing());
  Tabla().DoMouseMove(700, 300);
  EXPECT_EQ(NotepadRect(), (Rect{320, 87, 800, 347}));
  EXPECT_EQ(FrameRect(), (Rect{320, 87, 800, 347}));
  Tabla().DoMouseUp(MouseButton::Left, 700, 300);
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_FALSE(FrameShowing());
  EXPECT_EQ(program.UndoIndex, 1);
}

TEST_F(GridKeysTest, OtherPressesDropTheSelectionAndItsFrame) {
  Keys("rR");
  Tabla().DoMouseDown(MouseButton::Middle, 330, 100);
  EXPECT_FALSE(program.Form1->KeyCells().Active());
  EXPECT_FALSE(FrameShowing());
  EXPECT_TRUE(program.Form1->Visible());

  Keys("rR");
  Tabla().DoMouseDown(MouseButton::Right, 330, 100);
  EXPECT_FALSE(program.Form1->Visible());
  EXPECT_FALSE(FrameShowing());
  EXPECT_EQ(program.UndoIndex, 0);
  EXPECT_EQ(Count("MoveWindow"), 0);
}

// Enter's placement lets queued input run; a pointer move there must not
// take the target to the cell under the pointer.
TEST_F(GridKeysTest, PointerMovesDuringEntersPlacementLeaveTheTarget) {
  Keys("rR");
  widgets.Post([this] { Tabla().DoMouseMove(1500, 900); });
  Keys("E");
  EXPECT_EQ(NotepadRect(), (Rect{320, 260, 640, 347}));
  EXPECT_EQ(Count(MoveOfNotepad()), 1);
}

// A grid changed under the selection (the settings dialog) drops it.
TEST_F(GridKeysTest, RebuildingTheGridDropsTheSelection) {
  Keys("rR");
  program.GridCount = 6;
  program.Form1->RisiMrezo();
  EXPECT_FALSE(program.Form1->KeyCells().Active());
  EXPECT_FALSE(FrameShowing());
  EXPECT_TRUE(Keys("E"));
  EXPECT_EQ(Count("MoveWindow"), 0);
  EXPECT_TRUE(program.Form1->Visible());
}

// The selection shows above the grid, half opaque in a colour of its own,
// on exactly the selected cells, and goes with every way the selection ends.
TEST_F(GridKeysTest, TheHighlightCoversTheSelectionAboveTheGridUntilItEnds) {
  const std::vector<std::pair<std::string, std::function<void()>>> endings = {
      {"Enter", [&] { Keys("E"); }},
      {"Esc", [&] { Keys("X"); }},
      {"a left press", [&] { Tabla().DoMouseDown(MouseButton::Left, 330, 100); }},
      {"a middle press", [&] { Tabla().DoMouseDown(MouseButton::Middle, 330, 100); }},
      {"Alt+W", [&] { program.fStart->ToggleGrid(true); }},
      {"a rebuilt grid", [&] { program.Form1->RisiMrezo(); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    program.Form1->Show();
    EXPECT_FALSE(Highlight().Showing());
    Keys("r");
    EXPECT_TRUE(Highlight().Showing());
    EXPECT_EQ(desktop.GetForegroundWindow(), program.Form1->Handle())
        << "the highlight took the keys from the grid";
    EXPECT_EQ(HighlightRect(), (Rect{320, 260, 480, 347}));
    Keys("rRD");
    EXPECT_EQ(HighlightRect(), (Rect{480, 260, 800, 433}));
    EXPECT_EQ(HighlightRect(), FrameRect());
    EXPECT_EQ(Highlight().ownerForm, program.Form1) << "not kept above the grid";
    EXPECT_TRUE(Highlight().clickThrough) << "the grid would not get the press";
    EXPECT_EQ(desktop.Find(Highlight().Handle())->alpha, kKeyHighlightAlpha);
    end();
    EXPECT_FALSE(Highlight().Showing());
    Tabla().DoMouseUp(MouseButton::Left, 330, 100);
    if (program.UndoIndex > 0) program.Form1->PopUndo();
  }
  // A drag shows no highlight.
  program.Form1->Show();
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  EXPECT_FALSE(Highlight().Showing());
}

// However the grid goes, the window that was in front before it takes the
// keyboard again, not the hidden overlay: here the desktop's own window had
// the activation after notepad, so the system alone would hand it there.
TEST_F(GridKeysTest, EveryWayOfEndingGivesTheTargetTheKeyboard) {
  const WindowHandle shell = desktop.AddWindow("Program Manager", {0, 0, 1920, 1080});
  const std::vector<std::pair<std::string, std::function<void()>>> endings = {
      {"a release after a drag",
       [&] {
         Tabla().DoMouseDown(MouseButton::Left, 330, 100);
         Tabla().DoMouseMove(700, 300);
         Tabla().DoMouseUp(MouseButton::Left, 700, 300);
       }},
      {"Enter", [&] { Keys("rRE"); }},
      {"Esc", [&] { Keys("rX"); }},
      {"Esc mid-drag",
       [&] {
         Tabla().DoMouseDown(MouseButton::Left, 330, 100);
         Tabla().DoMouseMove(700, 300);
         Keys("X");
       }},
      {"a right press", [&] { Tabla().DoMouseDown(MouseButton::Right, 330, 100); }},
      {"Alt+W", [&] { program.fStart->ToggleGrid(true); }},
      {"a tray click", [&] { program.fStart->ToggleGrid(false); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    program.Form1->Hide();
    desktop.Activate(notepad);
    desktop.Activate(shell);
    program.Form1->Show();
    ASSERT_EQ(desktop.GetForegroundWindow(), program.Form1->Handle());
    end();
    EXPECT_FALSE(program.Form1->Showing());
    EXPECT_EQ(desktop.GetForegroundWindow(), notepad);
    program.Form1->Timer1.DoTick();
    EXPECT_EQ(program.TargetWindow, notepad);
  }
  // A target that has gone leaves the activation to the system.
  program.Form1->Show();
  desktop.DestroyWindow(notepad);
  Keys("X");
  EXPECT_NE(desktop.GetForegroundWindow(), program.Form1->Handle());
}

// While the left button is held, Esc cancels the drag: the target goes back
// to where the press found it and the press's entry leaves the history, so
// Ctrl+U then undoes the placement before. The arrows and Enter do nothing.
TEST_F(GridKeysTest, KeysWhileTheButtonIsHeld) {
  const Rect home = NotepadRect();
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Tabla().DoMouseMove(700, 300);
  Tabla().DoMouseUp(MouseButton::Left, 700, 300);
  const Rect placed = NotepadRect();
  ASSERT_EQ(placed, (Rect{320, 87, 800, 347}));

  program.Form1->Show();
  Tabla().DoMouseDown(MouseButton::Left, 1000, 500);
  Tabla().DoMouseMove(1200, 700);
  const Rect dragged = NotepadRect();
  ASSERT_NE(dragged, placed);
  EXPECT_TRUE(Keys("rRdE"));
  EXPECT_FALSE(program.Form1->KeyCells().Active());
  EXPECT_FALSE(Highlight().Showing());
  EXPECT_EQ(FrameRect(), dragged);
  EXPECT_EQ(NotepadRect(), dragged);
  EXPECT_TRUE(program.Form1->Showing());
  EXPECT_EQ(program.UndoIndex, 2);

  EXPECT_TRUE(Keys("X"));
  EXPECT_FALSE(program.Form1->Showing());
  EXPECT_FALSE(FrameShowing());
  EXPECT_FALSE(program.Form1->Placing().LiveMove());
  EXPECT_EQ(NotepadRect(), placed);
  EXPECT_EQ(program.UndoIndex, 1);
  // The release after it, and a move before it, place nothing.
  Tabla().DoMouseMove(1500, 900);
  Tabla().DoMouseUp(MouseButton::Left, 1500, 900);
  EXPECT_EQ(NotepadRect(), placed);
  EXPECT_EQ(program.UndoIndex, 1);
  program.fStart->pUndoClick();
  EXPECT_EQ(NotepadRect(), home);

  // A press that recorded nothing (no target) takes nothing off the history.
  program.Form1->Show();
  program.Form1->CopyUndo();
  program.TargetWindow = 0;
  Tabla().DoMouseDown(MouseButton::Left, 330, 100);
  Keys("X");
  EXPECT_EQ(program.UndoIndex, 1);
}

// A 1280 x 720 monitor right of the primary, its top 360 pixels lower: the
// grid's cells above it have no screen under their middles. 24 columns of
// 133.3 over 3200 pixels, 12 rows of 86.7 over 1040: from column 14 (middle
// 1933) on, the cells lie over that monitor, from row 4 (middle 390) down.
class GridKeysLowerMonitor : public ProgramTest {
 protected:
  void SetUp() override {
    desktop.SetMonitors({sim::MakeMonitor(0, 1920, 1080), sim::MonitorAt(1920, 360, 1280, 720)});
    notepad = StartWithNotepad();
    program.Form1->Show();
    ASSERT_EQ(program.GridColumns, 24);
    desktop.cursorX = 1800;  // cell (13, 1), the primary's last column
    desktop.cursorY = 100;
  }
  Rect Frame() { return desktop.Find(program.fakeOkno->Handle())->rect; }
  void Key(unsigned vk, unsigned shift = 0) { program.Form1->DoKeyDown(vk, shift); }
  // The cells from (col0, row) to (col1, row), as the grid rounds them.
  static Rect Cells(int col0, int col1, int row) {
    const double w = 3200.0 / 24, h = 1040.0 / 12;
    const int left = static_cast<int>(std::nearbyint(col0 * w));
    const int top = static_cast<int>(std::nearbyint(row * h));
    return {left, top, left + static_cast<int>(std::nearbyint((col1 - col0 + 1) * w)),
            top + static_cast<int>(std::nearbyint(h))};
  }
  WindowHandle notepad = 0;
};

TEST_F(GridKeysLowerMonitor, TheSelectionNeverGoesWhereNoScreenIs) {
  Key(tk::kVkRight);  // the first arrow: the cell under the pointer
  EXPECT_EQ(Frame(), Cells(13, 13, 1));
  Key(tk::kVkRight);
  EXPECT_EQ(Frame(), Cells(13, 13, 1)) << "moved onto a cell no monitor shows";
  Key(tk::kVkRight, tk::kShiftKey);
  EXPECT_EQ(Frame(), Cells(13, 13, 1)) << "stretched onto a cell no monitor shows";
  for (int i = 0; i < 3; ++i) Key(tk::kVkDown);
  Key(tk::kVkRight);
  EXPECT_EQ(Frame(), Cells(14, 14, 4));
  Key(tk::kVkUp);
  EXPECT_EQ(Frame(), Cells(14, 14, 4));
  Key(tk::kVkRight, tk::kShiftKey);
  Key(tk::kVkUp, tk::kShiftKey);
  EXPECT_EQ(Frame(), Cells(14, 15, 4));
  Key(tk::kVkReturn);
  EXPECT_EQ(desktop.Find(notepad)->rect, Cells(14, 15, 4));
}

// The pointer's own cell needs a monitor under its middle too: at x 1900
// the pointer is on the primary, but its cell's middle is not.
TEST_F(GridKeysLowerMonitor, AStraddlingCellUnderThePointerIsNotTaken) {
  desktop.cursorX = 1900;
  Key(tk::kVkRight);
  EXPECT_EQ(Frame(), Cells(3, 3, 3)) << "not the cell under notepad's middle";
}

// Neither the pointer nor the target over a screened cell: the first cell
// a monitor shows, in rows from the top left, and not the grid's last.
TEST_F(GridKeysLowerMonitor, TheFirstCellIsOneAMonitorShows) {
  desktop.cursorX = 960;
  desktop.cursorY = 1060;  // on the taskbar, below the grid
  desktop.Find(notepad)->rect = {2300, 50, 2700, 250};
  Key(tk::kVkLeft);
  EXPECT_EQ(Frame(), Cells(0, 0, 0));
  Key(tk::kVkReturn);
  program.Form1->Show();
  // Right of the primary and below the second monitor's top: its first row.
  desktop.Find(notepad)->rect = {3000, 380, 3100, 420};
  Key(tk::kVkLeft);
  EXPECT_EQ(Frame(), Cells(22, 22, 4));
}

// A 1280 x 720 monitor left of the primary, its top 360 pixels lower, with
// neither the pointer (on the taskbar) nor notepad (off the grid) over a cell
// a monitor shows: the first arrow takes the first such cell in rows from
// the top left, column 10 of row 0 (24 columns of 133.3 from x -1280: column
// 10's middle is the first on the primary), not column 0 of row 4, the first
// in columns.
TEST(GridKeysFirstCell, WithALowerMonitorLeftIsTheFirstShownInRows) {
  SimProgram sp;
  sp.desktop.SetMonitors({sim::MakeMonitor(0, 1920, 1080), sim::MonitorAt(-1280, 360, 1280, 720)});
  const WindowHandle notepad = sp.StartWithNotepad();
  Program& p = sp.program;
  p.Form1->Show();
  ASSERT_EQ(p.GridColumns, 24);
  ASSERT_EQ(p.Form1->Left(), -1280);
  sp.desktop.cursorX = 960;
  sp.desktop.cursorY = 1060;
  sp.desktop.Find(notepad)->rect = {100, 1100, 500, 1300};
  EXPECT_TRUE(p.Form1->DoKeyDown(tk::kVkRight, 0));
  const double w = 3200.0 / 24;
  const int left = static_cast<int>(std::nearbyint(10 * w)) - 1280;
  EXPECT_EQ(sp.desktop.Find(p.fakeOkno->Handle())->rect,
            (Rect{left, 0, left + static_cast<int>(std::nearbyint(w)), 87}));
}

// A monitor with a taskbar of its own, right of the primary: 1280 x 720
// with 100 pixels of taskbar, so its work area ends at 620. The cells over
// its taskbar (row 7, middles at 650) are on its screen, where the pointer
// reaches them: the arrows go there too.
TEST(GridKeysOwnTaskbar, TheArrowsReachTheCellsOverASecondMonitorsTaskbar) {
  SimProgram sp;
  sp.desktop.SetMonitors({sim::MakeMonitor(0, 1920, 1080), sim::MonitorAt(1920, 0, 1280, 720, 100)});
  sp.StartWithNotepad();
  Program& p = sp.program;
  p.Form1->Show();
  ASSERT_EQ(p.GridColumns, 24);
  const double w = 3200.0 / 24, h = 1040.0 / 12;
  sp.desktop.cursorX = static_cast<int>(14.5 * w);  // cell (14, 6), on the second monitor
  sp.desktop.cursorY = static_cast<int>(6.5 * h);
  EXPECT_TRUE(p.Form1->DoKeyDown(tk::kVkDown, 0));
  EXPECT_TRUE(p.Form1->DoKeyDown(tk::kVkDown, 0));
  const int left = static_cast<int>(std::nearbyint(14 * w));
  const int top = static_cast<int>(std::nearbyint(7 * h));
  EXPECT_EQ(sp.desktop.Find(p.fakeOkno->Handle())->rect,
            (Rect{left, top, left + static_cast<int>(std::nearbyint(w)),
                  top + static_cast<int>(std::nearbyint(h))}));
}

// "GridV" 40 kept from one monitor gives 80 x 40 cells on two, more than
// the table first holds: the last cell is 48 x 26 at the far corner.
TEST(GridKeysBigGrid, ReachesTheLastCellAndAcross) {
  SimProgram sp;
  sp.SetMonitorCount(2);
  Program& p = sp.Start();
  p.GridCount = 80;
  p.Form1->RisiMrezo();
  ASSERT_GT(p.GridColumns * p.GridRows, kCellTableSize);
  const WindowHandle target = sp.desktop.AddWindow("Untitled - Notepad", kHome);
  sp.desktop.Activate(target);
  p.Form1->Timer1.DoTick();
  p.Form1->Show();
  sp.desktop.cursorX = 3839;
  sp.desktop.cursorY = 1039;
  const auto frameRect = [&] { return sp.desktop.Find(p.fakeOkno->Handle())->rect; };
  for (unsigned vk : {tk::kVkRight, tk::kVkDown, tk::kVkRight, tk::kVkDown})
    EXPECT_TRUE(p.Form1->DoKeyDown(vk, 0));
  EXPECT_EQ(frameRect(), (Rect{3792, 1014, 3840, 1040}));
  for (int i = 0; i < 100; ++i) p.Form1->DoKeyDown(tk::kVkLeft, tk::kShiftKey);
  EXPECT_EQ(frameRect(), (Rect{0, 1014, 3840, 1040}));
  EXPECT_TRUE(p.Form1->DoKeyDown(tk::kVkReturn, 0));
  EXPECT_EQ(sp.desktop.Find(target)->rect, (Rect{0, 1014, 3840, 1040}));
}

}  // namespace
}  // namespace tmy::testing
