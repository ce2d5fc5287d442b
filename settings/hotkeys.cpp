#include "settings/hotkeys.h"

#include "platform/types.h"

namespace tmy {

namespace {

constexpr unsigned kFlagsMask = tk::kHotkeyfShift | tk::kHotkeyfControl | tk::kHotkeyfAlt | tk::kHotkeyfExt;

unsigned Flags(std::uint32_t value) { return (value >> 8) & 0xFF; }

bool IsModifierKey(unsigned vk) {
  switch (vk) {
    case 0x10: case 0x11: case 0x12:                        // Shift, Ctrl, Alt
    case 0x5B: case 0x5C:                                   // the Windows keys
    case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5:  // left and right
      return true;
    default: return false;
  }
}

std::string KeyName(unsigned vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
  // Appended, not "F" + number: GCC 12 sees an overlapping copy in the
  // optimised form of the latter, a false alarm that warnings-as-errors stops.
  if (vk >= 0x70 && vk <= 0x87) return std::string("F").append(std::to_string(vk - 0x70 + 1));
  if (vk >= 0x60 && vk <= 0x69) return std::string("Num ").append(std::to_string(vk - 0x60));
  switch (vk) {
    case 0x08: return "Backspace";
    case 0x09: return "Tab";
    case 0x0D: return "Enter";
    case 0x13: return "Pause";
    case 0x1B: return "Esc";
    case 0x20: return "Space";
    case 0x21: return "Page Up";
    case 0x22: return "Page Down";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x25: return "Left";
    case 0x26: return "Up";
    case 0x27: return "Right";
    case 0x28: return "Down";
    case 0x2C: return "Print Screen";
    case 0x2D: return "Insert";
    case 0x2E: return "Delete";
    case 0x6A: return "Num *";
    case 0x6B: return "Num +";
    case 0x6D: return "Num -";
    case 0x6E: return "Num .";
    case 0x6F: return "Num /";
    case 0xBA: return ";";
    case 0xBB: return "=";
    case 0xBC: return ",";
    case 0xBD: return "-";
    case 0xBE: return ".";
    case 0xBF: return "/";
    case 0xC0: return "`";
    case 0xDB: return "[";
    case 0xDC: return "\\";
    case 0xDD: return "]";
    case 0xDE: return "'";
    default: break;
  }
  // Two hex digits, as "Key 0A", formatted here: snprintf would bring MinGW's
  // whole printf into the program for this one line.
  constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("Key ").append(1, kHex[(vk >> 4) & 0xF]).append(1, kHex[vk & 0xF]);
}

}  // namespace

bool UsableHotkey(std::uint32_t value) {
  const unsigned vk = HotkeyKey(value);
  const unsigned flags = Flags(value);
  const bool held = (flags & (tk::kHotkeyfShift | tk::kHotkeyfControl | tk::kHotkeyfAlt)) != 0;
  return (value >> 16) == 0 && (flags & ~kFlagsMask) == 0 && vk != 0 && !IsModifierKey(vk) && held;
}

std::uint32_t UsableOr(std::uint32_t value, std::uint32_t fallback) {
  return UsableHotkey(value) ? value : fallback;
}

unsigned HotkeyKey(std::uint32_t value) { return value & 0xFF; }

// The one translation between the field's flags and RegisterHotKey's: the
// two sets order Shift and Alt the other way round. HOTKEYF_EXT only says
// the key came from the extended part of the keyboard and has no MOD_ flag;
// the field has no flag for the Windows key, so MOD_WIN is never asked for.
unsigned HotkeyModifiers(std::uint32_t value) {
  const unsigned flags = Flags(value);
  unsigned mods = 0;
  if ((flags & tk::kHotkeyfAlt) != 0) mods |= kModAlt;
  if ((flags & tk::kHotkeyfControl) != 0) mods |= kModControl;
  if ((flags & tk::kHotkeyfShift) != 0) mods |= kModShift;
  return mods;
}

std::string HotkeyName(std::uint32_t value) {
  const unsigned flags = Flags(value);
  std::string name;
  if ((flags & tk::kHotkeyfControl) != 0) name += "Ctrl+";
  if ((flags & tk::kHotkeyfShift) != 0) name += "Shift+";
  if ((flags & tk::kHotkeyfAlt) != 0) name += "Alt+";
  return name + KeyName(HotkeyKey(value));
}

}  // namespace tmy
