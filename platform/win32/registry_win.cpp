#include "platform/win32/registry_win.h"

#include <windows.h>

namespace tmy::win32 {
namespace {

// The predefined roots are 32-bit constants that a 64-bit HKEY holds sign
// extended (HKEY_CURRENT_USER is 0xFFFFFFFF80000001 there); every other key
// is a handle the system gave out and is passed back unchanged.
HKEY ToHkey(RegKey key) {
  if (key >= 0x80000000u && key <= 0x800000FFu)
    return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(key)));
  return reinterpret_cast<HKEY>(key);
}

RegKey FromHkey(HKEY key) { return reinterpret_cast<RegKey>(key); }

}  // namespace

bool Win32Registry::OpenKey(RegKey root, const std::string& path, std::uint32_t access,
                            RegKey& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(ToHkey(root), path.c_str(), 0, access, &opened) != ERROR_SUCCESS) return false;
  key = FromHkey(opened);
  return true;
}

bool Win32Registry::CreateKey(RegKey root, const std::string& path, std::uint32_t access,
                              RegKey& key) {
  HKEY created = nullptr;
  if (RegCreateKeyExA(ToHkey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                      nullptr, &created, nullptr) != ERROR_SUCCESS)
    return false;
  key = FromHkey(created);
  return true;
}

void Win32Registry::CloseKey(RegKey key) { RegCloseKey(ToHkey(key)); }

bool Win32Registry::QueryValue(RegKey key, const std::string& name, std::uint32_t* type,
                               std::vector<std::uint8_t>* data) {
  DWORD valueType = 0;
  DWORD size = 0;
  if (RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &valueType, nullptr, &size) !=
      ERROR_SUCCESS)
    return false;
  if (data) {
    // Another writer may grow the value between the size query and the read.
    LONG result = ERROR_MORE_DATA;
    while (result == ERROR_MORE_DATA) {
      data->resize(size);
      result = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &valueType, data->data(), &size);
    }
    if (result != ERROR_SUCCESS) return false;
    data->resize(size);
  }
  if (type) *type = valueType;
  return true;
}

bool Win32Registry::SetValue(RegKey key, const std::string& name, std::uint32_t type,
                             const std::vector<std::uint8_t>& data) {
  return RegSetValueExA(ToHkey(key), name.c_str(), 0, type, data.data(),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

bool Win32Registry::DeleteValue(RegKey key, const std::string& name) {
  return RegDeleteValueA(ToHkey(key), name.c_str()) == ERROR_SUCCESS;
}

}  // namespace tmy::win32
