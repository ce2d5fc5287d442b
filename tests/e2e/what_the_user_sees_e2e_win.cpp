// What a person notices, end to end: the cells picked with the arrow keys
// stand out on the screen's pixels, at the default settings and at a fully
// transparent grid drawn in the highlight's own colour, and leave nothing
// behind; and however a placement ends, the next key typed goes to the
// window that was placed, not to the hidden grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

// The selection's highlight as Xvfb shows it (no compositor: opaque), 0x00RRGGBB.
constexpr unsigned kHighlight = 0x0078D7;

int Distance(unsigned a, unsigned b) {
  int most = 0;
  for (int shift : {0, 8, 16})
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

// The cells picked by keys against one the keys left alone, read from the
// screen: `selected` shows the highlight, `other` clearly does not.
::testing::AssertionResult StandsOut(POINT selected, POINT other) {
  unsigned sel = 0, oth = 0;
  if (WaitUntil([&] {
        const Screenshot shot = Screenshot::Take();
        sel = shot.At(selected.x, selected.y);
        oth = shot.At(other.x, other.y);
        return Distance(sel, kHighlight) < 24 && Distance(sel, oth) > 96;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hex << "the selected cell shows 0x" << sel << ", another cell 0x" << oth
         << "; screenshot " << SaveScreen(TestName());
}

// The pixel at `p` is what it was before the grid showed.
::testing::AssertionResult ShowsAgain(POINT p, unsigned before) {
  unsigned now = 0;
  if (WaitUntil([&] { return (now = Screenshot::Take().At(p.x, p.y)) == before; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << "0x" << now << " is left where 0x" << before
                                       << " was; screenshot " << SaveScreen(TestName());
}

// Picks cell (8, 6) and the one right of it with the pointer on the first,
// away from notepad, and checks them on the screen; then `end` (Enter or Esc)
// ends the selection and the screen is as it was.
void PickAndEnd(Tilemoory& app, const Grid& grid, WORD end) {
  const POINT picked = grid.CellPoint(9, 6), other = grid.CellPoint(9, 8);
  ParkMouse();
  const unsigned before = Screenshot::Take().At(picked.x, picked.y);
  ASSERT_TRUE(ShowGridWithHotkey(app, grid.CellPoint(1, 1)));
  MoveToCell(grid, 8, 6);
  Chord({VK_RIGHT});  // the cell under the pointer
  Chord({VK_SHIFT, VK_RIGHT});
  const Rect want = grid.Selection(8, 6, 9, 6);
  ASSERT_TRUE(WaitUntil([&] { return WindowRect(app.PreviewFrame()) == want; }))
      << "the selection is at " << WindowRect(app.PreviewFrame()) << ", not " << want;
  EXPECT_TRUE(StandsOut(picked, other)) << "the program's windows:" << Describe(TopLevelWindows(app.Pid()));
  EXPECT_TRUE(StandsOut(grid.CellPoint(8, 6), other));
  Chord({end});
  EXPECT_TRUE(WaitUntil([&] { return !app.OverlayShowing(); })) << "the grid stayed";
  if (end == VK_ESCAPE) {
    EXPECT_TRUE(ShowsAgain(picked, before));
  }
  const HWND highlight = app.VisibleWindow("Tilemoor selection");
  EXPECT_EQ(highlight, nullptr) << "the highlight stayed";
}

class WhatTheUserSees : public NotepadTargetTest {
 protected:
  HWND NotepadEdit() const { return FindWindowExA(notepad_->Window(), nullptr, "Edit", nullptr); }
  std::string Typed() const { return ControlText(NotepadEdit()); }

  // The left button pressed on one cell and held over another: notepad
  // follows.
  void HoldOver(Cell from, Cell to) {
    MoveToCell(grid_, from);
    Press(Button::Left);
    MoveToCell(grid_, to);
    const Rect want = grid_.Selection(from.col, from.row, to.col, to.row);
    EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == want; }))
        << "notepad is at " << notepad_->Bounds() << ", the selection is " << want;
  }

  // The grid in front, then `end`, then a key typed: it lands in notepad.
  void EndThenType(const std::string& name, const std::function<void()>& end, char letter) {
    SCOPED_TRACE(name);
    ParkMouse();
    ASSERT_TRUE(ShowGridWithHotkey(App(), grid_.CellPoint(1, 1)));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == App().Overlay(); }))
        << "the grid does not have the keyboard";
    end();
    ASSERT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "the grid stayed";
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == notepad_->Window(); }))
        << "in front instead of notepad:" << Describe({GetForegroundWindow()});
    const std::string before = Typed();
    Chord({static_cast<WORD>(letter)});
    EXPECT_TRUE(WaitUntil([&] { return Typed().size() == before.size() + 1; }))
        << "the key did not reach notepad; its text is \"" << Typed() << "\"";
  }
};

TEST_F(WhatTheUserSees, TheKeyboardSelectionStandsOutAndLeavesNothingAfterEnterOrEsc) {
  ASSERT_NO_FATAL_FAILURE(PickAndEnd(App(), grid_, VK_ESCAPE));
  ASSERT_NO_FATAL_FAILURE(PickAndEnd(App(), grid_, VK_RETURN));
  EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == grid_.Selection(8, 6, 9, 6); }))
      << "Enter left notepad at " << notepad_->Bounds();
  UndoAndExpect(kHome);
}

// Every way a placement ends gives notepad the keyboard back.
TEST_F(WhatTheUserSees, AfterEveryWayOfEndingTheNextKeyGoesToTheTarget) {
  const std::vector<std::pair<std::string, std::function<void()>>> endings = {
      {"a drag's release",
       [&] {
         MoveToCell(grid_, 2, 2);
         Press(Button::Left);
         MoveToCell(grid_, 4, 4);
         Release(Button::Left);
       }},
      {"Enter",
       [&] {
         Chord({VK_RIGHT});
         Chord({VK_SHIFT, VK_DOWN});
         Chord({VK_RETURN});
       }},
      {"Esc", [&] { Chord({VK_ESCAPE}); }},
      {"a right press", [&] { Click(grid_.CellPoint(5, 5), Button::Right); }},
      {"Alt+W", [&] { Tilemoory::PressShowGrid(); }},
      {"the tray icon", [&] { App().ClickTrayIcon(); }},
  };
  char letter = 'A';
  for (const auto& [name, end] : endings) ASSERT_NO_FATAL_FAILURE(EndThenType(name, end, letter++));
}

// Esc while the button is held: notepad goes back to where the press found
// it, the release places nothing, and Ctrl+U undoes the placement before.
TEST_F(WhatTheUserSees, EscDuringADragPutsTheTargetBackAndLeavesItTheKeyboard) {
  ParkMouse();
  ASSERT_TRUE(ShowGridWithHotkey(App(), grid_.CellPoint(1, 1)));
  MoveToCell(grid_, 1, 1);
  Press(Button::Left);
  MoveToCell(grid_, 3, 3);
  Release(Button::Left);
  const Rect placed = grid_.Selection(1, 1, 3, 3);
  ASSERT_TRUE(WaitUntil([&] { return notepad_->Bounds() == placed; }))
      << "the drag left notepad at " << notepad_->Bounds();

  ASSERT_NO_FATAL_FAILURE(EndThenType(
      "Esc mid-drag",
      [&] {
        HoldOver({6, 2}, {8, 5});
        Chord({VK_RIGHT});
        Chord({VK_RETURN});
        EXPECT_TRUE(App().OverlayShowing()) << "Enter under the held button ended the drag";
        Chord({VK_ESCAPE});
        EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); }));
        MoveToCell(grid_, 9, 6);
        Release(Button::Left);
      },
      'Z'));
  EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == placed; }))
      << "after Esc notepad is at " << notepad_->Bounds() << ", not " << placed;
  UndoAndExpect(kHome);
}

// Right after the grid goes by a right press, or by Esc while the left
// button is held, a click on notepad reaches it at once: nothing of the
// program's holds the mouse. The click puts notepad's caret before its text,
// where the next key then lands.
TEST_F(WhatTheUserSees, AClickOnTheTargetReachesItRightAfterARightPressOrEscMidDrag) {
  const std::vector<std::pair<std::string, std::function<void()>>> endings = {
      {"a right press", [&] { Click(grid_.CellPoint(5, 5), Button::Right); }},
      {"Esc mid-drag",
       [&] {
         HoldOver({6, 2}, {8, 5});
         Chord({VK_ESCAPE});
         EXPECT_TRUE(WaitUntil([&] { return notepad_->Bounds() == kHome; }))
             << "after Esc notepad is at " << notepad_->Bounds();
         Release(Button::Left);
       }},
  };
  char letter = 'K';
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(EndThenType(name, end, 'Q'));
    const POINT start = {ClientRectOnScreen(NotepadEdit()).left + 2,
                         ClientRectOnScreen(NotepadEdit()).top + 3};
    Click(start);
    Chord({static_cast<WORD>(letter)});
    const char typed = static_cast<char>(letter - 'A' + 'a');
    EXPECT_TRUE(WaitUntil([&] { return !Typed().empty() && Typed().front() == typed; }))
        << "the click did not reach notepad; its text is \"" << Typed() << "\"";
    ++letter;
  }
}

// A maximised notepad dragged over the grid: the restore leaves the keyboard
// with the grid, so Esc reaches it and gives notepad back maximised; then
// notepad has the keyboard.
TEST_F(WhatTheUserSees, AMaximisedTargetDraggedThenEscIsMaximisedAgainWithTheKeyboard) {
  ShowWindow(notepad_->Window(), SW_MAXIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(notepad_->Window()) != 0; }));
  const Rect maximised = notepad_->Bounds();
  ASSERT_TRUE(notepad_->BringToFront());
  ASSERT_NO_FATAL_FAILURE(EndThenType(
      "Esc mid-drag",
      [&] {
        HoldOver({2, 1}, {5, 4});
        EXPECT_FALSE(IsZoomed(notepad_->Window()));
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == App().Overlay(); }))
            << "the restore took the keyboard from the grid; in front:"
            << Describe({GetForegroundWindow()});
        Chord({VK_ESCAPE});
        EXPECT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "Esc did not reach the grid";
        Release(Button::Left);
      },
      'M'));
  EXPECT_TRUE(WaitUntil([&] { return IsZoomed(notepad_->Window()) && notepad_->Bounds() == maximised; }))
      << "after Esc notepad is at " << notepad_->Bounds() << ", maximised: "
      << (IsZoomed(notepad_->Window()) != 0);
}

// A grid drawn fully transparent in the highlight's own colour: the picked
// cells still stand out.
TEST(WhatTheUserSeesSettings, TheSelectionStandsOutAtAnyTransparencyAndColour) {
  CleanRegistry registry;
  WriteDword(kSettingsKey, "GridT", 255);
  WriteDword(kSettingsKey, "Gridcolor", 0xD77800);
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  const Desktop desktop = ReadDesktop();
  const Grid grid(12 * desktop.monitors, desktop);
  ASSERT_NO_FATAL_FAILURE(PickAndEnd(app, grid, VK_ESCAPE));
}

}  // namespace
}  // namespace e2e
