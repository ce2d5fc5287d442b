// The two global hotkeys the user chooses: their stored form, the check that
// a value can serve as a hotkey, the system's modifier flags and the names
// the help text shows.
//
// A value is the system hotkey control's: the virtual key in the low byte,
// the HOTKEYF_ modifier flags in the next (tk::kHotkeyf*).
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/controls.h"

namespace tmy {

inline constexpr std::uint32_t kDefaultGridKey = (tk::kHotkeyfAlt << 8) | 'W';
inline constexpr std::uint32_t kDefaultUndoKey = (tk::kHotkeyfControl << 8) | 'U';

inline constexpr const char* kGridKeyValueName = "HotkeyGrid";
inline constexpr const char* kUndoKeyValueName = "HotkeyUndo";

// A key that is no modifier itself, held with Ctrl, Alt or Shift, and no
// bits beyond the control's two bytes and its four flags.
bool UsableHotkey(std::uint32_t value);
// The value when usable, else the fallback.
std::uint32_t UsableOr(std::uint32_t value, std::uint32_t fallback);

// The virtual key and the MOD_ flags RegisterHotKey takes.
unsigned HotkeyKey(std::uint32_t value);
unsigned HotkeyModifiers(std::uint32_t value);

// "Alt+W", "Ctrl+Shift+F5": the modifiers in the order the hotkey control
// shows them, then the key's name on a US keyboard.
std::string HotkeyName(std::uint32_t value);

}  // namespace tmy
