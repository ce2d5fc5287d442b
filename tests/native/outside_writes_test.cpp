// What the program leaves outside itself: the Run value it writes starts
// exactly this executable whatever its path holds, and every registry write
// lands in its own key or its own Run value.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "overlay/mainunit.h"
#include "settings/uoptions.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

std::vector<std::uint8_t> Sz(const std::string& text) {
  std::vector<std::uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

// Remembers which key every handle stands for, and every key or value a
// change touched, as "root\path:name".
class WatchedRegistry : public sim::SimRegistry {
 public:
  std::set<std::string> changed;

  bool OpenKey(RegKey root, const std::string& path, std::uint32_t access, RegKey& key) override {
    if (!SimRegistry::OpenKey(root, path, access, key)) return false;
    paths_[key] = Name(root, path);
    return true;
  }
  bool CreateKey(RegKey root, const std::string& path, std::uint32_t access,
                 RegKey& key) override {
    // Opening a key that is there already changes nothing.
    const bool existed = HasKey(path);
    if (!SimRegistry::CreateKey(root, path, access, key)) return false;
    paths_[key] = Name(root, path);
    if (!existed) changed.insert(paths_[key]);
    return true;
  }
  bool SetValue(RegKey key, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data) override {
    changed.insert(paths_[key] + ":" + name);
    return SimRegistry::SetValue(key, name, type, data);
  }
  bool DeleteValue(RegKey key, const std::string& name) override {
    changed.insert(paths_[key] + ":" + name);
    return SimRegistry::DeleteValue(key, name);
  }

 private:
  static std::string Name(RegKey root, const std::string& path) {
    return (root == kHkeyCurrentUser ? "HKCU\\" : "other root\\") + path;
  }
  std::map<RegKey, std::string> paths_;
};

// SimProgram over the watched registry.
struct WatchedProgram {
  sim::SimDesktop desktop;
  WatchedRegistry registry;
  sim::HeadlessWidgetSet widgets{desktop};
  Program program{widgets, desktop, registry};

  // The Run key exists on every Windows, holding other programs' values.
  WatchedProgram() { registry.Put(kRunKey, "OtherApp", {kRegSz, Sz("other.exe")}); }

  void Start() {
    program.Start();
    program.Application.ProcessMessages();
  }
  // Chooses "Settings" in the tray menu and, once it waits, runs `whileOpen`.
  void InSettings(std::function<void()> whileOpen) {
    widgets.onIdle = [whileOpen = std::move(whileOpen), done = false]() mutable {
      if (done) throw std::logic_error("the message loop waited again");
      done = true;
      whileOpen();
    };
    program.fStart->PopUp1.DoClick(kMenuSettings);
  }
};

struct PathCase {
  const char* name;
  std::string exePath;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class RunValuePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(RunValuePath, IsTheQuotedFullPathAndNothingElse) {
  WatchedProgram w;
  w.desktop.exePath = GetParam().exePath;
  w.program.LoadAtStart = false;
  w.Start();
  w.InSettings([&] {
    Tfoptions& dialog = *w.program.foptions;
    if (!dialog.cbStart.Checked()) dialog.cbStart.DoClick();
    dialog.BitBtn1.DoClick();
  });
  const sim::SimValue* run = w.registry.Get(kRunKey, kRunValue);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->type, kRegSz);
  EXPECT_EQ(run->data, Sz("\"" + GetParam().exePath + "\""));
}

INSTANTIATE_TEST_SUITE_P(
    , RunValuePath,
    ::testing::Values(
        PathCase{"Plain", "C:\\Tools\\tilemoory.exe"},
        PathCase{"Blanks", "C:\\Program Files\\Tile Moory\\tile moory.exe"},
        // An ANSI path as the system hands it over: Latin-1 bytes, and
        // UTF-8 ones from a program built to run with that code page.
        PathCase{"Latin1", "C:\\Users\\Zo\xEB \xDCnal\\Werkzeug f\xFCr Fenster\\tilemoory.exe"},
        PathCase{"Utf8", "D:\\\xE5\xB7\xA5\xE5\x85\xB7 \xC3\xBC\\tilemoory.exe"},
        // A quote cannot be in a Windows path; an argument-like tail
        // stays inside the quotes.
        PathCase{"ArgumentLike", "C:\\a b\\tilemoory.exe -x & calc.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryWrites, StayInTheOwnKeyAndTheOwnRunValue) {
  WatchedProgram w;
  w.desktop.exePath = "C:\\Program Files\\Tilemoory\\tilemoory.exe";
  w.Start();
  // Every path that writes: the box ticked and cleared, OK, and the save.
  w.InSettings([&] {
    Tfoptions& dialog = *w.program.foptions;
    dialog.cbStart.DoClick();
    dialog.cbStart.DoClick();
    dialog.BitBtn1.DoClick();
  });
  w.program.Form1->SaveSettings();

  const std::set<std::string> own = {
      "HKCU\\Software\\Tilemoor",
      "HKCU\\Software\\Tilemoor:Gridcolor",
      "HKCU\\Software\\Tilemoor:GridV",
      "HKCU\\Software\\Tilemoor:GridT",
      "HKCU\\Software\\Tilemoor:GridL",
      "HKCU\\Software\\Tilemoor:GridEach",
      "HKCU\\Software\\Tilemoor:HotkeyGrid",
      "HKCU\\Software\\Tilemoor:HotkeyUndo",
      std::string("HKCU\\") + kRunKey + ":" + kRunValue,
  };
  for (const std::string& c : w.registry.changed)
    EXPECT_TRUE(own.count(c) != 0) << "a write outside the program's own places: " << c;
  EXPECT_TRUE(w.registry.changed.count(std::string("HKCU\\") + kRunKey + ":" + kRunValue) != 0)
      << "the run did not reach the Run value";
  ASSERT_NE(w.registry.Get(kRunKey, "OtherApp"), nullptr);
  EXPECT_EQ(w.registry.Get(kRunKey, "OtherApp")->data, Sz("other.exe"));
}

}  // namespace
}  // namespace tmy::testing
