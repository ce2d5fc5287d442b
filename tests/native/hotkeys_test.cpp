// The hotkeys the user chooses: the stored values and the bad ones, the
// registration at start, its release and renewal on OK, a key another
// program holds, the keys lent to a focused hotkey field, and the texts.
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

constexpr const char* kKey = "Software\\Tilemoor";

// The hotkey control's value: flags in the second byte, the key in the first.
constexpr std::uint32_t Hk(unsigned flags, unsigned vk) { return flags << 8 | vk; }
constexpr unsigned kShift = tk::kHotkeyfShift, kCtrl = tk::kHotkeyfControl, kAlt = tk::kHotkeyfAlt,
                   kExt = tk::kHotkeyfExt;

sim::SimValue Dword(std::uint32_t v) {
  return {kRegDword, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

bool Called(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string Registered(int id, unsigned mods, unsigned vk) {
  return "RegisterHotKey " + std::to_string(id) + " " + std::to_string(mods) + " " + std::to_string(vk);
}

TEST(HotkeyValues, ModifiersAndNames) {
  struct Case {
    std::uint32_t value;
    unsigned mods;
    const char* name;
  };
  const Case cases[] = {
      {kDefaultGridKey, kModAlt, "Alt+W"},
      {kDefaultUndoKey, kModControl, "Ctrl+U"},
      {Hk(kShift, 0x74), kModShift, "Shift+F5"},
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
                 {{"HotkeyGrid", Dword(Hk(kCtrl | kAlt, 'G'))}, {"HotkeyUndo", Dword(Hk(kShift | kExt, 0x74))}},
                 Hk(kCtrl | kAlt, 'G'), Hk(kShift | kExt, 0x74)},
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
  // The combination the desktop holds for the id, or none.
  std::pair<unsigned, unsigned> Held(int id) {
    auto it = desktop.hotkeyKeys.find(id);
    return it == desktop.hotkeyKeys.end() ? std::pair{0u, 0u} : it->second;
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
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                               "UnregisterHotKey 701", "UnregisterHotKey 702",
                               Registered(701, kModControl | kModAlt, 'G'),
                               Registered(702, kModControl, 'U')}));
  EXPECT_EQ(desktop.hotkeys[701], tray().Handle());
  EXPECT_EQ(widgets.StateOf(dialog().undoKeyField).hotKey, kDefaultUndoKey);

  // The new key toggles; the menu and the help name it.
  program.Form1->Hide();
  StartWndProc(program, kWmHotkey, kGridHotkeyId, 0);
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
  EXPECT_EQ(Held(701), (std::pair{kModAlt, unsigned{'W'}}));
  EXPECT_EQ(Held(702), (std::pair{kModControl, unsigned{'U'}}));
}

TEST_F(HotkeyDialog, AKeyHeldElsewhereIsSaidFromTheOpeningOn) {
  desktop.takenKeys = {{kModAlt, 'W'}};
  Start();
  EXPECT_EQ(desktop.hotkeys.count(701), 0u);
  EXPECT_TRUE(tray().HotkeyHeldElsewhere(kGridHotkeyId));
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
        EXPECT_EQ(desktop.hotkeys.count(702), 0u) << "the old Ctrl+U is released all the same";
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
  EXPECT_EQ(Held(702), (std::pair{kModControl | kModShift, unsigned{'U'}}));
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

}  // namespace
}  // namespace tmy::testing
