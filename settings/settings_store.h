// The settings as the registry keeps them: one table of the values, each
// with its registry name, the variable it fills, its default and its bound.
// The defaults, the load and the save all walk it, so a new setting is one
// row. A stored value that is missing, of another type or of another size is
// its default; one outside its bound is brought into it: start-up never
// stops on what the registry holds.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "app/program.h"

namespace tmy {

inline constexpr const char* kSettingsKey = "Software\\Tilemoor";

// What a stored number may be.
enum class Bound {
  Any,
  Colour,  // 0x00BBGGRR: the high byte is dropped
  Range,   // low..high, a value outside taken to the nearer end
  Hotkey,  // usable as a hotkey, else the default
};

struct StoredSetting {
  using Field = std::variant<std::int32_t Program::*, std::uint32_t Program::*, bool Program::*>;

  const char* name;  // the registry value; null for a setting never stored
  Field field;
  std::int32_t defaultValue;  // as stored
  Bound bound = Bound::Any;
  std::int32_t low = 0, high = 0;  // with Bound::Range
  // Stored per monitor, held for all of them (the grid count): it follows
  // the number of monitors attached at the next start.
  bool perMonitor = false;
};

// In the order they are read and written.
std::span<const StoredSetting> StoredSettings();

// Every setting at its default, the grid count for the program's desktop.
void SetDefaultSettings(Program& program);
// From the settings key: the hotkeys, which the tray form reads before it
// registers them, or the others, which the overlay reads when it is made.
enum class SettingGroup { Hotkeys, Others };
void LoadStoredSettings(Program& program, SettingGroup group);
// Every stored setting into the settings key, created when missing; nothing
// when it cannot be opened, and a failed write is the registry's error.
void SaveStoredSettings(const Program& program);

// The hotkeys alone, before the tray form registers them.
inline void LoadHotkeys(Program& program) { LoadStoredSettings(program, SettingGroup::Hotkeys); }

}  // namespace tmy
