// The settings dialog and the start-at-logon entry.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "settings/uoptions.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

constexpr const char* kSettingsKey = "Software\\Tilemoor";
constexpr const char* kRunQuoted = "\"C:\\Program Files\\Tilemoory\\tilemoory.exe\"";

std::vector<std::uint8_t> Sz(const std::string& text) {
  std::vector<std::uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

// A 4-byte REG_DWORD, or nothing for a missing value or any other kind.
std::optional<std::uint32_t> Dword(const sim::SimRegistry& registry, const std::string& name) {
  const sim::SimValue* v = registry.Get(kSettingsKey, name);
  if (v == nullptr || v->type != kRegDword || v->data.size() != 4) return std::nullopt;
  return v->data[0] | v->data[1] << 8 | v->data[2] << 16 | std::uint32_t(v->data[3]) << 24;
}

class SettingsTest : public ProgramTest {
 protected:
  // The Run key exists on every Windows, holding other programs' values.
  void SetUp() override { registry.Put(kRunKey, "OtherApp", {kRegSz, Sz("other.exe")}); }

  Tfoptions& dialog() { return *program.foptions; }
  TForm1& overlay() { return *program.Form1; }
  const sim::SimValue* RunValue() { return registry.Get(kRunKey, kRunValue); }

  // Chooses "Settings" in the tray menu; `whileOpen` runs once the dialog
  // waits for its user, and must close it.
  void OpenSettings(std::function<void()> whileOpen) {
    OnIdleOnce(std::move(whileOpen));
    program.fStart->PopUp1.DoClick(kMenuSettings);
  }
};

TEST(SettingsTexts, TransparencyAndGridTexts) {
  const std::pair<int, const char*> transparency[] = {
      {200, "Transparency ( 78 % )"}, {204, "Transparency ( 80 % )"}, {2, "Transparency ( 1 % )"},
      {1, "Transparency ( 0 % )"},    {255, "Transparency ( 100 % )"}, {0, "Transparency ( 0 % )"},
  };
  for (const auto& [t, text] : transparency) EXPECT_EQ(TransparencyText(t), text) << "t = " << t;

  struct GridCase {
    int c, m;
    const char* text;
  };
  const GridCase grid[] = {
      {12, 1, "Rows / Columns  ( 12 X 12 )"},
      {24, 2, "Rows / Columns  ( 24 X 12 )"},
      {13, 2, "Rows / Columns  ( 13 X 6 )"},
      {40, 4, "Rows / Columns  ( 40 X 10 )"},
  };
  for (const GridCase& g : grid)
    EXPECT_EQ(GridText(g.c, g.m), g.text) << "c = " << g.c << ", m = " << g.m;
}

struct OpeningCase {
  const char* name;
  int monitors;
  int count;  // nbc and GridCount once open
  const char* gridText;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class FirstOpening : public SettingsTest, public ::testing::WithParamInterface<OpeningCase> {};

// Defaults everywhere: the opening and the first activation bring every
// control in step, ticking the box writes the Run value, and the close box
// stores no settings.
TEST_P(FirstOpening, BringsTheControlsInStepWithTheDefaults) {
  const OpeningCase& c = GetParam();
  SetMonitorCount(c.monitors);
  Start();
  OpenSettings([&] {
    EXPECT_TRUE(overlay().Showing());
    EXPECT_EQ(dialog().nbc.Position(), c.count);
    EXPECT_EQ(program.GridCount, c.count);
    EXPECT_EQ(program.GridColumns, c.count) << "the grid was redrawn";
    EXPECT_EQ(dialog().LAbelX6.Text(), c.gridText);
    EXPECT_EQ(dialog().xtr.Position(), 200);
    EXPECT_EQ(dialog().Labelx106.Text(), "Transparency ( 78 % )");
    EXPECT_EQ(dialog().ColorButton1.ButtonColor(), 0xFFFFFF);
    EXPECT_TRUE(dialog().cbStart.Checked());
    dialog().DoCloseBox();
  });
  EXPECT_FALSE(dialog().Showing());
  EXPECT_FALSE(overlay().Showing());
  ASSERT_NE(RunValue(), nullptr);
  EXPECT_EQ(RunValue()->data, Sz(kRunQuoted));
  EXPECT_FALSE(registry.HasKey(kSettingsKey));
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, FirstOpening,
    ::testing::Values(OpeningCase{"one", 1, 12, "Rows / Columns  ( 12 X 12 )"},
                      OpeningCase{"two", 2, 24, "Rows / Columns  ( 24 X 12 )"},
                      OpeningCase{"four", 4, 40, "Rows / Columns  ( 40 X 10 )"}));

// The tracker keeps a shown overlay topmost; it must not bring it over the
// dialog that stands in front of it.
TEST_F(SettingsTest, TheDialogStaysInFrontOfTheOverlay) {
  Start();
  OpenSettings([&] {
    overlay().Timer1.DoTick();
    EXPECT_EQ(desktop.GetForegroundWindow(), dialog().Handle());
    dialog().DoCloseBox();
  });
}

// nbc never goes below the number of monitors, so every grid keeps a row.
TEST(SettingsRange, TheFewestColumnsStillGiveOneRowPerMonitor) {
  const std::tuple<int, int, const char*> cases[] = {
      {1, 2, "Rows / Columns  ( 2 X 2 )"},
      {3, 3, "Rows / Columns  ( 3 X 1 )"},
      {4, 4, "Rows / Columns  ( 4 X 1 )"},
  };
  for (const auto& [monitors, fewest, text] : cases) {
    SCOPED_TRACE(std::to_string(monitors) + " monitors");
    SimProgram sp;
    sp.SetMonitorCount(monitors);
    Program& p = sp.Start();
    sp.OnIdleOnce([&] {
      p.foptions->nbc.DoUserPosition(0);
      EXPECT_EQ(p.foptions->nbc.Position(), fewest);
      EXPECT_EQ(p.GridCount, fewest);
      EXPECT_EQ(p.GridRows, fewest / monitors);
      EXPECT_EQ(p.foptions->LAbelX6.Text(), text);
      p.foptions->BitBtn1.DoClick();
    });
    p.fStart->MenuItem5Click();
    EXPECT_EQ(Dword(sp.registry, "GridV"), static_cast<std::uint32_t>(fewest / monitors));
  }
}

// Every change shows on the overlay at once; only OK stores them.
TEST(SettingsDialog, ChangesApplyAtOnceAndOnlyOkStoresThem) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "close box");
    SimProgram sp;
    sp.SetMonitorCount(2);
    Program& p = sp.Start();
    Tfoptions& d = *p.foptions;
    sp.widgets.colourChooser = [](Colour, Colour& chosen) {
      chosen = 0x00FF00;
      return true;
    };
    sp.OnIdleOnce([&] {
      d.nbc.DoUserPosition(14);
      EXPECT_EQ(p.GridColumns, 14);
      EXPECT_EQ(d.LAbelX6.Text(), "Rows / Columns  ( 14 X 7 )");
      d.xtr.DoUserPosition(100);
      EXPECT_EQ(p.Form1->AlphaBlendValue(), 155);
      EXPECT_EQ(d.Labelx106.Text(), "Transparency ( 39 % )");
      d.ColorButton1.DoClick();
      EXPECT_EQ(p.GridColor, 0x00FF00);
      ok ? d.BitBtn1.DoClick() : d.DoCloseBox();
    });
    p.fStart->MenuItem5Click();

    EXPECT_FALSE(d.Showing());
    EXPECT_FALSE(p.Form1->Showing());
    EXPECT_EQ(p.GridCount, 14);
    EXPECT_EQ(p.GridTransparency, 100);
    EXPECT_EQ(p.GridColor, 0x00FF00);
    if (ok) {
      EXPECT_EQ(Dword(sp.registry, "Gridcolor"), 0x00FF00u);
      EXPECT_EQ(Dword(sp.registry, "GridV"), 7u);
      EXPECT_EQ(Dword(sp.registry, "GridT"), 100u);
      EXPECT_EQ(Dword(sp.registry, "GridL"), 1u);
    } else {
      EXPECT_FALSE(sp.registry.HasKey(kSettingsKey));
    }
  }
}

TEST_F(SettingsTest, TransparencyEndsAreInvisibleAndOpaque) {
  Start();
  for (const auto& [t, alpha, text] :
       {std::tuple{255, 0, "Transparency ( 100 % )"}, std::tuple{0, 255, "Transparency ( 0 % )"}}) {
    SCOPED_TRACE(t);
    dialog().xtr.DoUserPosition(t);
    EXPECT_EQ(overlay().AlphaBlendValue(), alpha);
    EXPECT_EQ(program.GridTransparency, t);
    EXPECT_EQ(dialog().Labelx106.Text(), text);
  }
}

// The box can disagree with the flag and the Run value can be gone; OK puts
// both right, with the executable's present path, before it saves.
TEST_F(SettingsTest, OkRewritesTheRunValueBeforeSaving) {
  Start();
  OpenSettings([&] {
    ASSERT_TRUE(dialog().cbStart.Checked());
    program.LoadAtStart = false;
    registry.Put(kRunKey, kRunValue, {kRegSz, Sz("\"C:\\old\\tilemoory.exe\"")});
    desktop.exePath = "D:\\Tools\\tilemoory.exe";
    dialog().BitBtn1.DoClick();
  });
  ASSERT_NE(RunValue(), nullptr);
  EXPECT_EQ(RunValue()->data, Sz("\"D:\\Tools\\tilemoory.exe\""));
  EXPECT_EQ(Dword(registry, "GridL"), 1u);
}

TEST_F(SettingsTest, TheBoxAndItsLabelAddAndRemoveTheRunValue) {
  Start();
  struct Step {
    const char* name;
    tk::Control& control;
    bool ticked;
  };
  const Step steps[] = {
      {"label ticks", dialog().Label6, true},
      {"box clears", dialog().cbStart, false},
      {"box ticks", dialog().cbStart, true},
      {"label clears", dialog().Label6, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    registry.masks.clear();
    s.control.DoClick();
    EXPECT_EQ(dialog().cbStart.Checked(), s.ticked);
    EXPECT_EQ(program.LoadAtStart, s.ticked);
    if (s.ticked) {
      ASSERT_NE(RunValue(), nullptr);
      EXPECT_EQ(RunValue()->type, kRegSz);
      EXPECT_EQ(RunValue()->data, Sz(kRunQuoted));
    } else {
      EXPECT_EQ(RunValue(), nullptr);
    }
    EXPECT_EQ(registry.masks, std::vector<std::uint32_t>{kKeyWrite64});
    EXPECT_EQ(registry.openKeys(), 0);
    ASSERT_NE(registry.Get(kRunKey, "OtherApp"), nullptr);
  }
  EXPECT_TRUE(widgets.messageBoxes.empty());
}

enum class RunKey { Present, Missing, Denied };

struct FailureCase {
  const char* name;
  RunKey runKey;
  bool failWrites;
  bool clearAfter;  // tick, then clear the box again
  bool ticked;      // the box, and LoadAtStart, afterwards
  bool runKeyExists;
  bool runValueLeft;  // the older value stays
  int warnings;
};

// Only a failed write is reported; an unreachable key stays silent, as the
// flag still follows the box there.
TEST(AutostartFailures, NeverCrashAndLeaveTheBoxTruthful) {
  const FailureCase cases[] = {
      {"no Run key, tick", RunKey::Missing, false, false, true, false, false, 0},
      {"no Run key, tick and clear", RunKey::Missing, false, true, false, true, false, 0},
      {"Run key denied, tick", RunKey::Denied, false, false, true, true, true, 0},
      {"write fails, tick", RunKey::Present, true, false, false, true, false, 1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    SimProgram sp;
    if (c.runKey != RunKey::Missing)
      sp.registry.Put(kRunKey, kRunValue, {kRegSz, Sz("\"C:\\old\\tilemoory.exe\"")});
    // Denied paths are kept in lower case.
    if (c.runKey == RunKey::Denied)
      sp.registry.deniedKeys = {"software\\microsoft\\windows\\currentversion\\run"};
    Program& p = sp.Start();
    sp.registry.failWrites = c.failWrites;
    tk::CheckBox& box = p.foptions->cbStart;

    box.DoClick();
    if (c.clearAfter) box.DoClick();

    EXPECT_EQ(box.Checked(), c.ticked);
    EXPECT_EQ(p.LoadAtStart, c.ticked);
    EXPECT_EQ(sp.registry.HasKey(kRunKey), c.runKeyExists);
    EXPECT_EQ(sp.registry.Get(kRunKey, kRunValue) != nullptr, c.runValueLeft);
    ASSERT_EQ(sp.widgets.messageBoxes.size(), static_cast<std::size_t>(c.warnings));
    for (const sim::MessageBoxCall& box : sp.widgets.messageBoxes)
      EXPECT_EQ(box.flags, tk::kMbIconWarning | tk::kMbOk);
    EXPECT_EQ(sp.registry.openKeys(), 0);
  }
}

// A registry that takes no writes: the first activation cannot write the Run
// value and OK cannot save, yet the dialog goes on and closes.
TEST_F(SettingsTest, AFailingRegistryLeavesTheDialogUsable) {
  Start();
  registry.failWrites = true;
  OpenSettings([&] {
    EXPECT_FALSE(dialog().cbStart.Checked());
    EXPECT_FALSE(program.LoadAtStart);
    // OK as the backend raises it: the error reaches a message box.
    program.Application.Dispatch([&] { dialog().BitBtn1.DoClick(); });
    EXPECT_TRUE(dialog().Showing());
    dialog().DoCloseBox();
  });
  EXPECT_FALSE(dialog().Showing());
  EXPECT_FALSE(overlay().Showing());
  ASSERT_EQ(widgets.messageBoxes.size(), 2u);
  EXPECT_EQ(widgets.messageBoxes[0].flags, tk::kMbIconWarning | tk::kMbOk);
  EXPECT_EQ(widgets.messageBoxes[1].flags, tk::kMbIconError);
}

}  // namespace
}  // namespace tmy::testing
