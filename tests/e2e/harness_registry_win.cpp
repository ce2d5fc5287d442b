// The registry as the program sees it: its settings key and its Run value.
#include "e2e_harness_win.h"

#include <cstring>

namespace e2e {

// ---------------------------------------------------------------- registry

std::optional<DWORD> RegValue::Dword() const {
  // The size is checked as well as the type, since the registry stores a REG_DWORD of any length
  // and the copy below reads four bytes.
  if (type != REG_DWORD || data.size() != 4) return std::nullopt;
  DWORD v = 0;
  memcpy(&v, data.data(), 4);
  return v;
}

std::optional<std::string> RegValue::String() const {
  if (type != REG_SZ) return std::nullopt;
  // Stored text may end in a zero or not; stripping makes {'a', 'b', 'c', 0} and {'a', 'b', 'c'}
  // both read as "abc".
  std::string s(data.begin(), data.end());
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

// A REG_DWORD of the wrong size falls through to the last line, so two bytes print as "type 4, 2
// bytes".
std::ostream& operator<<(std::ostream& out, const RegValue& v) {
  if (auto d = v.Dword()) return out << "REG_DWORD " << *d;
  if (auto s = v.String()) return out << "REG_SZ \"" << *s << "\"";
  return out << "type " << v.type << ", " << v.data.size() << " bytes";
}

namespace {

using wintest::OpenUserKey;

UniqueKey CreateKey(const char* key) {
  HKEY h = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return {};
  return UniqueKey(h);
}

// Asks for the size first, then for the data. A value that grows between the two calls fails the
// second one and reads as absent.
std::optional<RegValue> QueryValue(HKEY key, const char* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  RegValue v;
  v.type = type;
  v.data.resize(size);
  if (RegQueryValueExA(key, name, nullptr, &type, v.data.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The second call stored the length it really copied, which may be shorter.
  v.data.resize(size);
  return v;
}

void SetValue(HKEY key, const char* name, const RegValue& v) {
  RegSetValueExA(key, name, 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
}

void DeleteSettingsKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
}

// Removes the one value and leaves the key, which other programs share.
void DeleteRunValue() {
  if (UniqueKey run = OpenUserKey(kRunKey, KEY_SET_VALUE)) RegDeleteValueA(run.Get(), kRunValue);
}

}  // namespace

// A missing key and a missing value both give nullopt; KeyExists() tells them apart.
std::optional<RegValue> ReadValue(const char* key, const char* name) {
  UniqueKey k = OpenUserKey(key, KEY_QUERY_VALUE);
  if (!k) return std::nullopt;
  return QueryValue(k.Get(), name);
}

bool KeyExists(const char* key) { return static_cast<bool>(OpenUserKey(key, KEY_QUERY_VALUE)); }

void WriteDword(const char* key, const char* name, DWORD value) {
  RegValue v{REG_DWORD, std::vector<BYTE>(4)};
  memcpy(v.data.data(), &value, 4);
  WriteValue(key, name, v);
}

void WriteValue(const char* key, const char* name, const RegValue& value) {
  if (UniqueKey k = CreateKey(key)) SetValue(k.Get(), name, value);
}

CleanRegistry::CleanRegistry() {
  if (UniqueKey k = OpenUserKey(kSettingsKey, KEY_READ)) {
    // An empty list records a key without values, which the destructor creates again; with no list
    // the key stays absent.
    settings_.emplace();
    char name[256];
    for (DWORD i = 0;; ++i) {
      // The call overwrites length with the name's own, so it is set afresh for each value.
      DWORD length = sizeof name;
      if (RegEnumValueA(k.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      if (auto v = QueryValue(k.Get(), name)) settings_->push_back({name, *v});
    }
  }
  // The saving must come before the two deletions below.
  run_ = ReadValue(kRunKey, kRunValue);
  DeleteSettingsKey();
  DeleteRunValue();
  // The program writes its Run value only into an existing Run key, which
  // every Windows installation has.
  CreateKey(kRunKey);
}

// Deletes first, so that values written during the test do not survive among the restored ones.
CleanRegistry::~CleanRegistry() {
  DeleteSettingsKey();
  DeleteRunValue();
  if (settings_) {
    UniqueKey k = CreateKey(kSettingsKey);
    for (const Saved& s : *settings_)
      if (k) SetValue(k.Get(), s.name.c_str(), s.value);
  }
  if (run_) {
    if (UniqueKey k = CreateKey(kRunKey)) SetValue(k.Get(), kRunValue, *run_);
  }
}

}  // namespace e2e
