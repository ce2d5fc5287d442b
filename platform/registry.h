// The registry, in two layers.
//
// RegistryApi is the raw per-user registry as advapi32 offers it (ANSI entry
// points); the Win32 backend forwards to RegOpenKeyExA and friends, and the
// native tests use an in-memory registry that keeps value types and sizes.
//
// Registry is the small accessor the settings code works through: it is made
// for one use with an access mask and a root, holds at most one open key and
// closes it when it goes away, so no early return can leak a key.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tmy {

using RegKey = std::uintptr_t;  // 0 = no key

inline constexpr RegKey kHkeyCurrentUser = 0x80000001u;

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegQword = 11;

inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWow64_64Key = 0x100;
inline constexpr std::uint32_t kKeyWrite64 = 0x20106;  // KEY_WRITE | KEY_WOW64_64KEY

class RegistryApi {
 public:
  virtual ~RegistryApi() = default;
  // Each returns true on success.
  virtual bool OpenKey(RegKey root, const std::string& path, std::uint32_t access,
                       RegKey& key) = 0;
  virtual bool CreateKey(RegKey root, const std::string& path, std::uint32_t access,
                         RegKey& key) = 0;
  virtual void CloseKey(RegKey key) = 0;
  // With `data` null only the existence, type and size are asked.
  virtual bool QueryValue(RegKey key, const std::string& name, std::uint32_t* type,
                          std::vector<std::uint8_t>* data) = 0;
  virtual bool SetValue(RegKey key, const std::string& name, std::uint32_t type,
                        const std::vector<std::uint8_t>& data) = 0;
  virtual bool DeleteValue(RegKey key, const std::string& name) = 0;
};

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Registry {
 public:
  Registry(RegistryApi& api, std::uint32_t access) : api_(api), access_(access) {}
  ~Registry() { CloseKey(); }
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  void SetRootKey(RegKey root) { root_ = root; }
  std::uint32_t Access() const { return access_; }

  bool KeyExists(const std::string& path);
  bool OpenKey(const std::string& path, bool canCreate);
  void CloseKey();
  bool ValueExists(const std::string& name);

  // A value that is not a 4-byte REG_DWORD raises RegistryError.
  std::int32_t ReadInteger(const std::string& name);
  bool ReadBool(const std::string& name) { return ReadInteger(name) != 0; }
  // A failed write raises RegistryError.
  void WriteInteger(const std::string& name, std::int32_t value);
  void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
  void WriteString(const std::string& name, const std::string& value);
  bool DeleteValue(const std::string& name);

 private:
  RegistryApi& api_;
  std::uint32_t access_;
  RegKey root_ = kHkeyCurrentUser;
  RegKey current_ = 0;
};

}  // namespace tmy
