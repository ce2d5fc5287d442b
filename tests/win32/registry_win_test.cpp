// The registry accessor over the real (Wine) registry, in a scratch key
// under HKCU\Software that each test removes again.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/win32/registry_win.h"

#include <windows.h>

namespace tmy::win32 {
namespace {

const std::string kScratch = "Software\\Tilemoory registry test";
// Reads ask for the 64-bit registry view explicitly, so the view does not depend on whether the
// test program is a 32-bit or 64-bit build.
constexpr std::uint32_t kKeyRead64 = kKeyRead | kKeyWow64_64Key;

class RegistryWinTest : public ::testing::Test {
 protected:
  // Removed before as well as after, so a key left by a run that broke off cannot reach the next
  // test.
  void SetUp() override { RemoveScratch(); }
  void TearDown() override { RemoveScratch(); }

  // Deletes the key together with its values; RegDeleteKeyA refuses a key that has subkeys, so
  // tests must not create any below it. The result is ignored because the key is often absent.
  static void RemoveScratch() { RegDeleteKeyA(HKEY_CURRENT_USER, kScratch.c_str()); }

  // Stores a value of any type, bypassing the accessor's typed writes.
  void Plant(const std::string& name, std::uint32_t type, const std::vector<std::uint8_t>& data) {
    RawKey scratch(api);
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
    // failure recorded.
    ASSERT_TRUE(api.CreateKey(kHkeyCurrentUser, kScratch, kKeyWrite64, scratch.key));
    ASSERT_TRUE(api.SetValue(scratch.key, name, type, data)) << name;
  }

  // A key opened on the raw interface, closed on every way out.
  struct RawKey {
    explicit RawKey(RegistryApi& a) : api(a) {}
    ~RawKey() {
      // Zero means that nothing was opened, as when an ASSERT on the opening call fails.
      if (key != 0) api.CloseKey(key);
    }
    // A copy would close the same handle a second time.
    RawKey(const RawKey&) = delete;
    RawKey& operator=(const RawKey&) = delete;
    RegistryApi& api;
    RegKey key = 0;
  };

  Win32Registry api;
};

TEST_F(RegistryWinTest, IntegerRoundTrip) {
  // The limits and -1 check that the sign survives storage as an unsigned 32-bit DWORD: -1 is
  // stored as 0xFFFFFFFF and must not come back as anything else.
  for (const std::int32_t value : {0, 1, -1, INT_MIN, INT_MAX, 0x00FFFFFF}) {
    SCOPED_TRACE(testing::Message() << "value " << value);
    {
      // The writer lives in its own block, so it is gone before the reader opens the key, and the
      // value comes from the registry rather than from a shared object.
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
    // The case's name also serves as the value's name, so the cases do not overwrite each other.
    Plant(c.name, c.type, c.data);
    Registry reader(api, kKeyRead64);
    ASSERT_TRUE(reader.OpenKey(kScratch, false));
    // Shows that the value is there, so the exception below comes from its type or size and not
    // from its absence.
    EXPECT_TRUE(reader.ValueExists(c.name));
    EXPECT_THROW(reader.ReadInteger(c.name), RegistryError);
  }
}

TEST_F(RegistryWinTest, MissingKeyIsOpenedOnlyWhenCreating) {
  Registry registry(api, kKeyWrite64);
  // SetUp has removed the key. The order matters: the checks for a missing key must come before
  // the creating call, and the failed open must not have created it.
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
  // Read back through the raw interface, to see the stored type and each stored byte, including
  // the terminator.
  RawKey scratch(api);
  ASSERT_TRUE(api.OpenKey(kHkeyCurrentUser, kScratch, kKeyRead64, scratch.key));
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(api.QueryValue(scratch.key, "Tilemoor", &type, &data));
  EXPECT_EQ(type, kRegSz);
  // The text has 10 characters, counting both quotes and one backslash. The explicit length 11
  // takes in the literal's own terminating zero, which a plain conversion from the literal would
  // drop.
  const std::string expected("\"C:\\x.exe\"", 11);  // with the terminating zero
  EXPECT_EQ(std::string(data.begin(), data.end()), expected);
}

TEST_F(RegistryWinTest, DeleteValue) {
  // The bytes are little-endian, so this is the DWORD 200. Planting also creates the key, which
  // the non-creating OpenKey below relies on.
  Plant("GridT", kRegDword, {200, 0, 0, 0});
  Registry registry(api, kKeyWrite64);
  ASSERT_TRUE(registry.OpenKey(kScratch, false));
  EXPECT_FALSE(registry.DeleteValue("absent"));
  EXPECT_TRUE(registry.DeleteValue("GridT"));
  EXPECT_FALSE(registry.DeleteValue("GridT")) << "already deleted";
}

// Points this program's import of one advapi32 function elsewhere while it
// lives: the accessor's calls then pass through the test on their way to the
// system, with the arguments exactly as the system gets them.
class AdvapiImport {
 public:
  // When the program does not import the function, slot_ stays null, nothing is replaced and the
  // object converts to false. Callers must check that before using Original.
  AdvapiImport(const char* function, void* replacement) : slot_(Slot(function)) {
    if (slot_ != nullptr) original_ = Swap(replacement);
  }
  ~AdvapiImport() {
    if (slot_ != nullptr) Swap(original_);
  }
  // A copy would write the original address back while the other object still counts on its
  // replacement.
  AdvapiImport(const AdvapiImport&) = delete;
  AdvapiImport& operator=(const AdvapiImport&) = delete;
  explicit operator bool() const { return slot_ != nullptr; }
  void* Original() const { return original_; }

 private:
  // The function's entry in the import address table, found by its name.
  static void** Slot(const char* function) {
    // The module handle of the running program is its load address, and the offsets in its headers
    // are relative to it. Only this program's table is searched, so calls made by other modules
    // are not redirected.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const BYTE* table = base + imports.VirtualAddress;
    // The descriptor array has no count; an entry with a zero Name ends it.
    for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(table); dll->Name != 0;
         ++dll) {
      // The spelling of a DLL name in the import table can vary in case, hence the comparison
      // without case.
      if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "advapi32.dll") != 0) continue;
      // Two parallel arrays describe one DLL's imports. The first keeps the names, while the
      // loader has overwritten the second with addresses, so both are walked in step: the name is
      // matched in one and the slot taken from the other.
      auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
      auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
      for (; name->u1.AddressOfData != 0; ++name, ++slot) {
        // An import by ordinal has no name record, and its value must not be used as an offset to
        // one.
        if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
        const auto* byName =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
          return reinterpret_cast<void**>(&slot->u1.Function);
      }
    }
    return nullptr;
  }

  void* Swap(void* value) {
    DWORD protection = 0;
    // The import table is often mapped read-only, so the page is made writable for the one store
    // and then gets its old protection back. The second call also needs a place for the previous
    // value, hence the same variable.
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection);
    void* previous = *slot_;
    *slot_ = value;
    VirtualProtect(slot_, sizeof *slot_, protection, &protection);
    return previous;
  }

  void** slot_;
  void* original_ = nullptr;
};

// The roots handed to the two calls that take one, as "function root".
struct HandedRoots {
  // Static, because the system's callers reach Open and Create as plain functions with no object
  // to carry state.
  static inline std::vector<std::string> seen;
  // The real functions, taken from the replaced slots. The wrappers must call through these
  // pointers: calling RegOpenKeyExA by name would go through the replaced slot and recurse into
  // the wrapper.
  static inline decltype(&RegOpenKeyExA) open = nullptr;
  static inline decltype(&RegCreateKeyExA) create = nullptr;

  static void Note(const char* function, HKEY root) {
    std::ostringstream s;
    s << function << " 0x" << std::hex << reinterpret_cast<std::uintptr_t>(root);
    seen.push_back(s.str());
  }
  // The calling convention and parameters must match the system function's exactly, since callers
  // jump here believing it is that function.
  static LONG WINAPI Open(HKEY root, LPCSTR path, DWORD options, REGSAM access, PHKEY key) {
    Note("RegOpenKeyExA", root);
    return open(root, path, options, access, key);
  }
  static LONG WINAPI Create(HKEY root, LPCSTR path, DWORD reserved, LPSTR cls, DWORD options,
                            REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY key,
                            LPDWORD disposition) {
    Note("RegCreateKeyExA", root);
    return create(root, path, reserved, cls, options, access, security, key, disposition);
  }
};

// A 64-bit HKEY holds a predefined root sign extended; a system that took
// the 32-bit value zero extended as a handle would open something else, or
// nothing. The root handed over must be the system's own, bit for bit.
TEST_F(RegistryWinTest, TheRootHandedToTheSystemIsItsOwnCurrentUser) {
  // Both replacements last to the end of the test and are undone on any exit, including a failed
  // ASSERT. Until the two pointers below are set, no registry call may be made, as the wrappers
  // would call through null.
  const AdvapiImport open("RegOpenKeyExA", reinterpret_cast<void*>(&HandedRoots::Open));
  const AdvapiImport create("RegCreateKeyExA", reinterpret_cast<void*>(&HandedRoots::Create));
  ASSERT_TRUE(open && create) << "the program imports no RegOpenKeyExA or RegCreateKeyExA";
  HandedRoots::open = reinterpret_cast<decltype(&RegOpenKeyExA)>(open.Original());
  HandedRoots::create = reinterpret_cast<decltype(&RegCreateKeyExA)>(create.Original());

  std::ostringstream own;
  // Formatted the same way as in Note, so the strings compare bit for bit. In a 64-bit build the
  // root is 0xffffffff80000001; a zero-extended 0x80000001 would give a different string.
  own << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(HKEY_CURRENT_USER);
  const struct {
    const char* name;
    std::function<bool(Registry&)> call;
    const char* function;
  } cases[] = {
      {"creating", [](Registry& r) { return r.OpenKey(kScratch, true); }, "RegCreateKeyExA"},
      {"opening", [](Registry& r) { return r.OpenKey(kScratch, false); }, "RegOpenKeyExA"},
      {"looking for", [](Registry& r) { return r.KeyExists(kScratch); }, "RegOpenKeyExA"},
  };
  // The order of the cases matters: the first creates the key that the other two expect to find.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Registry registry(api, kKeyWrite64);
    // Cleared after the Registry is constructed, so only the call under test is counted. The
    // comparison below also demands exactly one system call, not just a right root among several.
    HandedRoots::seen.clear();
    EXPECT_TRUE(c.call(registry));
    const std::string handed = std::string(c.function) + " " + own.str();
    EXPECT_EQ(HandedRoots::seen, std::vector<std::string>{handed});
  }
}

}  // namespace
}  // namespace tmy::win32
