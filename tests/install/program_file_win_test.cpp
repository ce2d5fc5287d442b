// tilemoory.exe as Windows reads it before and around running it: the
// version record Explorer shows, the icon, and the manifest the loader
// turns into the process's activation context.
#include <gtest/gtest.h>

#include "install_harness_win.h"

#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace inst {
namespace {

const std::string kExe = WindowsPath(TILEMOORY_EXE);

std::string Dotted(DWORD high, DWORD low) {
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", HIWORD(high), LOWORD(high), HIWORD(low),
                LOWORD(low));
  return text;
}

TEST(ProgramFile, VersionRecordReadsTwoPointZero) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(kExe.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version record in " << kExe;
  std::vector<char> record(size);
  ASSERT_TRUE(GetFileVersionInfoA(kExe.c_str(), 0, size, record.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), "2.0.0.0");
  EXPECT_EQ(Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), "2.0.0.0");

  // The texts are found, as Explorer finds them, through the language and
  // code page the record names; a block under another name shows nothing.
  struct Translation {
    WORD language, codePage;
  }* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(record.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, sizeof(Translation));
  char block[64];
  std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translation->language,
                translation->codePage);

  const struct {
    const char* name;
    const char* expected;
    bool whole;  // else: the text only contains it
  } cases[] = {
      {"ProductName", "Tilemoory", true},
      {"ProductVersion", "2.0", false},
      {"FileVersion", "2.0", false},
      // Task Manager lists the process under its description.
      {"FileDescription", "Tilemoory", false},
      {"OriginalFilename", "tilemoory.exe", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(block) + c.name);
    char* text = nullptr;
    ASSERT_TRUE(VerQueryValueA(record.data(), (std::string(block) + c.name).c_str(),
                               reinterpret_cast<void**>(&text), &length))
        << "no such text";
    const std::string got(text);
    if (c.whole)
      EXPECT_EQ(got, c.expected);
    else
      EXPECT_NE(got.find(c.expected), std::string::npos) << "got \"" << got << "\"";
  }
}

TEST(ProgramFile, CarriesItsIcon) {
  // Explorer, the Start menu and the shortcut show the file's first icon.
  EXPECT_GE(ExtractIconExA(kExe.c_str(), -1, nullptr, nullptr, 0), 1u);
}

class Manifest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.Made()) << "no activation context from the manifest of " << kExe
                                << ": error " << context.Error();
  }
  const ActivationContext context{kExe};
};

TEST_F(Manifest, DeclaresPerMonitorDpiAwarenessWithSystemFallback) {
  const struct {
    const wchar_t* space;
    const wchar_t* name;
    const wchar_t* expected;
  } cases[] = {
      // Windows 10 1703 and later.
      {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness", L"PerMonitorV2"},
      // Earlier systems: per-monitor on 8.1, system-aware before.
      {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true/pm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.space) + L" " + c.name);
    EXPECT_EQ(context.Setting(c.space, c.name), std::optional<std::wstring>(c.expected));
  }
}

TEST_F(Manifest, RunsAsInvoker) {
  const auto level = context.RunLevel();
  ASSERT_TRUE(level.has_value()) << "error " << GetLastError();
  EXPECT_EQ(level->RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
  EXPECT_EQ(level->UiAccess, 0u);
}

bool BindsCommonControls6(const ActivationContext& context, std::string& listed) {
  bool found = false;
  for (const std::wstring& a : context.Assemblies()) {
    listed += "\n  " + std::string(a.begin(), a.end());
    found = found || (a.rfind(L"Microsoft.Windows.Common-Controls,", 0) == 0 &&
                      a.find(L"version=\"6.") != std::wstring::npos);
  }
  return found;
}

// The dialogs' controls are common controls 6, from the manifest the program
// activates where it makes them; the one the loader reads binds none, so a
// start loads no comctl32.
TEST_F(Manifest, BindsCommonControls6ForTheControlsAlone) {
  std::string listed;
  EXPECT_FALSE(BindsCommonControls6(context, listed)) << "the process binds:" << listed;
  const ActivationContext controls{kExe, ISOLATIONAWARE_MANIFEST_RESOURCE_ID};
  ASSERT_TRUE(controls.Made()) << "no common controls manifest: error " << controls.Error();
  listed.clear();
  EXPECT_TRUE(BindsCommonControls6(controls, listed)) << "assemblies in the context:" << listed;
}

}  // namespace
}  // namespace inst
