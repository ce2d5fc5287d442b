/*
 * Keeps a registry in memory as a map from key path to named values, with both lowercased so that
 * lookups ignore case. Tests fill and read it directly through Put and Get, while the program's
 * calls go through handles that OpenKey and CreateKey map to a path. Those handles work until
 * CloseKey removes them. The access mask is recorded for tests and does not restrict later calls.
 */
#include "sim/sim_registry.h"

#include <algorithm>
#include <cctype>

namespace tmy::sim {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

void SimRegistry::PutDword(const std::string& path, const std::string& name, std::uint32_t v) {
  Put(path, name,
      {kRegDword, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}});
}

void SimRegistry::Put(const std::string& path, const std::string& name, SimValue value) {
  keys_[Lower(path)][Lower(name)] = std::move(value);
}

const SimValue* SimRegistry::Get(const std::string& path, const std::string& name) const {
  auto k = keys_.find(Lower(path));
  if (k == keys_.end()) return nullptr;
  auto v = k->second.find(Lower(name));
  return v == k->second.end() ? nullptr : &v->second;
}

bool SimRegistry::HasKey(const std::string& path) const { return keys_.count(Lower(path)) != 0; }

bool SimRegistry::OpenKey(RegKey root, const std::string& path, std::uint32_t access, RegKey& key) {
  masks.push_back(access);
  const std::string p = Lower(path);
  // The path is lowercased by now, so entries in deniedKeys must be lowercase to match.
  if (root != kHkeyCurrentUser || deniedKeys.count(p) || !keys_.count(p)) return false;
  key = next_++;
  open_[key] = p;
  return true;
}

bool SimRegistry::CreateKey(RegKey root, const std::string& path, std::uint32_t access,
                            RegKey& key) {
  masks.push_back(access);
  const std::string p = Lower(path);
  if (root != kHkeyCurrentUser || deniedKeys.count(p)) return false;
  // Makes an empty key if there is none and leaves the values of an existing one alone.
  keys_[p];
  key = next_++;
  open_[key] = p;
  return true;
}

void SimRegistry::CloseKey(RegKey key) { open_.erase(key); }

bool SimRegistry::QueryValue(RegKey key, const std::string& name, std::uint32_t* type,
                             std::vector<std::uint8_t>* data) {
  auto k = open_.find(key);
  if (k == open_.end()) return false;
  const SimValue* v = Get(k->second, name);
  if (!v) return false;
  // Either output may be null, and a failed query leaves both untouched.
  if (type) *type = v->type;
  if (data) *data = v->data;
  return true;
}

bool SimRegistry::SetValue(RegKey key, const std::string& name, std::uint32_t type,
                           const std::vector<std::uint8_t>& data) {
  auto k = open_.find(key);
  // failWrites stops this call alone; CreateKey and DeleteValue do not look at it.
  if (k == open_.end() || failWrites) return false;
  Put(k->second, name, {type, data});
  return true;
}

bool SimRegistry::DeleteValue(RegKey key, const std::string& name) {
  auto k = open_.find(key);
  if (k == open_.end()) return false;
  // Deleting a value that does not exist gives false.
  return keys_[k->second].erase(Lower(name)) != 0;
}

}  // namespace tmy::sim
