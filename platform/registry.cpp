/*
 * Reads and writes typed values under one current key, which OpenKey sets and the value methods
 * then share. With no key open, the existence test and the delete return false, while reads and
 * writes throw RegistryError.
 */
#include "platform/registry.h"

namespace tmy {

bool Registry::KeyExists(const std::string& path) {
  RegKey key = 0;
  // Of the accessor's own mask only the 64-bit view bit is kept, so a write-only accessor can
  // still test a key, in the view it will write to. The current key stays open.
  if (!api_.OpenKey(root_, path, kKeyRead | (access_ & kKeyWow64_64Key), key)) return false;
  api_.CloseKey(key);
  return true;
}

bool Registry::OpenKey(const std::string& path, bool canCreate) {
  // The old key goes first, so a failed open leaves no current key rather than the previous one.
  CloseKey();
  RegKey key = 0;
  const bool ok = canCreate ? api_.CreateKey(root_, path, access_, key)
                            : api_.OpenKey(root_, path, access_, key);
  if (ok) current_ = key;
  return ok;
}

void Registry::CloseKey() {
  if (current_ != 0) api_.CloseKey(current_);
  current_ = 0;
}

bool Registry::ValueExists(const std::string& name) {
  return current_ != 0 && api_.QueryValue(current_, name, nullptr, nullptr);
}

std::int32_t Registry::ReadInteger(const std::string& name) {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  if (current_ == 0 || !api_.QueryValue(current_, name, &type, &data))
    throw RegistryError("Invalid registry data type for \"" + name + "\"");
  if (type != kRegDword || data.size() != 4)
    throw RegistryError("Invalid registry data type for \"" + name + "\"");
  // The bytes are little-endian: 2C 01 00 00 gives 300, and FF FF FF FF gives -1 after the cast.
  const std::uint32_t v = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                          std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
  return static_cast<std::int32_t>(v);
}

void Registry::WriteInteger(const std::string& name, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  const std::vector<std::uint8_t> data{std::uint8_t(v), std::uint8_t(v >> 8),
                                       std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  if (current_ == 0 || !api_.SetValue(current_, name, kRegDword, data))
    throw RegistryError("Failed to set data for value \"" + name + "\"");
}

void Registry::WriteString(const std::string& name, const std::string& value) {
  std::vector<std::uint8_t> data(value.begin(), value.end());
  data.push_back(0);  // REG_SZ data carries its terminating zero
  if (current_ == 0 || !api_.SetValue(current_, name, kRegSz, data))
    throw RegistryError("Failed to set data for value \"" + name + "\"");
}

// False also when the system refuses the delete, as for a value that does not exist.
bool Registry::DeleteValue(const std::string& name) {
  return current_ != 0 && api_.DeleteValue(current_, name);
}

}  // namespace tmy
