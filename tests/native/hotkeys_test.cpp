// The hotkeys the user chooses: the stored values and the bad ones, the
// registration at start, its replacement on OK, a key another program holds,
// the keys lent to a focused hotkey field, a held key, and the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "settings/hotkeys.h"
#include "settings/uoptions.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

// Each test runs the program on a simulated registry, desktop and widgets, then reads the
// desktop's call log and held keys to see what was registered. Id 701 is the key for the grid and
// 702 the one for undo. One packed value goes from the registry or a dialog field through the
// checks to RegisterHotKey, the tray menu and the help text. Registry values and keys held by
// others must be in place before Start, which loads and registers. Dialog steps must be queued
// before the menu click that opens the dialog.
constexpr const char* kKey = "Software\\Tilemoor";

// The hotkey control's value: flags in the second byte, the key in the first.
constexpr std::uint32_t Hk(unsigned flags, unsigned vk) { return flags << 8 | vk; }
constexpr unsigned kShift = tk::kHotkeyfShift, kCtrl = tk::kHotkeyfControl, kAlt = tk::kHotkeyfAlt,
                   kExt = tk::kHotkeyfExt;

// A registry DWORD as its four bytes, lowest first. Ctrl+U is 0x0255, so it is stored as 55 02 00
// 00.
sim::SimValue Dword(std::uint32_t v) {
  return {kRegDword, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

// Looks for the exact text anywhere in the log, so neither the order nor the number of calls
// matters here. Tests that depend on order compare the whole log instead.
bool Called(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Every key is asked for without the auto-repeat's presses.
std::string Registered(int id, unsigned mods, unsigned vk) {
  return "RegisterHotKey " + std::to_string(id) + " " + std::to_string(mods | kModNoRepeat) + " " +
         std::to_string(vk);
}
std::string Registered(int id, std::uint32_t key) { return Registered(id, HotkeyModifiers(key), HotkeyKey(key)); }
std::string Unregistered(int id) { return "UnregisterHotKey " + std::to_string(id); }

// The combinations registered on the desktop now, whatever their ids.
std::vector<std::pair<unsigned, unsigned>> HeldCombinations(const sim::SimDesktop& desktop) {
  std::vector<std::pair<unsigned, unsigned>> held;
  for (const auto& [id, combination] : desktop.hotkeyKeys) held.push_back(combination);
  std::sort(held.begin(), held.end());
  return held;
}
std::pair<unsigned, unsigned> Combination(std::uint32_t key) { return {HotkeyModifiers(key), HotkeyKey(key)}; }

TEST(HotkeyValues, ModifiersAndNames) {
  struct Case {
    std::uint32_t value;
    unsigned mods;
    const char* name;
  };
  const Case cases[] = {
      {kDefaultGridKey, kModAlt, "Alt+W"},
      {kDefaultUndoKey, kModControl, "Ctrl+U"},
      {Hk(kCtrl | kShift, 0x74), kModControl | kModShift, "Ctrl+Shift+F5"},
      {Hk(kCtrl | kShift | kAlt, 'G'), kModAlt | kModControl | kModShift, "Ctrl+Shift+Alt+G"},
      // The extended-key flag has no modifier of RegisterHotKey's.
      {Hk(kCtrl | kExt, 0x25), kModControl, "Ctrl+Left"},
      {Hk(kAlt, 0xDB), kModAlt, "Alt+["},
      {Hk(kAlt, 0xFE), kModAlt, "Alt+Key FE"},
      {Hk(kCtrl, 0x07), kModControl, "Ctrl+Key 07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(UsableHotkey(c.value));
    EXPECT_EQ(HotkeyModifiers(c.value), c.mods);
    EXPECT_EQ(HotkeyKey(c.value), c.value & 0xFF);
    EXPECT_EQ(HotkeyName(c.value), c.name);
  }
}

// Shift alone would take the capital letters from every program: refused as
// no modifier is, wherever a value comes from.
TEST(HotkeyValues, ShiftAloneIsNoModifier) {
  for (const std::uint32_t value : {Hk(kShift, 'Q'), Hk(kShift | kExt, 0x25), Hk(0, 'Q'), Hk(kExt, 'Q')}) {
    SCOPED_TRACE(HotkeyName(value));
    EXPECT_FALSE(UsableHotkey(value));
    EXPECT_EQ(UsableOr(value, kDefaultGridKey), kDefaultGridKey);
  }
  for (const std::uint32_t value : {Hk(kShift | kCtrl, 'Q'), Hk(kShift | kAlt, 'Q')}) {
    SCOPED_TRACE(HotkeyName(value));
    EXPECT_TRUE(UsableHotkey(value));
  }
}

// What the registry holds before the start, and the two combinations the program must end up with.
// A name left out of the list is a value that does not exist.
struct LoadCase {
  const char* name;
  std::vector<std::pair<const char*, sim::SimValue>> values;
  std::uint32_t grid, undo;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class HotkeyLoad : public ::testing::TestWithParam<LoadCase> {};

// The keys read are the keys registered at start, and start-up goes on
// whatever the values hold.
TEST_P(HotkeyLoad, StoredOrDefaultKeysAreRegistered) {
  const LoadCase& c = GetParam();
  SimProgram sp;
  for (const auto& [name, value] : c.values) sp.registry.Put(kKey, name, value);
  Program& p = sp.Start();
  EXPECT_EQ(p.GridKey, c.grid);
  EXPECT_EQ(p.UndoKey, c.undo);
  EXPECT_TRUE(Called(sp.desktop.calls, Registered(701, HotkeyModifiers(c.grid), HotkeyKey(c.grid))));
  EXPECT_TRUE(Called(sp.desktop.calls, Registered(702, HotkeyModifiers(c.undo), HotkeyKey(c.undo))));
  EXPECT_EQ(sp.desktop.hotkeys.size(), 2u);
  EXPECT_EQ(sp.registry.openKeys(), 0);
  EXPECT_EQ(p.fStart->PopUp1.items[kMenuShowGrid].shortcut, HotkeyName(c.grid));
  EXPECT_EQ(p.fStart->PopUp1.items[kMenuUndo].shortcut, HotkeyName(c.undo));
}

INSTANTIATE_TEST_SUITE_P(
    Registry, HotkeyLoad,
    ::testing::Values(
        LoadCase{"NoKey", {}, kDefaultGridKey, kDefaultUndoKey},
        LoadCase{"BothStored",
                 {{"HotkeyGrid", Dword(Hk(kCtrl | kAlt, 'G'))},
                  {"HotkeyUndo", Dword(Hk(kCtrl | kShift | kExt, 0x74))}},
                 Hk(kCtrl | kAlt, 'G'), Hk(kCtrl | kShift | kExt, 0x74)},
        LoadCase{"ShiftAlone",
                 {{"HotkeyGrid", Dword(Hk(kShift, 'Q'))}, {"HotkeyUndo", Dword(Hk(kShift | kExt, 0x74))}},
                 kDefaultGridKey, kDefaultUndoKey},
        LoadCase{"OnlyUndo", {{"HotkeyUndo", Dword(Hk(kAlt, 'Z'))}}, kDefaultGridKey, Hk(kAlt, 'Z')},
        LoadCase{"NoKeyAtAll", {{"HotkeyGrid", Dword(0)}}, kDefaultGridKey, kDefaultUndoKey},
        LoadCase{"KeyWithoutModifier", {{"HotkeyGrid", Dword('W')}}, kDefaultGridKey, kDefaultUndoKey},
        LoadCase{"OnlyTheExtendedFlag", {{"HotkeyGrid", Dword(Hk(kExt, 'W'))}}, kDefaultGridKey,
                 kDefaultUndoKey},
        LoadCase{"BareModifiers",
                 {{"HotkeyGrid", Dword(Hk(kAlt, 0x11))}, {"HotkeyUndo", Dword(Hk(kCtrl, 0xA4))}},
                 kDefaultGridKey, kDefaultUndoKey},
        LoadCase{"UnknownFlagsAndHighBits",
                 {{"HotkeyGrid", Dword(Hk(kAlt | 0x10, 'W'))}, {"HotkeyUndo", Dword(0x10000 | Hk(kCtrl, 'U'))}},
                 kDefaultGridKey, kDefaultUndoKey},
        LoadCase{"WrongTypes",
                 {{"HotkeyGrid", {kRegSz, {'A', 'l', 't', 0}}}, {"HotkeyUndo", {kRegBinary, {0x55, 0x02}}}},
                 kDefaultGridKey, kDefaultUndoKey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HotkeyStore, OkWritesBothAndTheNextStartRegistersThem) {
  SimProgram sp;
  Program& p = sp.Start();
  const std::uint32_t grid = Hk(kCtrl | kAlt, 'G'), undo = Hk(kCtrl | kShift, 'Z');
  sp.OnIdleOnce([&] {
    p.foptions->gridKeyField.DoUserValue(grid);
    p.foptions->undoKeyField.DoUserValue(undo);
    p.foptions->BitBtn1.DoClick();
  });
  p.fStart->PopUp1.DoClick(kMenuSettings);
  ASSERT_FALSE(p.foptions->Showing());
  for (const auto& [name, value] : {std::pair{"HotkeyGrid", grid}, std::pair{"HotkeyUndo", undo}}) {
    SCOPED_TRACE(name);
    const sim::SimValue* stored = sp.registry.Get(kKey, name);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->type, kRegDword);
    EXPECT_EQ(stored->data, Dword(value).data);
  }

  SimProgram next;
  next.registry = sp.registry;
  next.Start();
  EXPECT_TRUE(Called(next.desktop.calls, Registered(701, kModControl | kModAlt, 'G')));
  EXPECT_TRUE(Called(next.desktop.calls, Registered(702, kModControl | kModShift, 'Z')));
}

class HotkeyDialog : public ProgramTest {
 protected:
  Tfoptions& dialog() { return *program.foptions; }
  TfStart& tray() { return *program.fStart; }
  // The tray form's window holds the key, under whichever id.
  bool Holds(std::uint32_t key) {
    for (const auto& [id, combination] : desktop.hotkeyKeys)
      if (combination == Combination(key)) return desktop.hotkeys[id] == tray().Handle();
    return false;
  }
  void OpenSettings(std::vector<std::function<void()>> steps) {
    Script(std::move(steps));
    tray().PopUp1.DoClick(kMenuSettings);
  }
};

TEST_F(HotkeyDialog, OkReleasesTheOldKeysAndTheNewOnesWorkAtOnce) {
  Start();
  const std::uint32_t grid = Hk(kCtrl | kAlt, 'G');
  OpenSettings({[&] {
    EXPECT_EQ(widgets.StateOf(dialog().gridKeyField).hotKey, kDefaultGridKey) << "the field shows Alt+W";
    EXPECT_EQ(widgets.StateOf(dialog().undoKeyField).hotKey, kDefaultUndoKey) << "the field shows Ctrl+U";
    dialog().gridKeyField.DoUserValue(grid);
    // Cleared by the user: the default stands.
    dialog().undoKeyField.DoUserValue(0);
    desktop.calls.clear();
    dialog().BitBtn1.DoClick();
  }});
  EXPECT_FALSE(dialog().Showing());
  // The new key is had before the old one goes; the unchanged one is kept.
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{Registered(711, kModControl | kModAlt, 'G'),
                                                     Unregistered(701)}));
  EXPECT_TRUE(Holds(grid));
  EXPECT_FALSE(Holds(kDefaultGridKey));
  EXPECT_TRUE(Holds(kDefaultUndoKey));
  EXPECT_EQ(widgets.StateOf(dialog().undoKeyField).hotKey, kDefaultUndoKey);

  // The new key toggles; the menu and the help name it.
  program.Form1->Hide();
  StartWndProc(program, kWmHotkey, 711, 0);
  EXPECT_TRUE(program.Form1->Showing());
  EXPECT_EQ(tray().PopUp1.items[kMenuShowGrid].shortcut, "Ctrl+Alt+G");
  tray().PopUp1.DoClick(kMenuHelp);
  ASSERT_EQ(widgets.messageBoxes.size(), 1u);
  const std::string& help = widgets.messageBoxes[0].text;
  EXPECT_NE(help.find("combination \"Ctrl+Alt+G\" or click"), std::string::npos) << help;
  EXPECT_NE(help.find("shortcut \"Ctrl+U\" to undo"), std::string::npos) << help;
}

// Typed into a focused field, the program's own keys must reach it: they
// are released while it has the keyboard and taken again after.
TEST_F(HotkeyDialog, AFocusedFieldHasTheProgramsOwnKeys) {
  Start();
  OpenSettings({[&] {
    EXPECT_EQ(dialog().ActiveControl(), &dialog().ColorButton1);
    dialog().DoKeyDown(tk::kVkTab, 0);
    ASSERT_EQ(dialog().ActiveControl(), &dialog().gridKeyField);
    dialog().gridKeyField.DoEnter();
    EXPECT_TRUE(desktop.hotkeys.empty()) << "the keys are still held while the field has the keyboard";
    // Alt+W, Space with Ctrl and the letters reach the field, not the dialog.
    for (const auto& [key, shift] : {std::pair{unsigned{'W'}, tk::kAltKey}, std::pair{tk::kVkSpace, tk::kCtrlKey},
                                     std::pair{unsigned{'U'}, 0u}, std::pair{tk::kVkSpace, 0u}}) {
      EXPECT_FALSE(dialog().DoKeyDown(key, shift)) << "key " << key;
      EXPECT_FALSE(dialog().DoKeyUp(key)) << "key " << key;
    }
    EXPECT_TRUE(dialog().Showing());
    // Tab moves on, the keys come back.
    dialog().gridKeyField.DoExit();
    EXPECT_TRUE(dialog().DoKeyDown(tk::kVkTab, 0));
    EXPECT_EQ(dialog().ActiveControl(), &dialog().undoKeyField);
    EXPECT_EQ(desktop.hotkeys.size(), 2u);
    dialog().undoKeyField.DoEnter();
    EXPECT_TRUE(desktop.hotkeys.empty());
    // Closed with the focus still there, the dialog gives them back.
    dialog().Close();
  }});
  EXPECT_TRUE(Holds(kDefaultGridKey));
  EXPECT_TRUE(Holds(kDefaultUndoKey));
}

TEST_F(HotkeyDialog, AKeyHeldElsewhereIsSaidFromTheOpeningOn) {
  desktop.takenKeys = {{kModAlt, 'W'}};
  Start();
  EXPECT_EQ(desktop.hotkeys.count(701), 0u);
  EXPECT_EQ(tray().Hotkeys().Refused(Hotkey::Grid), Refusal::HeldElsewhere);
  OpenSettings({[&] {
    EXPECT_EQ(dialog().gridKeyNote.Text(), "in use by another program");
    EXPECT_EQ(dialog().undoKeyNote.Text(), "");
    // OK with the same keys closes: nothing new was refused.
    dialog().BitBtn1.DoClick();
  }});
  EXPECT_FALSE(dialog().Showing());
  EXPECT_EQ(dialog().gridKeyNote.Text(), "in use by another program");

  // The other program lets go: the next OK takes the key.
  desktop.takenKeys.clear();
  OpenSettings({[&] { dialog().BitBtn1.DoClick(); }});
  EXPECT_EQ(desktop.hotkeys.count(701), 1u);
  EXPECT_EQ(dialog().gridKeyNote.Text(), "");
}

TEST_F(HotkeyDialog, ANewKeyHeldElsewhereKeepsTheDialogOpenWithTheNote) {
  desktop.takenKeys = {{kModControl | kModAlt, 'G'}};
  Start();
  OpenSettings({
      [&] {
        dialog().undoKeyField.DoUserValue(Hk(kCtrl | kAlt, 'G'));
        dialog().BitBtn1.DoClick();
      },
      [&] {
        EXPECT_TRUE(dialog().Showing()) << "OK closed the dialog over a refused key";
        EXPECT_EQ(dialog().undoKeyNote.Text(), "in use by another program");
        EXPECT_TRUE(Holds(kDefaultUndoKey)) << "the old Ctrl+U was released for a key it could not have";
        // The same key in both fields is no other program's doing.
        dialog().undoKeyField.DoUserValue(kDefaultGridKey);
        dialog().BitBtn1.DoClick();
      },
      [&] {
        EXPECT_EQ(dialog().undoKeyNote.Text(), "already the key to show or hide the grid");
        dialog().undoKeyField.DoUserValue(Hk(kCtrl | kShift, 'U'));
        dialog().BitBtn1.DoClick();
      },
  });
  EXPECT_FALSE(dialog().Showing());
  EXPECT_EQ(dialog().undoKeyNote.Text(), "");
  EXPECT_TRUE(Holds(Hk(kCtrl | kShift, 'U')));
}

TEST_F(HotkeyDialog, TheFieldsStandInTheRightColumnWithTheirTexts) {
  Start();
  struct Expected {
    const tk::Control* control;
    Rect bounds;
    const char* text;
  };
  const Tfoptions& d = dialog();
  const Expected expected[] = {
      {&d.gridKeyLabel, {352, 200, 552, 217}, "Show or hide the grid"},
      {&d.gridKeyField, {352, 218, 552, 242}, ""},
      {&d.gridKeyNote, {352, 244, 592, 261}, ""},
      {&d.undoKeyLabel, {352, 280, 552, 297}, "Undo the last move"},
      {&d.undoKeyField, {352, 298, 552, 322}, ""},
      {&d.undoKeyNote, {352, 324, 592, 341}, ""},
  };
  // Under the colour button, above OK, inside the dialog.
  const Rect colour = widgets.StateOf(d.ColorButton1).bounds, ok = widgets.StateOf(d.BitBtn1).bounds;
  for (const Expected& e : expected) {
    const sim::ControlState& s = widgets.StateOf(*e.control);
    EXPECT_EQ(s.bounds, e.bounds) << e.text;
    EXPECT_EQ(s.text, e.text);
    EXPECT_GE(s.bounds.top, colour.bottom);
    EXPECT_LE(s.bounds.bottom, ok.top);
    EXPECT_LE(s.bounds.right, d.Width());
  }
  EXPECT_TRUE(d.gridKeyField.IsTabStop());
  EXPECT_TRUE(d.undoKeyField.IsTabStop());
}

// The registration alone, from one table: lent or not, the keys in force,
// the new ones and the keys another program holds, to the calls the system
// sees, what was refused and what holds after. A new key is had before the
// old one goes (under the spare id, 711 or 712); lent keys take the new ones
// directly, with no old key back for a moment.
struct ApplyCase {
  const char* name;
  bool lent;
  std::vector<std::pair<unsigned, unsigned>> heldAtStart;  // let go before the apply
  std::vector<std::pair<unsigned, unsigned>> heldElsewhere;
  std::uint32_t grid, undo;  // asked for; in force before: Alt+W and Ctrl+U
  std::vector<std::string> calls;
  Refusal gridRefused, undoRefused;
  std::uint32_t gridAfter, undoAfter;
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class HotkeyApply : public ::testing::TestWithParam<ApplyCase> {};

constexpr unsigned kVkAlt = 0x12;  // VK_MENU
constexpr std::uint32_t kAltW = kDefaultGridKey, kCtrlU = kDefaultUndoKey, kCtrlAltG = Hk(kCtrl | kAlt, 'G'),
                        kCtrlShiftK = Hk(kCtrl | kShift, 'K');
constexpr Refusal kNone = Refusal::None, kElsewhere = Refusal::HeldElsewhere, kOther = Refusal::OtherHotkey;

TEST_P(HotkeyApply, CallsRefusalsAndKeysInForce) {
  const ApplyCase& c = GetParam();
  sim::SimDesktop desktop;
  sim::HeadlessWidgetSet widgets(desktop);
  constexpr WindowHandle kWindow = 42;
  HotkeyRegistration hotkeys(desktop, widgets);
  desktop.takenKeys = c.heldAtStart;
  hotkeys.Register(kWindow, kAltW, kCtrlU);
  if (c.lent) hotkeys.Lend();
  desktop.takenKeys = c.heldElsewhere;
  desktop.calls.clear();

  const Refusals refused = hotkeys.Apply(c.grid, c.undo);
  EXPECT_EQ(desktop.calls, c.calls);
  EXPECT_EQ(refused.grid, c.gridRefused);
  EXPECT_EQ(refused.undo, c.undoRefused);
  EXPECT_EQ(hotkeys.Key(Hotkey::Grid), c.gridAfter);
  EXPECT_EQ(hotkeys.Key(Hotkey::Undo), c.undoAfter);
  EXPECT_FALSE(hotkeys.Lent());
  // Every key in force is registered, on the window, but one another program holds.
  std::vector<std::pair<unsigned, unsigned>> expected;
  for (const std::uint32_t key : {c.gridAfter, c.undoAfter})
    if (std::find(c.heldElsewhere.begin(), c.heldElsewhere.end(), Combination(key)) == c.heldElsewhere.end())
      expected.push_back(Combination(key));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(HeldCombinations(desktop), expected);
  for (const auto& [id, window] : desktop.hotkeys) EXPECT_EQ(window, kWindow) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Registration, HotkeyApply,
    ::testing::Values(
        ApplyCase{"Unchanged", false, {}, {}, kAltW, kCtrlU, {}, kNone, kNone, kAltW, kCtrlU},
        ApplyCase{"NewGrid", false, {}, {}, kCtrlAltG, kCtrlU,
                  {Registered(711, kCtrlAltG), Unregistered(701)}, kNone, kNone, kCtrlAltG, kCtrlU},
        ApplyCase{"NewGridHeldElsewhere", false, {}, {Combination(kCtrlAltG)}, kCtrlAltG, kCtrlU,
                  {Registered(711, kCtrlAltG)}, kElsewhere, kNone, kAltW, kCtrlU},
        ApplyCase{"BothNewUndoHeldElsewhere", false, {}, {Combination(kCtrlShiftK)}, kCtrlAltG, kCtrlShiftK,
                  {Registered(711, kCtrlAltG), Unregistered(701), Registered(712, kCtrlShiftK)}, kNone,
                  kElsewhere, kCtrlAltG, kCtrlU},
        ApplyCase{"OldHeldElsewhereLetGo", false, {Combination(kAltW)}, {}, kAltW, kCtrlU,
                  {Registered(701, kAltW)}, kNone, kNone, kAltW, kCtrlU},
        ApplyCase{"OldStillHeldElsewhere", false, {Combination(kAltW)}, {Combination(kAltW)}, kAltW, kCtrlU,
                  {Registered(701, kAltW)}, kNone, kNone, kAltW, kCtrlU},
        ApplyCase{"OldHeldElsewhereReplaced", false, {Combination(kAltW)}, {Combination(kAltW)}, kCtrlAltG,
                  kCtrlU, {Registered(701, kCtrlAltG)}, kNone, kNone, kCtrlAltG, kCtrlU},
        ApplyCase{"GridTakesTheUndoKey", false, {}, {}, kCtrlU, kCtrlShiftK,
                  {Registered(712, kCtrlShiftK), Unregistered(702), Registered(711, kCtrlU), Unregistered(701)},
                  kNone, kNone, kCtrlU, kCtrlShiftK},
        ApplyCase{"Swapped", false, {}, {}, kCtrlU, kAltW,
                  {Unregistered(702), Registered(711, kCtrlU), Unregistered(701), Registered(702, kAltW)}, kNone,
                  kNone, kCtrlU, kAltW},
        ApplyCase{"UndoAskedForTheGridKey", false, {}, {}, kAltW, kAltW, {}, kNone, kOther, kAltW, kCtrlU},
        ApplyCase{"GridAskedForTheUndoKey", false, {}, {}, kCtrlU, kCtrlU, {}, kOther, kNone, kAltW, kCtrlU},
        ApplyCase{"BothNewTheSame", false, {}, {}, kCtrlAltG, kCtrlAltG,
                  {Registered(711, kCtrlAltG), Unregistered(701)}, kNone, kOther, kCtrlAltG, kCtrlU},
        ApplyCase{"LentUnchanged", true, {}, {}, kAltW, kCtrlU, {Registered(701, kAltW), Registered(702, kCtrlU)},
                  kNone, kNone, kAltW, kCtrlU},
        ApplyCase{"LentNewGrid", true, {}, {}, kCtrlAltG, kCtrlU,
                  {Registered(701, kCtrlAltG), Registered(702, kCtrlU)}, kNone, kNone, kCtrlAltG, kCtrlU},
        ApplyCase{"LentNewGridHeldElsewhere", true, {}, {Combination(kCtrlAltG)}, kCtrlAltG, kCtrlU,
                  {Registered(701, kCtrlAltG), Registered(701, kAltW), Registered(702, kCtrlU)}, kElsewhere, kNone,
                  kAltW, kCtrlU},
        ApplyCase{"LentSwapped", true, {}, {}, kCtrlU, kAltW, {Registered(701, kCtrlU), Registered(702, kAltW)},
                  kNone, kNone, kCtrlU, kAltW}),
    [](const auto& info) { return std::string(info.param.name); });

// Lent keys are released while a field has the keyboard and registered again
// after, twice being once; a key taken meanwhile is said.
TEST(HotkeyRegistration, LentAndGivenBack) {
  sim::SimDesktop desktop;
  sim::HeadlessWidgetSet widgets(desktop);
  HotkeyRegistration hotkeys(desktop, widgets);
  hotkeys.Register(42, kAltW, kCtrlU);
  desktop.calls.clear();
  hotkeys.Lend();
  hotkeys.Lend();
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{Unregistered(701), Unregistered(702)}));
  EXPECT_TRUE(desktop.hotkeys.empty());
  desktop.takenKeys = {Combination(kCtrlU)};
  desktop.calls.clear();
  hotkeys.GiveBack();
  hotkeys.GiveBack();
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{Registered(701, kAltW), Registered(702, kCtrlU)}));
  EXPECT_EQ(hotkeys.Refused(Hotkey::Grid), Refusal::None);
  EXPECT_EQ(hotkeys.Refused(Hotkey::Undo), Refusal::HeldElsewhere);
  // Released for good, nothing gives them back.
  hotkeys.Lend();
  hotkeys.Release();
  hotkeys.GiveBack();
  EXPECT_TRUE(desktop.hotkeys.empty());
}

// One action per press: while the key has not been seen up since the press
// that acted, a WM_HOTKEY is the auto-repeat's. The release is looked for
// only while a key is held. A press already let go of holds nothing.
TEST(HotkeyRegistration, AHeldKeyPressesOnce) {
  sim::SimDesktop desktop;
  sim::HeadlessWidgetSet widgets(desktop);
  HotkeyRegistration hotkeys(desktop, widgets);
  hotkeys.Register(42, kAltW, kCtrlU);
  EXPECT_FALSE(hotkeys.releaseTimer.Enabled());

  desktop.keysDown = {'W'};
  EXPECT_EQ(hotkeys.Pressed(kGridHotkeyId), Hotkey::Grid);
  EXPECT_TRUE(hotkeys.releaseTimer.Enabled());
  EXPECT_EQ(hotkeys.Pressed(kGridHotkeyId), std::nullopt) << "a repeat";
  hotkeys.releaseTimer.DoTick();
  EXPECT_EQ(hotkeys.Pressed(kGridHotkeyId), std::nullopt) << "still held";
  // The other hotkey is a press of its own.
  desktop.keysDown.insert('U');
  EXPECT_EQ(hotkeys.Pressed(kUndoHotkeyId), Hotkey::Undo);
  desktop.keysDown = {};
  hotkeys.releaseTimer.DoTick();
  EXPECT_FALSE(hotkeys.releaseTimer.Enabled());
  EXPECT_EQ(hotkeys.Pressed(kGridHotkeyId), Hotkey::Grid) << "pressed again after the release";
  EXPECT_EQ(hotkeys.Pressed(kGridHotkeyId), Hotkey::Grid) << "a tap already let go of";
  EXPECT_FALSE(hotkeys.releaseTimer.Enabled());
  EXPECT_EQ(hotkeys.Pressed(703), std::nullopt);

  // Lending forgets a held key, and a key chosen anew presses once too, under its new id.
  desktop.keysDown = {'W'};
  EXPECT_EQ(hotkeys.Pressed(kGridHotkeyId), Hotkey::Grid);
  hotkeys.Lend();
  hotkeys.GiveBack();
  EXPECT_EQ(hotkeys.Pressed(kGridHotkeyId), Hotkey::Grid);
  ASSERT_FALSE(hotkeys.Apply(kCtrlAltG, kCtrlU).Any());
  desktop.keysDown = {'G'};
  EXPECT_EQ(hotkeys.Pressed(711), Hotkey::Grid);
  EXPECT_EQ(hotkeys.Pressed(711), std::nullopt);
}

// Holding Alt+W shows the grid once, not on and off with the repeats.
TEST_F(HotkeyDialog, AHeldAltWShowsTheGridOnce) {
  Start();
  desktop.keysDown = {kVkAlt, 'W'};
  // The press and three repeats: an even count, which toggling would end hidden.
  for (int press = 0; press < 4; ++press) tray().DoMessage(kWmHotkey, kGridHotkeyId, 0);
  EXPECT_TRUE(program.Form1->Showing());
  desktop.keysDown = {kVkAlt};
  tray().Hotkeys().releaseTimer.DoTick();
  tray().DoMessage(kWmHotkey, kGridHotkeyId, 0);
  EXPECT_FALSE(program.Form1->Showing()) << "W pressed again with Alt still held";
}

// A key typed into the field and taken by another program before OK: the
// old key stays registered and stored, the field keeps the refused key with
// its note, and takes the keyboard with the keys lent to it; closed by its
// close box, the dialog leaves Alt+W working, and the next start has it.
TEST_F(HotkeyDialog, ARefusedKeyChangesNothing) {
  const std::uint32_t stored = Hk(kCtrl | kShift, 'Z');
  registry.Put(kKey, "HotkeyUndo", Dword(stored));
  Start();
  OpenSettings({[&] {
    dialog().gridKeyField.DoEnter();
    dialog().gridKeyField.DoUserValue(kCtrlShiftK);
    desktop.takenKeys = {Combination(kCtrlShiftK)};
    dialog().gridKeyField.DoExit();
    desktop.calls.clear();
    dialog().BitBtn1.DoClick();
    EXPECT_TRUE(dialog().Showing());
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{Registered(711, kCtrlShiftK)}))
        << "OK let go of a key it could not replace";
    EXPECT_TRUE(Holds(kAltW));
    EXPECT_EQ(program.GridKey, kAltW);
    EXPECT_EQ(tray().PopUp1.items[kMenuShowGrid].shortcut, "Alt+W");
    EXPECT_EQ(registry.Get(kKey, "HotkeyGrid"), nullptr) << "OK stored the refused key";
    EXPECT_EQ(dialog().gridKeyField.Value(), kCtrlShiftK);
    EXPECT_EQ(widgets.StateOf(dialog().gridKeyField).hotKey, kCtrlShiftK);
    EXPECT_EQ(dialog().gridKeyNote.Text(), "in use by another program");
    EXPECT_EQ(dialog().ActiveControl(), &dialog().gridKeyField);
    // The field takes the keyboard: Alt+W typed there reaches it.
    dialog().gridKeyField.DoEnter();
    EXPECT_TRUE(desktop.hotkeys.empty());
    // The note stands until the user types another key.
    dialog().gridKeyField.DoUserValue(kCtrlShiftK);
    EXPECT_EQ(dialog().gridKeyNote.Text(), "in use by another program");
    dialog().gridKeyField.DoUserValue(kCtrlAltG);
    EXPECT_EQ(dialog().gridKeyNote.Text(), "");
    dialog().gridKeyField.DoUserValue(kCtrlShiftK);
    dialog().Close();
  }});
  EXPECT_FALSE(dialog().Showing());
  EXPECT_TRUE(Holds(kAltW));
  EXPECT_TRUE(Holds(stored));
  EXPECT_EQ(registry.Get(kKey, "HotkeyGrid"), nullptr);
  // Opened again, the dialog shows the keys in force and no old note.
  OpenSettings({[&] {
    EXPECT_EQ(dialog().gridKeyField.Value(), kAltW);
    EXPECT_EQ(dialog().gridKeyNote.Text(), "");
    dialog().Close();
  }});
  program.Form1->Hide();
  StartWndProc(program, kWmHotkey, kGridHotkeyId, 0);
  EXPECT_TRUE(program.Form1->Showing());

  SimProgram next;
  next.registry = registry;
  next.Start();
  EXPECT_TRUE(Called(next.desktop.calls, Registered(701, kAltW)));
  EXPECT_TRUE(Called(next.desktop.calls, Registered(702, stored)));
}

// A field that keeps the keyboard through a refused OK has the keys lent
// again, so Alt+W typed there is a key to set, not the grid's.
TEST_F(HotkeyDialog, AFieldWithTheKeyboardHasTheKeysLentAfterARefusedOk) {
  desktop.takenKeys = {Combination(kCtrlShiftK)};
  Start();
  OpenSettings({[&] {
    dialog().undoKeyField.DoEnter();
    dialog().undoKeyField.DoUserValue(kCtrlShiftK);
    dialog().BitBtn1.DoClick();
    EXPECT_TRUE(dialog().Showing());
    EXPECT_EQ(dialog().undoKeyNote.Text(), "in use by another program");
    EXPECT_EQ(dialog().ActiveControl(), &dialog().undoKeyField);
    EXPECT_TRUE(desktop.hotkeys.empty()) << "the keys were not lent again";
    dialog().Close();
  }});
  EXPECT_TRUE(Holds(kAltW));
  EXPECT_TRUE(Holds(kCtrlU));
}

// Shift with a letter would take the capital from every program: the field
// puts Ctrl+Alt in its place, as it does for a key with no modifier.
TEST_F(HotkeyDialog, ShiftAloneIsRefusedInTheField) {
  Start();
  OpenSettings({[&] {
    struct Case {
      std::uint32_t typed, held;
    };
    for (const Case& c : {Case{Hk(kShift, 'Q'), Hk(kCtrl | kAlt, 'Q')}, Case{Hk(0, 'Q'), Hk(kCtrl | kAlt, 'Q')},
                          Case{Hk(kShift | kExt, 0x25), Hk(kCtrl | kAlt | kExt, 0x25)},
                          Case{Hk(kShift | kCtrl, 'Q'), Hk(kShift | kCtrl, 'Q')}, Case{0, 0}}) {
      SCOPED_TRACE(HotkeyName(c.typed));
      dialog().gridKeyField.DoUserValue(c.typed);
      EXPECT_EQ(dialog().gridKeyField.Value(), c.held);
      if (c.typed != c.held) {
        EXPECT_EQ(widgets.StateOf(dialog().gridKeyField).hotKey, c.held) << "the field shows another key";
      }
    }
    dialog().gridKeyField.DoUserValue(Hk(kShift, 'Q'));
    dialog().BitBtn1.DoClick();
  }});
  EXPECT_EQ(program.GridKey, Hk(kCtrl | kAlt, 'Q'));
  EXPECT_TRUE(Holds(Hk(kCtrl | kAlt, 'Q')));
}

// The ends of the key-name ranges, as the menu and the help name them.
TEST(HotkeyNames, TheEndsOfTheNumberPadAndFunctionKeysInTheMenuAndHelp) {
  struct Case {
    std::uint32_t grid, undo;
    const char *gridName, *undoName;
  };
  for (const Case& c : {Case{Hk(kCtrl | kAlt, 0x69), Hk(kCtrl, 0x87), "Ctrl+Alt+Num 9", "Ctrl+F24"},
                        Case{Hk(kCtrl | kAlt, 0x60), Hk(kCtrl, 0x70), "Ctrl+Alt+Num 0", "Ctrl+F1"}}) {
    SCOPED_TRACE(c.gridName);
    SimProgram sp;
    sp.registry.Put(kKey, "HotkeyGrid", Dword(c.grid));
    sp.registry.Put(kKey, "HotkeyUndo", Dword(c.undo));
    Program& p = sp.Start();
    EXPECT_EQ(p.fStart->PopUp1.items[kMenuShowGrid].shortcut, c.gridName);
    EXPECT_EQ(p.fStart->PopUp1.items[kMenuUndo].shortcut, c.undoName);
    p.fStart->PopUp1.DoClick(kMenuHelp);
    ASSERT_EQ(sp.widgets.messageBoxes.size(), 1u);
    const std::string& help = sp.widgets.messageBoxes[0].text;
    EXPECT_NE(help.find(std::string("combination \"") + c.gridName + "\" or click"), std::string::npos) << help;
    EXPECT_NE(help.find(std::string("shortcut \"") + c.undoName + "\" to undo"), std::string::npos) << help;
  }
}

}  // namespace
}  // namespace tmy::testing
