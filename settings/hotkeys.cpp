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
  const bool held = (flags & (tk::kHotkeyfControl | tk::kHotkeyfAlt)) != 0;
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

namespace {

// Their spares are the ids plus ten, free for no other use.
constexpr std::array<int, 2> kGridIds{kGridHotkeyId, kGridHotkeyId + 10};
constexpr std::array<int, 2> kUndoIds{kUndoHotkeyId, kUndoHotkeyId + 10};
// Short beside a key's auto-repeat delay (250 ms at the least), so a quick
// second press after a release still counts.
constexpr unsigned kReleaseLookMs = 30;

}  // namespace

HotkeyRegistration::HotkeyRegistration(WindowManager& wm, tk::WidgetSet& widgets)
    : releaseTimer(widgets, kReleaseLookMs, false),
      wm_(wm),
      slots_{Slot{kGridIds, kGridIds[0], kDefaultGridKey}, Slot{kUndoIds, kUndoIds[0], kDefaultUndoKey}} {
  releaseTimer.OnTimer = [this] { LookForReleases(); };
}

void HotkeyRegistration::Register(WindowHandle window, std::uint32_t grid, std::uint32_t undo) {
  window_ = window;
  slots_[0].key = grid;
  slots_[1].key = undo;
  for (Slot& slot : slots_) RegisterInForce(slot);
}

bool HotkeyRegistration::TryRegister(int id, std::uint32_t key) {
  return wm_.RegisterHotKey(window_, id, HotkeyModifiers(key) | kModNoRepeat, HotkeyKey(key));
}

// Both hotkeys on one key: the system would refuse the second for being
// ours, so it is not asked.
void HotkeyRegistration::RegisterInForce(Slot& slot) {
  const Slot& other = &slot == &slots_[0] ? slots_[1] : slots_[0];
  if (other.registered && other.key == slot.key) {
    slot.registered = false;
    slot.refused = Refusal::OtherHotkey;
    return;
  }
  slot.registered = TryRegister(slot.id, slot.key);
  slot.refused = slot.registered ? Refusal::None : Refusal::HeldElsewhere;
}

void HotkeyRegistration::Unregister(Slot& slot) {
  if (slot.registered) wm_.UnregisterHotKey(window_, slot.id);
  slot.registered = false;
  slot.held = false;
}

void HotkeyRegistration::Lend() {
  if (lent_) return;
  lent_ = true;
  for (Slot& slot : slots_) Unregister(slot);
}

void HotkeyRegistration::GiveBack() {
  if (!lent_) return;
  lent_ = false;
  for (Slot& slot : slots_) RegisterInForce(slot);
}

// Registered under the spare id first: until the system has said yes, the
// old key stays registered; a key not registered (lent, or held elsewhere)
// has nothing to keep and takes the id in use.
Refusal HotkeyRegistration::Replace(Slot& slot, std::uint32_t key) {
  const int id = slot.registered ? SpareId(slot) : slot.id;
  if (!TryRegister(id, key)) {
    if (!slot.registered) RegisterInForce(slot);
    return Refusal::HeldElsewhere;
  }
  if (slot.registered) wm_.UnregisterHotKey(window_, slot.id);
  slot.id = id;
  slot.key = key;
  slot.registered = true;
  slot.refused = Refusal::None;
  slot.held = false;
  return Refusal::None;
}

Refusals HotkeyRegistration::Apply(std::uint32_t grid, std::uint32_t undo) {
  std::array<std::uint32_t, 2> want{grid, undo};
  Refusals refusals;
  // One key asked for both: a hotkey that keeps its key keeps it; both new,
  // the grid's takes it.
  if (want[0] == want[1]) {
    const Hotkey loser = want[0] != slots_[0].key && want[1] == slots_[1].key ? Hotkey::Grid : Hotkey::Undo;
    refusals[loser] = Refusal::OtherHotkey;
    want[Index(loser)] = slots_[Index(loser)].key;
  }
  // The lending ends: nothing is registered, so each new key is asked for
  // directly, and a refused one's old key comes back.
  lent_ = false;

  // A new key that the other hotkey holds is free only once that one has
  // moved: it goes first. Two keys swapped wait on each other; the one is
  // let go so the other can take it.
  std::array<std::size_t, 2> order{0, 1};
  const bool swapped = slots_[0].registered && slots_[1].registered && want[0] == slots_[1].key &&
                       want[1] == slots_[0].key;
  if (swapped)
    Unregister(slots_[1]);
  else if (slots_[1].registered && want[0] == slots_[1].key && want[1] != slots_[1].key)
    order = {1, 0};
  for (const std::size_t a : order) {
    Slot& slot = slots_[a];
    if (want[a] != slot.key) {
      const Refusal refused = Replace(slot, want[a]);
      if (refused != Refusal::None) refusals[static_cast<Hotkey>(a)] = refused;
    } else if (!slot.registered) {
      RegisterInForce(slot);
    }
  }
  return refusals;
}

void HotkeyRegistration::Release() {
  lent_ = false;
  releaseTimer.SetEnabled(false);
  if (window_ == 0) return;
  // Asked of the system even when not registered: unregistering twice does
  // no harm, and a close and a destroy each release.
  for (Slot& slot : slots_) {
    wm_.UnregisterHotKey(window_, slot.id);
    slot.registered = false;
    slot.held = false;
  }
}

std::optional<Hotkey> HotkeyRegistration::Pressed(int id) {
  for (std::size_t a = 0; a < slots_.size(); ++a) {
    Slot& slot = slots_[a];
    if (id != slot.ids[0] && id != slot.ids[1]) continue;
    if (slot.held) return std::nullopt;
    // A press already let go of has no repeats to come.
    if (wm_.IsKeyDown(HotkeyKey(slot.key))) {
      slot.held = true;
      releaseTimer.SetEnabled(true);
    }
    return static_cast<Hotkey>(a);
  }
  return std::nullopt;
}

void HotkeyRegistration::LookForReleases() {
  bool anyHeld = false;
  for (Slot& slot : slots_) {
    if (slot.held && !wm_.IsKeyDown(HotkeyKey(slot.key))) slot.held = false;
    anyHeld = anyHeld || slot.held;
  }
  if (!anyHeld) releaseTimer.SetEnabled(false);
}

}  // namespace tmy
