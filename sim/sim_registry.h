// An in-memory per-user registry that keeps each value's type and bytes, so
// tests can store values of the wrong type or size. Key paths and value names
// compare without regard to case, as in the real registry.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace tmy::sim {

struct SimValue {
  std::uint32_t type = kRegDword;
  std::vector<std::uint8_t> data;
};

class SimRegistry : public RegistryApi {
 public:
  // Scenario controls.
  void PutDword(const std::string& path, const std::string& name, std::uint32_t value);
  void Put(const std::string& path, const std::string& name, SimValue value);
  const SimValue* Get(const std::string& path, const std::string& name) const;
  bool HasKey(const std::string& path) const;
  std::set<std::string> deniedKeys;  // paths that cannot be opened or created
  bool failWrites = false;
  int openKeys() const { return static_cast<int>(open_.size()); }
  // Every access mask a key was opened with, in order.
  std::vector<std::uint32_t> masks;

  bool OpenKey(RegKey root, const std::string& path, std::uint32_t access, RegKey& key) override;
  bool CreateKey(RegKey root, const std::string& path, std::uint32_t access, RegKey& key) override;
  void CloseKey(RegKey key) override;
  bool QueryValue(RegKey key, const std::string& name, std::uint32_t* type,
                  std::vector<std::uint8_t>* data) override;
  bool SetValue(RegKey key, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data) override;
  bool DeleteValue(RegKey key, const std::string& name) override;

 private:
  using Values = std::map<std::string, SimValue>;
  std::map<std::string, Values> keys_;
  std::map<RegKey, std::string> open_;
  RegKey next_ = 0x100;
};

}  // namespace tmy::sim
