// The hotkeys the user chooses, with real keys: a stored key shows the grid
// and leaves Alt+W to other programs; a key set in the settings dialog by
// clicking its field and pressing the keys works at once after OK, and the
// old one goes back to the other programs; a key another program holds is
// said next to its field, and one taken before OK changes nothing, after a
// close by the close box and at the next start either; Shift alone is no
// modifier; a held key shows the grid once.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <ios>
#include <optional>
#include <string>
#include <vector>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

constexpr SIZE kSettingsClient{621, 467};
constexpr const char* kTaken = "in use by another program";

// The hotkey control's value: the flags in the second byte, the key in the first.
constexpr DWORD Hk(BYTE flags, BYTE vk) { return static_cast<DWORD>(flags) << 8 | vk; }

struct HotkeyDialog {
  HWND window = nullptr;
  HWND grid = nullptr, undo = nullptr;          // the fields, the grid's above
  HWND gridNote = nullptr, undoNote = nullptr;  // the text right under each
  HWND ok = nullptr;
};

HWND TextUnder(HWND window, HWND field) {
  const Rect f = WindowRect(field);
  for (HWND c : ChildWindows(window)) {
    const Rect r = WindowRect(c);
    if (c != field && r.left == f.left && r.top >= f.top + f.height && r.top <= f.top + f.height + 8)
      return c;
  }
  return nullptr;
}

::testing::AssertionResult OpenSettings(Tilemoory& app, HotkeyDialog& d) {
  if (auto chosen = app.Choose(MenuItem::Settings); !chosen) return chosen;
  std::vector<HWND> found;
  if (!WaitUntil([&] { return (found = app.VisibleWindows("Tilemoory", kSettingsClient)).size() == 1; }))
    return ::testing::AssertionFailure() << "no settings dialog; visible:"
                                         << Describe(VisibleTopLevelWindows(app.Pid()));
  d.window = found[0];
  std::vector<HWND> fields;
  for (HWND c : ChildWindows(d.window)) {
    if (ClassOf(c) == HOTKEY_CLASSA) fields.push_back(c);
    if (ClassOf(c) == "Button" && ControlText(c) == "OK") d.ok = c;
  }
  if (fields.size() != 2 || d.ok == nullptr)
    return ::testing::AssertionFailure() << "not two hotkey fields and OK; the children:"
                                         << Describe(ChildWindows(d.window));
  const bool inOrder = WindowRect(fields[0]).top < WindowRect(fields[1]).top;
  d.grid = fields[inOrder ? 0 : 1];
  d.undo = fields[inOrder ? 1 : 0];
  d.gridNote = TextUnder(d.window, d.grid);
  d.undoNote = TextUnder(d.window, d.undo);
  if (d.gridNote == nullptr || d.undoNote == nullptr)
    return ::testing::AssertionFailure() << "no note under a field; the children:"
                                         << Describe(ChildWindows(d.window));
  return ::testing::AssertionSuccess();
}

DWORD FieldValue(HWND field) { return LOWORD(SendMessageA(field, HKM_GETHOTKEY, 0, 0)); }

// The keys typed until the field shows the combination: pressed again until
// the field has taken the focus and the program has let go of its keys.
::testing::AssertionResult Typed(HWND field, std::initializer_list<WORD> keys, DWORD shows) {
  if (WaitUntil([&] {
        Chord(keys);
        return FieldValue(field) == shows;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the field shows " << std::hex << FieldValue(field) << ", not "
                                       << shows;
}

// A click on the control, as a person makes it, with the dialog in front there.
::testing::AssertionResult ClickOn(const HotkeyDialog& d, HWND control) {
  const Rect r = WindowRect(control);
  const POINT at{r.left + r.width / 2, r.top + r.height / 2};
  if (RootAt(at) != d.window)
    return ::testing::AssertionFailure() << "the dialog is not in front at its control; there:"
                                         << Describe({RootAt(at)});
  Click(at);
  return ::testing::AssertionSuccess();
}

// A click on the dialog's close box, found where the window says it is.
::testing::AssertionResult ClickCloseBox(HWND window) {
  const Rect r = WindowRect(window);
  for (int y = r.top + 2; y < r.top + 40; y += 2)
    for (int x = r.left + r.width - 2; x > r.left + r.width - 80; x -= 2)
      if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        if (RootAt({x, y}) != window)
          return ::testing::AssertionFailure() << "the dialog is not in front at its close box";
        Click({x, y});
        return ::testing::AssertionSuccess();
      }
  return ::testing::AssertionFailure() << "no close box on the dialog";
}

// The program holds the combination: this test program cannot take it. Asked
// once start-up is over, so the probe never stands in the program's way.
bool HeldByTheProgram(UINT modifiers, UINT vk) { return !HeldHotKey(3, modifiers, vk).Held(); }

// The keys show the grid and then hide it again. A press is repeated only
// once the grid has had time to show, so no repeat hides it again.
::testing::AssertionResult Toggles(Tilemoory& app, std::initializer_list<WORD> keys) {
  const auto pressUntil = [&](bool showing) {
    return WaitUntil([&] {
      Chord(keys);
      return WaitUntil([&] { return app.OverlayShowing() == showing; }, Ms(3000));
    });
  };
  if (!pressUntil(true)) return ::testing::AssertionFailure() << "the keys did not show the grid";
  if (!pressUntil(false)) return ::testing::AssertionFailure() << "the keys did not hide the grid";
  return ::testing::AssertionSuccess();
}

// The keys held down, the last one repeating as a held key does (a key-down
// again and again, no key-up): the grid shows and stays for every repeat.
::testing::AssertionResult HeldShowsOnce(Tilemoory& app, const std::vector<WORD>& modifiers, WORD key) {
  for (WORD m : modifiers) KeyDown(m);
  KeyDown(key);
  const bool shown = WaitUntil([&] { return app.OverlayShowing(); }, Ms(3000));
  int hiddenAt = -1;
  for (int repeat = 0; shown && repeat < 15 && hiddenAt < 0; ++repeat) {
    KeyDown(key);
    // The repeats' pace, and a hide they would bring.
    if (WaitUntil([&] { return !app.OverlayShowing(); }, Ms(60))) hiddenAt = repeat;
  }
  KeyUp(key);
  for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) KeyUp(*m);
  if (!shown) return ::testing::AssertionFailure() << "the held keys did not show the grid";
  if (hiddenAt >= 0) return ::testing::AssertionFailure() << "repeat " << hiddenAt << " hid the grid";
  if (WaitUntil([&] { return !app.OverlayShowing(); }, Ms(500)))
    return ::testing::AssertionFailure() << "the grid hid after the keys were let go";
  return ::testing::AssertionSuccess();
}

// Alt+W reaches another program that takes it, and shows no grid.
::testing::AssertionResult AltWLeftToOthers(Tilemoory& app) {
  HeldHotKey altW(1, MOD_ALT, 'W');
  if (!altW.Held()) return ::testing::AssertionFailure() << "Alt+W is still held by the program";
  // Pressed again until it arrives: a modifier of the chord before can
  // still count as down for the first press.
  if (!WaitUntil([&] {
        Tilemoory::PressShowGrid();
        return WaitUntil([&] { return altW.Fired(); }, Ms{500});
      }))
    return ::testing::AssertionFailure() << "Alt+W did not reach the program that took it";
  if (app.OverlayShowing()) return ::testing::AssertionFailure() << "Alt+W showed the grid";
  return ::testing::AssertionSuccess();
}

TEST(ChosenHotkeys, AStoredKeyShowsTheGridAndAltWIsLeftToOthers) {
  CleanRegistry registry;
  WriteDword(kSettingsKey, "HotkeyGrid", Hk(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'G'));
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  ASSERT_TRUE(HeldByTheProgram(MOD_CONTROL | MOD_SHIFT, 'G')) << "the stored key is not registered";
  EXPECT_TRUE(Toggles(app, {VK_CONTROL, VK_SHIFT, 'G'}));
  EXPECT_TRUE(AltWLeftToOthers(app));
}

// Once for the default key and once for a chosen one; then, let go and
// pressed again, the key hides the grid.
TEST(ChosenHotkeys, AHeldKeyShowsTheGridOnce) {
  struct Case {
    const char* name;
    std::optional<DWORD> stored;
    std::vector<WORD> modifiers;
    WORD key;
  };
  for (const Case& c : {Case{"Alt+W", std::nullopt, {VK_MENU}, 'W'},
                        Case{"Ctrl+Shift+G", Hk(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'G'), {VK_CONTROL, VK_SHIFT}, 'G'}}) {
    SCOPED_TRACE(c.name);
    CleanRegistry registry;
    if (c.stored) WriteDword(kSettingsKey, "HotkeyGrid", *c.stored);
    Tilemoory app;
    ASSERT_TRUE(app.WaitReady());
    EXPECT_TRUE(HeldShowsOnce(app, c.modifiers, c.key));
    EXPECT_TRUE(WaitUntil([&] {
      for (WORD m : c.modifiers) KeyDown(m);
      KeyDown(c.key);
      KeyUp(c.key);
      for (auto m = c.modifiers.rbegin(); m != c.modifiers.rend(); ++m) KeyUp(*m);
      return WaitUntil([&] { return !app.OverlayShowing(); }, Ms(1000));
    })) << "pressed again, the key did not hide the grid";
  }
}

TEST(ChosenHotkeys, AKeySetInTheDialogWorksAtOnceAndTheOldOneIsReleased) {
  CleanRegistry registry;
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  HotkeyDialog d;
  ASSERT_TRUE(OpenSettings(app, d));
  EXPECT_EQ(FieldValue(d.grid), Hk(HOTKEYF_ALT, 'W'));
  EXPECT_EQ(FieldValue(d.undo), Hk(HOTKEYF_CONTROL, 'U'));

  ASSERT_TRUE(ClickOn(d, d.grid));
  // The program's own keys reach the field once it has the keyboard: Alt+W
  // leaves the grid behind the dialog as it is.
  EXPECT_TRUE(Typed(d.grid, {VK_CONTROL, 'U'}, Hk(HOTKEYF_CONTROL, 'U'))) << "Ctrl+U";
  Chord({VK_MENU, 'W'});
  EXPECT_TRUE(WaitUntil([&] { return FieldValue(d.grid) == Hk(HOTKEYF_ALT, 'W'); }))
      << "Alt+W did not reach the field; it shows " << std::hex << FieldValue(d.grid);
  EXPECT_TRUE(app.OverlayShowing()) << "Alt+W hid the grid";

  Chord({VK_CONTROL, VK_SHIFT, 'J'});
  ASSERT_TRUE(WaitUntil([&] { return FieldValue(d.grid) == Hk(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'J'); }))
      << "the field shows " << std::hex << FieldValue(d.grid);
  ASSERT_TRUE(ClickOn(d, d.ok));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(d.window) && !app.OverlayShowing(); }))
      << "still visible after OK:" << Describe(VisibleTopLevelWindows(app.Pid()));
  EXPECT_EQ(ReadValue(kSettingsKey, "HotkeyGrid").value_or(RegValue{}).Dword(),
            std::optional<DWORD>(Hk(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'J')));

  EXPECT_TRUE(HeldByTheProgram(MOD_CONTROL | MOD_SHIFT, 'J')) << "the new key is not registered";
  EXPECT_TRUE(Toggles(app, {VK_CONTROL, VK_SHIFT, 'J'}));
  EXPECT_TRUE(AltWLeftToOthers(app));
  HeldHotKey ctrlU(2, MOD_CONTROL, 'U');
  EXPECT_FALSE(ctrlU.Held()) << "the undo key, unchanged, is no longer the program's";
}

TEST(ChosenHotkeys, AKeyHeldByAnotherProgramIsSaidNextToItsField) {
  CleanRegistry registry;
  HeldHotKey altW(1, MOD_ALT, 'W');
  ASSERT_TRUE(altW.Held()) << "this test program could not take Alt+W";
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  HotkeyDialog d;
  ASSERT_TRUE(OpenSettings(app, d));
  EXPECT_EQ(ControlText(d.gridNote), kTaken);
  EXPECT_EQ(ControlText(d.undoNote), "");

  // A new key that another program takes once it is in the field, before
  // OK: after OK the dialog stays and says so.
  ASSERT_TRUE(ClickOn(d, d.undo));
  EXPECT_TRUE(Typed(d.undo, {VK_CONTROL, VK_SHIFT, 'K'}, Hk(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'K')));
  HeldHotKey ctrlShiftK(2, MOD_CONTROL | MOD_SHIFT, 'K');
  ASSERT_TRUE(ctrlShiftK.Held()) << "this test program could not take Ctrl+Shift+K";
  ASSERT_TRUE(ClickOn(d, d.ok));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(d.undoNote) == kTaken; }))
      << "the note under the undo field reads \"" << ControlText(d.undoNote) << "\"";
  EXPECT_TRUE(IsWindowVisible(d.window)) << "OK closed the dialog over a refused key";
}

// A key typed into the field and taken by another program before OK: OK
// keeps the dialog with the note, the field keeps the key and the keyboard,
// with the program's keys lent to it. Closed by its close box, the dialog
// leaves Alt+W showing the grid, nothing stored, and the next start has it.
TEST(ChosenHotkeys, AKeyTakenBeforeOkChangesNothing) {
  CleanRegistry registry;
  {
    Tilemoory app;
    ASSERT_TRUE(app.WaitReady());
    HotkeyDialog d;
    ASSERT_TRUE(OpenSettings(app, d));
    ASSERT_TRUE(ClickOn(d, d.grid));
    constexpr DWORD kCtrlShiftK = Hk(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'K');
    ASSERT_TRUE(Typed(d.grid, {VK_CONTROL, VK_SHIFT, 'K'}, kCtrlShiftK));
    HeldHotKey ctrlShiftK(2, MOD_CONTROL | MOD_SHIFT, 'K');
    ASSERT_TRUE(ctrlShiftK.Held()) << "this test program could not take Ctrl+Shift+K";
    ASSERT_TRUE(ClickOn(d, d.ok));
    ASSERT_TRUE(WaitUntil([&] { return ControlText(d.gridNote) == kTaken; }))
        << "the note under the grid field reads \"" << ControlText(d.gridNote) << "\"";
    EXPECT_TRUE(IsWindowVisible(d.window)) << "OK closed the dialog over a refused key";
    EXPECT_EQ(FieldValue(d.grid), kCtrlShiftK) << "the field no longer shows the refused key";
    EXPECT_FALSE(ReadValue(kSettingsKey, "HotkeyGrid").has_value()) << "OK stored the refused key";

    // The field has the keyboard again, and the program's keys reach it:
    // Alt+W typed there, once, leaves the grid behind the dialog as it is.
    Chord({VK_MENU, 'W'});
    EXPECT_TRUE(WaitUntil([&] { return FieldValue(d.grid) == Hk(HOTKEYF_ALT, 'W'); }))
        << "Alt+W did not reach the field; it shows " << std::hex << FieldValue(d.grid);
    EXPECT_TRUE(app.OverlayShowing()) << "Alt+W typed into the field hid the grid";
    // Chosen again, not confirmed: the close box leaves it unused.
    EXPECT_TRUE(Typed(d.grid, {VK_CONTROL, VK_SHIFT, 'J'}, Hk(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'J')));

    ASSERT_TRUE(ClickCloseBox(d.window));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(d.window) && !app.OverlayShowing(); }))
        << "still visible after the close box:" << Describe(VisibleTopLevelWindows(app.Pid()));
    EXPECT_TRUE(HeldByTheProgram(MOD_ALT, 'W')) << "Alt+W is no longer the program's";
    EXPECT_TRUE(Toggles(app, {VK_MENU, 'W'}));
    EXPECT_FALSE(ReadValue(kSettingsKey, "HotkeyGrid").has_value()) << "the close box stored a key";
  }
  Tilemoory next;
  ASSERT_TRUE(next.WaitReady());
  EXPECT_TRUE(HeldByTheProgram(MOD_ALT, 'W')) << "the next start has no Alt+W";
  EXPECT_TRUE(Toggles(next, {VK_MENU, 'W'}));
}

// Shift alone with a letter would take the capital from every program: the
// field puts Ctrl+Alt in its place, as for a letter alone.
TEST(ChosenHotkeys, ShiftAloneIsRefusedInTheField) {
  CleanRegistry registry;
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  HotkeyDialog d;
  ASSERT_TRUE(OpenSettings(app, d));
  ASSERT_TRUE(ClickOn(d, d.undo));
  EXPECT_TRUE(Typed(d.undo, {VK_SHIFT, 'Q'}, Hk(HOTKEYF_CONTROL | HOTKEYF_ALT, 'Q'))) << "Shift+Q";
  ASSERT_TRUE(ClickOn(d, d.ok));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(d.window); }));
  EXPECT_EQ(ReadValue(kSettingsKey, "HotkeyUndo").value_or(RegValue{}).Dword(),
            std::optional<DWORD>(Hk(HOTKEYF_CONTROL | HOTKEYF_ALT, 'Q')));
  EXPECT_TRUE(HeldByTheProgram(MOD_CONTROL | MOD_ALT, 'Q'));
  HeldHotKey shiftQ(3, MOD_SHIFT, 'Q');
  EXPECT_TRUE(shiftQ.Held()) << "Shift+Q is the program's";
}

}  // namespace
}  // namespace e2e
