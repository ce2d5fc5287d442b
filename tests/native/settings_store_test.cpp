// Loading the settings at start-up and saving them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "settings/settings_store.h"

namespace tmy::testing {
namespace {

// Runs the whole program against a simulated registry and checks the settings in both directions.
// The loading tests put values under kKey before Start, because that is when they are read, then
// look at the program's fields and the overlay's alpha. The saving tests set the fields, call
// SaveSettings and inspect what the registry holds. The last test takes each named row of
// StoredSettings() through both, so a new row is covered without a case of its own.
constexpr const char* kKey = "Software\\Tilemoor";

// What one monitor gets when the registry yields nothing usable, so {} in a case means plain
// defaults. With more monitors the count must be spelled out, since its default grows: 24 on two.
struct Expected {
  Colour colour = 0xFFFFFF;
  // The total across all monitors, whereas GridV stores the share of one: 8 on two monitors loads
  // as 16.
  int count = 12;
  int transparency = 200;
  bool loadAtStart = true;
};

struct LoadCase {
  std::string name;
  int monitors;
  std::vector<std::pair<std::string, sim::SimValue>> values;  // none: no key at all
  Expected expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Lowest byte first, as the registry keeps a REG_DWORD: 300 (0x12C) becomes 2C 01 00 00.
sim::SimValue Dword(std::uint32_t v) {
  return {kRegDword, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

class SettingsLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SettingsLoad, DefaultsStoredValuesAndBounds) {
  const LoadCase& c = GetParam();
  SimProgram sp;
  sp.SetMonitorCount(c.monitors);
  for (const auto& [name, value] : c.values) sp.registry.Put(kKey, name, value);
  Program& p = sp.Start();
  EXPECT_EQ(p.GridColor, c.expected.colour);
  EXPECT_EQ(p.GridBackColor, 0);
  EXPECT_EQ(p.GridCount, c.expected.count);
  EXPECT_EQ(p.GridTransparency, c.expected.transparency);
  EXPECT_EQ(p.LoadAtStart, c.expected.loadAtStart);
  // Alpha runs opposite to transparency: the default 200 gives 55. The form and its simulated
  // window must agree on it.
  EXPECT_EQ(p.Form1->AlphaBlendValue(), 255 - c.expected.transparency);
  EXPECT_EQ(sp.desktop.Find(p.Form1->Handle())->alpha, 255 - c.expected.transparency);
  EXPECT_EQ(sp.registry.openKeys(), 0);
  EXPECT_GE(p.GridRows, 1);
}

// Out-of-range numbers are pulled to the nearest bound, not replaced by the default: 0xFFFFFFF6
// reads as -10 and gives transparency 0, and 100000 columns give 40. The lower bound for columns
// is one per monitor, so 0 on two monitors gives 2. A wrong type, or a REG_DWORD without data,
// does give the default.
INSTANTIATE_TEST_SUITE_P(
    Registry, SettingsLoad,
    ::testing::Values(
        LoadCase{"NoKeyOneMonitor", 1, {}, {}},
        LoadCase{"NoKeyTwoMonitors", 2, {}, {0xFFFFFF, 24, 200, true}},
        LoadCase{"OnlyTransparency", 1, {{"GridT", Dword(100)}}, {0xFFFFFF, 12, 100, true}},
        LoadCase{"PerMonitorCount", 2, {{"GridV", Dword(8)}}, {0xFFFFFF, 16, 200, true}},
        LoadCase{"AllFour", 1,
                 {{"Gridcolor", Dword(0x0000FF)}, {"GridV", Dword(20)}, {"GridT", Dword(0)}, {"GridL", Dword(0)}},
                 {0x0000FF, 20, 0, false}},
        LoadCase{"AnyNonZeroIsTrue", 1, {{"GridL", Dword(5)}}, {}},
        LoadCase{"FullyTransparent", 1, {{"GridT", Dword(255)}}, {0xFFFFFF, 12, 255, true}},
        // What the registry may hold but the overlay cannot take.
        LoadCase{"WrongTypes", 1,
                 {{"GridV", {kRegSz, {'a', 'b', 'c', 0}}},
                  {"GridT", {kRegBinary, {100, 0}}},
                  {"Gridcolor", {kRegQword, {0, 0, 255, 0, 0, 0, 0, 0}}},
                  {"GridL", {kRegDword, {}}}},
                 {}},
        LoadCase{"TransparencyBelowRange", 1, {{"GridT", Dword(0xFFFFFFF6)}}, {0xFFFFFF, 12, 0, true}},
        LoadCase{"TransparencyAboveRange", 1, {{"GridT", Dword(300)}}, {0xFFFFFF, 12, 255, true}},
        LoadCase{"NoColumns", 2, {{"GridV", Dword(0)}}, {0xFFFFFF, 2, 200, true}},
        LoadCase{"NegativeColumns", 1, {{"GridV", Dword(0x80000000)}}, {0xFFFFFF, 1, 200, true}},
        LoadCase{"HugeColumns", 1, {{"GridV", Dword(100000)}}, {0xFFFFFF, 40, 200, true}},
        LoadCase{"ColourHighByteIgnored", 1, {{"Gridcolor", Dword(0xFF00FF00)}}, {0x00FF00, 12, 200, true}}),
    [](const auto& info) { return info.param.name; });

TEST(SettingsLoadAccess, ReadsTheSixtyFourBitViewAndSurvivesADeniedKey) {
  SimProgram sp;
  // Stored first so that the 200 expected below can only come from the key being refused.
  sp.registry.PutDword(kKey, "GridT", 10);
  sp.registry.deniedKeys.insert("software\\tilemoor");
  Program& p = sp.Start();
  EXPECT_EQ(p.GridTransparency, 200);
  // Stops the test here if no key was opened, as front() on an empty vector is undefined.
  ASSERT_FALSE(sp.registry.masks.empty());
  EXPECT_EQ(sp.registry.masks.front(), kKeyRead | kKeyWow64_64Key);
}

class SettingsSave : public ProgramTest {};

TEST_F(SettingsSave, WritesFourDwordsIntoANewKey) {
  SetMonitorCount(2);
  Start();
  program.GridColor = 0x123456;
  program.GridCount = 13;
  program.GridTransparency = 7;
  program.LoadAtStart = true;
  // Start has already opened keys to load; clearing leaves only the opens made by the save.
  registry.masks.clear();
  program.Form1->SaveSettings();

  ASSERT_TRUE(registry.HasKey(kKey));
  EXPECT_EQ(registry.masks, (std::vector<std::uint32_t>{kKeyWrite64}));
  // GridV is 13 / 2 in whole numbers, so 6, and the odd column is dropped.
  const std::pair<const char*, std::uint32_t> expected[] = {
      {"Gridcolor", 0x123456}, {"GridV", 6}, {"GridT", 7}, {"GridL", 1}};
  for (const auto& [name, v] : expected) {
    SCOPED_TRACE(name);
    const sim::SimValue* value = registry.Get(kKey, name);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, kRegDword);
    EXPECT_EQ(value->data, Dword(v).data);
  }
  EXPECT_EQ(registry.openKeys(), 0);
}

// An odd count across two monitors does not survive a restart.
TEST_F(SettingsSave, RoundTripThroughARestart) {
  SetMonitorCount(2);
  Start();
  program.GridCount = 13;
  program.LoadAtStart = false;
  program.Form1->SaveSettings();

  SimProgram next;
  next.SetMonitorCount(2);
  // Must precede Start, which loads from it. The copy carries over what was saved: 13 became 6 for
  // each monitor, which loads as 12.
  next.registry = registry;
  Program& p = next.Start();
  EXPECT_EQ(p.GridCount, 12);
  EXPECT_FALSE(p.LoadAtStart);
}

TEST_F(SettingsSave, UnwritableKeyWritesNothingAndAFailedWriteIsAnError) {
  Start();
  registry.deniedKeys.insert("software\\tilemoor");
  EXPECT_NO_THROW(program.Form1->SaveSettings());
  EXPECT_FALSE(registry.HasKey(kKey));

  // The denial has to go first, or the save would again end quietly at the key and never reach a
  // failing write.
  registry.deniedKeys.clear();
  registry.failWrites = true;
  EXPECT_THROW(program.Form1->SaveSettings(), RegistryError);
  EXPECT_EQ(registry.openKeys(), 0);
}

// A value the row's bound keeps and that is not its default.
std::int32_t OtherThanDefault(const StoredSetting& s) {
  switch (s.bound) {
    // Both ends lie within the bound, so either survives loading; the high end serves when the
    // default is the low one.
    case Bound::Range: return s.low != s.defaultValue ? s.low : s.high;
    // Flips bits in each of the three colour bytes and leaves the ignored high byte alone:
    // 0xFFFFFF becomes 0xFEFDFC.
    case Bound::Colour: return s.defaultValue ^ 0x010203;
    case Bound::Hotkey:
      // Modifiers sit in the high byte and the key code in the low one. The value is fixed, so it
      // differs from the default only while no row defaults to Ctrl+Shift+Q.
      return static_cast<std::int32_t>(((tk::kHotkeyfControl | tk::kHotkeyfShift) << 8) | 'Q');
    case Bound::Any: break;
  }
  return s.defaultValue == 0 ? 1 : 0;
}

// Every row of the table, on two monitors: a value it keeps comes back
// from a load and a save unchanged; one of another type is its default.
TEST(SettingsTable, EveryStoredRowRoundTripsAndFallsBackAlone) {
  for (const StoredSetting& s : StoredSettings()) {
    if (s.name == nullptr) continue;
    SCOPED_TRACE(s.name);
    SimProgram sp;
    // With two monitors the column row is multiplied on loading and divided on saving, and must
    // still come back exact.
    sp.SetMonitorCount(2);
    const std::int32_t v = OtherThanDefault(s);
    sp.registry.PutDword(kKey, s.name, static_cast<std::uint32_t>(v));
    Program& p = sp.Start();
    p.Form1->SaveSettings();
    const sim::SimValue* saved = sp.registry.Get(kKey, s.name);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->data, Dword(static_cast<std::uint32_t>(v)).data);

    SimProgram wrong;
    wrong.SetMonitorCount(2);
    wrong.registry.Put(kKey, s.name, {kRegSz, {'1', 0}});
    wrong.Start().Form1->SaveSettings();
    saved = wrong.registry.Get(kKey, s.name);
    ASSERT_NE(saved, nullptr);
    // The string held two bytes, so four bytes of default also show that the save replaced it.
    EXPECT_EQ(saved->data, Dword(static_cast<std::uint32_t>(s.defaultValue)).data);
  }
}

}  // namespace
}  // namespace tmy::testing
