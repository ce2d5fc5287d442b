// The per-user installer, run silently as a deployment script would: it
// installs without administrator rights into the user's programs folder,
// the program it installed starts, an install over a running copy ends it
// and starts the new one, and the uninstaller ends a running copy and takes
// away the program and everything the program wrote into the registry.
#include <gtest/gtest.h>

#include "install_harness_win.h"

#include <shlobj.h>

#include <string>

namespace inst {
namespace {

const std::string kSetup = WindowsPath(TILEMOORY_SETUP);
const std::string kBuiltExe = WindowsPath(TILEMOORY_EXE);

constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tilemoory";
// What Tilemoory writes: its autostart entry and its settings.
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunValue = "Tilemoor";
constexpr const char* kSettingsKey = "Software\\Tilemoor";
// Another program's autostart entry, which must stay.
constexpr const char* kOtherRunValue = "SomeOtherProgram";

const Ms kInstallerPatience{60000};

bool SamePath(const std::string& a, const std::string& b) {
  return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

bool RunningWithHotkeys(const Process& app) {
  return WaitUntil([&] { return !app.Running() || StartUpOver(app.Id()); }) &&
         WaitUntil([&] { return !app.Running() || HotKeysTaken(); }) && app.Running();
}

// The process of a running Tilemoory other than `except`, found by its main
// form (the overlay shares the title but has no frame).
struct Found {
  DWORD pid = 0;
  HWND form = nullptr;
};
Found RunningTilemoory(DWORD except) {
  Found found;
  HWND h = nullptr;
  while ((h = FindWindowExA(nullptr, h, "TilemooryForm", "Tile Moor")) != nullptr) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != except && (GetWindowLongPtrA(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) found = {pid, h};
  }
  return found;
}

std::string ImagePath(DWORD pid) {
  UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  char path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (!process || !QueryFullProcessImageNameA(process.Get(), 0, path, &size)) return {};
  return std::string(path, size);
}

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty()) << "no local application data folder";
    RemoveLeftovers();
  }
  void TearDown() override { RemoveLeftovers(); }

  // What an interrupted earlier run may have left in the prefix.
  void RemoveLeftovers() {
    for (const char* file : kFiles) DeleteFileA((dir + "\\" + file).c_str());
    RemoveDirectoryA(dir.c_str());
    DeleteFileA(shortcut.c_str());
    DeleteKey(kUninstallKey);
    DeleteKey(kSettingsKey);
    DeleteValue(kRunKey, kRunValue);
    DeleteValue(kRunKey, kOtherRunValue);
  }

  static constexpr const char* kFiles[] = {"tilemoory.exe", "README.txt", "LICENSE.txt",
                                           "uninstall.exe"};
  const std::string dir = UserFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Tilemoory";
  const std::string exe = dir + "\\tilemoory.exe";
  const std::string uninstaller = dir + "\\uninstall.exe";
  const std::string shortcut = UserFolder(CSIDL_PROGRAMS) + "\\Tilemoory.lnk";
};

TEST_F(Installer, AsksForNoAdministrator) {
  const ActivationContext context(kSetup);
  ASSERT_TRUE(context.Made()) << "error " << context.Error();
  const auto level = context.RunLevel();
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(level->RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
}

TEST_F(Installer, InstallsSilentlyTheProgramStartsAndTheUninstallerRemovesItAll) {
  Process setup = Process::Start(Quoted(kSetup) + " /S");
  ASSERT_TRUE(setup.Started()) << "cannot start " << kSetup;
  ASSERT_TRUE(setup.WaitExit(kInstallerPatience)) << "the silent install did not finish";
  ASSERT_EQ(setup.ExitCode(), 0u);

  for (const char* file : kFiles) EXPECT_TRUE(FileExists(dir + "\\" + file)) << "missing " << file;
  EXPECT_TRUE(ReadFile(exe) == ReadFile(kBuiltExe)) << exe << " is not the program built";
  const auto target = ShortcutTarget(shortcut);
  ASSERT_TRUE(target.has_value()) << "no Start-menu entry at " << shortcut;
  EXPECT_TRUE(SamePath(*target, exe)) << "the Start-menu entry leads to " << *target;

  // What "Apps and features" lists and runs.
  const struct {
    const char* name;
    std::string expected;
  } entries[] = {
      {"DisplayName", "Tilemoory"},
      {"DisplayVersion", "2.0"},
      {"DisplayIcon", exe},
      {"InstallLocation", dir},
      {"UninstallString", Quoted(uninstaller)},
      {"QuietUninstallString", Quoted(uninstaller) + " /S"},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.name);
    const auto value = ReadString(kUninstallKey, e.name);
    ASSERT_TRUE(value.has_value()) << "no such value under HKCU\\" << kUninstallKey;
    EXPECT_TRUE(SamePath(*value, e.expected)) << "got \"" << *value << "\"";
  }

  Process app = Process::Start(Quoted(exe));
  ASSERT_TRUE(app.Started()) << "cannot start " << exe;
  ASSERT_TRUE(RunningWithHotkeys(app)) << "the installed program did not come up with its hotkeys";

  // What using the program leaves: settings, and start at logon.
  WriteDword(kSettingsKey, "GridV", 8);
  WriteString(kRunKey, kRunValue, Quoted(exe));
  WriteString(kRunKey, kOtherRunValue, "other.exe");

  // Windows cannot delete a running program's file: the uninstaller closes
  // the running program first, and it ends as its Exit would end it.
  Process uninstall = Process::Start(Quoted(uninstaller) + " /S");
  ASSERT_TRUE(uninstall.Started());
  ASSERT_TRUE(uninstall.WaitExit(kInstallerPatience));
  EXPECT_TRUE(app.WaitExit(kInstallerPatience)) << "the running program was not ended";
  EXPECT_EQ(app.ExitCode(), 0u) << "the program did not end by itself";
  // It hands the work over to a copy of itself in the temporary folder, which
  // can delete the original; so the removal is waited for.
  const struct {
    const char* what;
    std::function<bool()> present;
  } leftovers[] = {
      {"the program folder", [&] { return FileExists(dir); }},
      {"the Start-menu entry", [&] { return FileExists(shortcut); }},
      {"the Apps and features entry", [] { return KeyExists(kUninstallKey); }},
      {"the Run value", [] { return ReadString(kRunKey, kRunValue).has_value(); }},
      {"the settings key", [] { return KeyExists(kSettingsKey); }},
  };
  WaitUntil(
      [&] {
        for (const auto& l : leftovers)
          if (l.present()) return false;
        return true;
      },
      kInstallerPatience);
  for (const auto& l : leftovers) EXPECT_FALSE(l.present()) << l.what << " is still there";
  for (const char* file : kFiles)
    EXPECT_FALSE(FileExists(dir + "\\" + file)) << file << " is still there";
  EXPECT_EQ(ReadString(kRunKey, kOtherRunValue), "other.exe")
      << "another program's Run value went too";
}

// An update over a running copy: the installer ends it politely, replaces
// the program and starts the new one in its place.
TEST_F(Installer, OverARunningCopyLeavesTheNewOneRunning) {
  {
    Process setup = Process::Start(Quoted(kSetup) + " /S");
    ASSERT_TRUE(setup.WaitExit(kInstallerPatience)) << "the first install did not finish";
    ASSERT_EQ(setup.ExitCode(), 0u);
  }
  Process old = Process::Start(Quoted(exe));
  ASSERT_TRUE(RunningWithHotkeys(old)) << "the installed program did not come up with its hotkeys";

  Process setup = Process::Start(Quoted(kSetup) + " /S");
  ASSERT_TRUE(setup.WaitExit(kInstallerPatience)) << "the install over it did not finish";
  EXPECT_EQ(setup.ExitCode(), 0u) << "the installer gave up";
  EXPECT_TRUE(old.WaitExit()) << "the running copy was not ended";
  EXPECT_EQ(old.ExitCode(), 0u) << "the running copy did not end by itself";

  Found next;
  EXPECT_TRUE(WaitUntil([&] { return (next = RunningTilemoory(old.Id())).pid != 0 &&
                                      StartUpOver(next.pid) && HotKeysTaken(); },
                        kInstallerPatience))
      << "no new copy runs with the hotkeys (hotkeys " << (HotKeysTaken() ? "held" : "free")
      << ", a main form " << (next.pid != 0 ? "found" : "not found") << ")";
  if (next.pid == 0) return;
  EXPECT_TRUE(SamePath(ImagePath(next.pid), exe)) << "the copy running is " << ImagePath(next.pid);

  UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, next.pid));
  PostMessageA(next.form, WM_CLOSE, 0, 0);
  if (process &&
      WaitForSingleObject(process.Get(), static_cast<DWORD>(kPatience.count())) != WAIT_OBJECT_0)
    TerminateProcess(process.Get(), 1);
  WaitUntil([] { return !HotKeysTaken(); });
  // In place, so that it has finished before the next test installs.
  Process uninstall = Process::Start(Quoted(uninstaller) + " /S _?=" + dir);
  uninstall.WaitExit(kInstallerPatience);
}

// The single-instance lock goes before the process has let go of its
// program file. An install over a running copy, and an uninstall, wait for
// the process itself: its file is replaced, or removed, only once it ended.
TEST_F(Installer, WaitsForTheProcessNotOnlyForItsLock) {
  {
    Process setup = Process::Start(Quoted(kSetup) + " /S");
    ASSERT_TRUE(setup.WaitExit(kInstallerPatience)) << "the first install did not finish";
    ASSERT_EQ(setup.ExitCode(), 0u);
  }
  // The stand-in runs from the installed program's place and lingers there
  // after letting go of the lock.
  const auto startLingering = [&] {
    EXPECT_TRUE(CopyFileA(WindowsPath(LINGERING_EXE).c_str(), exe.c_str(), FALSE))
        << "error " << GetLastError();
    Process lingering = Process::Start(Quoted(exe));
    EXPECT_TRUE(WaitUntil([&] { return RunningTilemoory(0).pid == lingering.Id(); }))
        << "the stand-in shows no main form";
    return lingering;
  };

  {
    SCOPED_TRACE("install");
    Process lingering = startLingering();
    Process setup = Process::Start(Quoted(kSetup) + " /S");
    ASSERT_TRUE(setup.WaitExit(kInstallerPatience)) << "the install did not finish";
    EXPECT_EQ(setup.ExitCode(), 0u) << "the installer gave up";
    ASSERT_TRUE(lingering.WaitExit()) << "the stand-in was not ended";
    EXPECT_EQ(lingering.ExitCode(), 0u) << "its file was replaced while it still ran";
    EXPECT_TRUE(ReadFile(exe) == ReadFile(kBuiltExe)) << exe << " is not the program built";
    // The installer started the new program in its place: end it.
    Found started;
    ASSERT_TRUE(WaitUntil([&] { return (started = RunningTilemoory(lingering.Id())).pid != 0; }));
    UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, started.pid));
    PostMessageA(started.form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(process && WaitForSingleObject(process.Get(), static_cast<DWORD>(kPatience.count())) ==
                               WAIT_OBJECT_0);
  }
  {
    SCOPED_TRACE("uninstall");
    Process lingering = startLingering();
    // In place, so that it has finished when it returns.
    Process uninstall = Process::Start(Quoted(uninstaller) + " /S _?=" + dir);
    ASSERT_TRUE(uninstall.WaitExit(kInstallerPatience)) << "the uninstall did not finish";
    ASSERT_TRUE(lingering.WaitExit()) << "the stand-in was not ended";
    EXPECT_EQ(lingering.ExitCode(), 0u) << "its file was removed while it still ran";
    EXPECT_FALSE(FileExists(exe)) << "the program is still there";
  }
}

}  // namespace
}  // namespace inst
