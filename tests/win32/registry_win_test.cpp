// The registry accessor over the real (Wine) registry, in a scratch key
// under HKCU\Software that each test removes again.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/win32/registry_win.h"

#include <windows.h>

namespace tmy::win32 {
namespace {

const std::string kScratch = "Software\\Tilemoory registry test";
constexpr std::uint32_t kKeyRead64 = kKeyRead | kKeyWow64_64Key;

class RegistryWinTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveScratch(); }
  void TearDown() override { RemoveScratch(); }

  static void RemoveScratch() { RegDeleteKeyA(HKEY_CURRENT_USER, kScratch.c_str()); }

  // Stores a value of any type, bypassing the accessor's typed writes.
  void Plant(const std::string& name, std::uint32_t type, const std::vector<std::uint8_t>& data) {
    RawKey scratch(api);
    ASSERT_TRUE(api.CreateKey(kHkeyCurrentUser, kScratch, kKeyWrite64, scratch.key));
    ASSERT_TRUE(api.SetValue(scratch.key, name, type, data)) << name;
  }

  // A key opened on the raw interface, closed on every way out.
  struct RawKey {
    explicit RawKey(RegistryApi& a) : api(a) {}
    ~RawKey() {
      if (key != 0) api.CloseKey(key);
    }
    RawKey(const RawKey&) = delete;
    RawKey& operator=(const RawKey&) = delete;
    RegistryApi& api;
    RegKey key = 0;
  };

  Win32Registry api;
};

TEST_F(RegistryWinTest, IntegerRoundTrip) {
  for (const std::int32_t value : {0, 1, -1, INT_MIN, INT_MAX, 0x00FFFFFF}) {
    SCOPED_TRACE(testing::Message() << "value " << value);
    {
      Registry writer(api, kKeyWrite64);
      ASSERT_TRUE(writer.OpenKey(kScratch, true));
      writer.WriteInteger("GridV", value);
    }
    Registry reader(api, kKeyRead64);
    ASSERT_TRUE(reader.OpenKey(kScratch, false));
    ASSERT_TRUE(reader.ValueExists("GridV"));
    EXPECT_EQ(reader.ReadInteger("GridV"), value);
  }
}

TEST_F(RegistryWinTest, ReadingANonDwordAsIntegerRaises) {
  struct Case {
    const char* name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
  };
  const Case cases[] = {
      {"four-byte string", kRegSz, {'a', 'b', 'c', 0}},  // the size of a DWORD, not its type
      {"two-byte binary", kRegBinary, {0x0C, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plant(c.name, c.type, c.data);
    Registry reader(api, kKeyRead64);
    ASSERT_TRUE(reader.OpenKey(kScratch, false));
    EXPECT_TRUE(reader.ValueExists(c.name));
    EXPECT_THROW(reader.ReadInteger(c.name), RegistryError);
  }
}

TEST_F(RegistryWinTest, MissingKeyIsOpenedOnlyWhenCreating) {
  Registry registry(api, kKeyWrite64);
  EXPECT_FALSE(registry.KeyExists(kScratch));
  EXPECT_FALSE(registry.OpenKey(kScratch, false));
  EXPECT_FALSE(registry.ValueExists("GridV")) << "no current key";

  EXPECT_TRUE(registry.OpenKey(kScratch, true));
  EXPECT_TRUE(registry.KeyExists(kScratch));
}

TEST_F(RegistryWinTest, WriteStringStoresTerminatedRegSz) {
  {
    Registry writer(api, kKeyWrite64);
    ASSERT_TRUE(writer.OpenKey(kScratch, true));
    writer.WriteString("Tilemoor", "\"C:\\x.exe\"");
  }
  RawKey scratch(api);
  ASSERT_TRUE(api.OpenKey(kHkeyCurrentUser, kScratch, kKeyRead64, scratch.key));
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(api.QueryValue(scratch.key, "Tilemoor", &type, &data));
  EXPECT_EQ(type, kRegSz);
  const std::string expected("\"C:\\x.exe\"", 11);  // with the terminating zero
  EXPECT_EQ(std::string(data.begin(), data.end()), expected);
}

TEST_F(RegistryWinTest, DeleteValue) {
  Plant("GridT", kRegDword, {200, 0, 0, 0});
  Registry registry(api, kKeyWrite64);
  ASSERT_TRUE(registry.OpenKey(kScratch, false));
  EXPECT_FALSE(registry.DeleteValue("absent"));
  EXPECT_TRUE(registry.DeleteValue("GridT"));
  EXPECT_FALSE(registry.DeleteValue("GridT")) << "already deleted";
}

}  // namespace
}  // namespace tmy::win32
