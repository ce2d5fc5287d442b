/*
 * Carries settings between the registry and the Program object by walking one table, kStored. A
 * load takes each number through Bounded and then Set; a save takes it through Get, which converts
 * the other way. The hotkeys and the other settings are loaded by separate calls, so a load leaves
 * the other group's variables alone. No state is kept here: the Program object and the registry
 * hold it.
 */
#include "settings/settings_store.h"

#include <algorithm>
#include <type_traits>

#include "platform/registry.h"
#include "settings/hotkeys.h"

namespace tmy {
namespace {

// The highest "GridV" the settings dialog can produce; a stored value above
// it, or one that gives no rows, is brought into 1..40.
constexpr int kMaxStoredColumns = 40;

const StoredSetting kStored[] = {
    {"Gridcolor", &Program::GridColor, 0xFFFFFF, Bound::Colour},
    {nullptr, &Program::GridBackColor, 0},
    {"GridV", &Program::GridCount, 12, Bound::Range, 1, kMaxStoredColumns, true},
    {"GridT", &Program::GridTransparency, 200, Bound::Range, 0, 255},
    {"GridL", &Program::LoadAtStart, 1},
    {kGridKeyValueName, &Program::GridKey, static_cast<std::int32_t>(kDefaultGridKey), Bound::Hotkey},
    {kUndoKeyValueName, &Program::UndoKey, static_cast<std::int32_t>(kDefaultUndoKey), Bound::Hotkey},
};

bool InGroup(const StoredSetting& s, SettingGroup group) {
  // Both sides are bools, so a row falls in exactly one group: the rows bound as hotkeys in
  // Hotkeys, the rest in Others.
  return (s.bound == Bound::Hotkey) == (group == SettingGroup::Hotkeys);
}

std::int32_t Bounded(const StoredSetting& s, std::int32_t v) {
  switch (s.bound) {
    case Bound::Any: return v;
    // A stored 0xFF123456 becomes 0x123456, and the result is never negative.
    case Bound::Colour: return v & 0xFFFFFF;
    case Bound::Range: return std::clamp(v, s.low, s.high);
    case Bound::Hotkey:
      return UsableHotkey(static_cast<std::uint32_t>(v)) ? v : s.defaultValue;
  }
  return s.defaultValue;
}

// A stored number into its variable, and back.
void Set(Program& p, const StoredSetting& s, std::int32_t v) {
  // Runs after Bounded, so the range and the default of 12 apply to the per-monitor number, not to
  // the count the program holds.
  if (s.perMonitor) v = p.Desktop.GridCount(v);
  std::visit(
      [&](auto field) {
        using T = std::remove_reference_t<decltype(p.*field)>;
        // A nonzero number counts as true, so a stored 2 loads as true and is saved back as 1.
        if constexpr (std::is_same_v<T, bool>)
          p.*field = v != 0;
        else
          p.*field = static_cast<T>(v);
      },
      s.field);
}

std::int32_t Get(const Program& p, const StoredSetting& s) {
  const std::int32_t v = std::visit(
      [&](auto field) -> std::int32_t {
        using T = std::remove_cvref_t<decltype(p.*field)>;
        if constexpr (std::is_same_v<T, bool>)
          return p.*field ? 1 : 0;
        else
          return static_cast<std::int32_t>(p.*field);
      },
      s.field);
  return s.perMonitor ? p.Desktop.PerMonitor(v) : v;
}

}  // namespace

std::span<const StoredSetting> StoredSettings() { return kStored; }

void SetDefaultSettings(Program& program) {
  for (const StoredSetting& s : kStored) Set(program, s, s.defaultValue);
}

void LoadStoredSettings(Program& program, SettingGroup group) {
  Registry reg(program.registry, kKeyRead | kKeyWow64_64Key);
  reg.SetRootKey(kHkeyCurrentUser);
  // Should the open fail, no value is found and the defaults stand.
  if (reg.KeyExists(kSettingsKey)) reg.OpenKey(kSettingsKey, true);
  for (const StoredSetting& s : kStored) {
    if (!InGroup(s, group)) continue;
    // Changes only when the read succeeds; otherwise the default goes into the variable, replacing
    // whatever the program held.
    std::int32_t v = s.defaultValue;
    if (s.name != nullptr && reg.ValueExists(s.name)) {
      try {
        v = Bounded(s, reg.ReadInteger(s.name));
      } catch (const RegistryError&) {
      }
    }
    Set(program, s, v);
  }
  reg.CloseKey();
}

void SaveStoredSettings(const Program& program) {
  Registry reg(program.registry, kKeyWrite64);
  reg.SetRootKey(kHkeyCurrentUser);
  if (!reg.OpenKey(kSettingsKey, true)) return;
  // Rows are written one by one, so when a write throws, the rows before it are already stored.
  for (const StoredSetting& s : kStored)
    if (s.name != nullptr) reg.WriteInteger(s.name, Get(program, s));
  reg.CloseKey();
}

}  // namespace tmy
