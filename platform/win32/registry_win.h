// The per-user registry over advapi32's ANSI entry points.
#pragma once

#include "platform/registry.h"

namespace tmy::win32 {

// Keeps no state of its own; a failed call returns false and the system's error code is dropped.
class Win32Registry : public RegistryApi {
 public:
  // `key` is written only on success, and the caller must then close it.
  bool OpenKey(RegKey root, const std::string& path, std::uint32_t access, RegKey& key) override;
  bool CreateKey(RegKey root, const std::string& path, std::uint32_t access,
                 RegKey& key) override;
  void CloseKey(RegKey key) override;
  // On failure `type` is untouched, but `data` may already have been resized.
  bool QueryValue(RegKey key, const std::string& name, std::uint32_t* type,
                  std::vector<std::uint8_t>* data) override;
  bool SetValue(RegKey key, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data) override;
  bool DeleteValue(RegKey key, const std::string& name) override;
};

}  // namespace tmy::win32
