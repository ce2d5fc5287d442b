// The two global hotkeys the user chooses: their stored form, the check that
// a value can serve as a hotkey, the system's modifier flags, the names the
// menu and the help text show, and their registration with the system.
//
// A value is the system hotkey control's: the virtual key in the low byte,
// the HOTKEYF_ modifier flags in the next (tk::kHotkeyf*).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/window_manager.h"
#include "toolkit/controls.h"

namespace tmy {

inline constexpr std::uint32_t kDefaultGridKey = (tk::kHotkeyfAlt << 8) | 'W';
inline constexpr std::uint32_t kDefaultUndoKey = (tk::kHotkeyfControl << 8) | 'U';

inline constexpr const char* kGridKeyValueName = "HotkeyGrid";
inline constexpr const char* kUndoKeyValueName = "HotkeyUndo";

// A key that is no modifier itself, held with Ctrl or Alt (Shift alone would
// take a capital letter from every program, so the system's hotkey fields
// refuse it as they refuse no modifier at all), and no bits beyond the
// control's two bytes and its four flags.
bool UsableHotkey(std::uint32_t value);
// The value when usable, else the fallback.
std::uint32_t UsableOr(std::uint32_t value, std::uint32_t fallback);

// The virtual key and the MOD_ flags RegisterHotKey takes.
unsigned HotkeyKey(std::uint32_t value);
unsigned HotkeyModifiers(std::uint32_t value);

// "Alt+W", "Ctrl+Shift+F5": the modifiers in the order the hotkey control
// shows them, then the key's name on a US keyboard.
std::string HotkeyName(std::uint32_t value);


// The two hotkeys, as an index into what the registration holds.
enum class Hotkey { Grid = 0, Undo = 1 };

// Why a key is not registered.
enum class Refusal {
  None,
  HeldElsewhere,  // another program holds it, or the system refused it
  OtherHotkey,    // it is the other hotkey's key
};

struct Refusals {
  Refusal grid = Refusal::None, undo = Refusal::None;
  Refusal& operator[](Hotkey which) { return which == Hotkey::Grid ? grid : undo; }
  Refusal operator[](Hotkey which) const { return which == Hotkey::Grid ? grid : undo; }
  bool Any() const { return grid != Refusal::None || undo != Refusal::None; }
};

// The message ids of the two hotkeys as they stand at start.
inline constexpr int kGridHotkeyId = 701;
inline constexpr int kUndoHotkeyId = 702;

// The two hotkeys registered on the tray form's window: the keys in force,
// lent to a hotkey field (released while it has the keyboard, so typing them
// reaches it) and given back, replaced by new keys, and the press of one.
//
// A key is replaced without a moment of having neither or the old one back:
// each hotkey has two ids, and the new key is registered under the spare id
// before the old one goes, so a refused key leaves the old one registered.
// A held key acts once: MOD_NOREPEAT where the system honours it, and where
// it does not (Wine, older systems) a press while the key has not been seen
// up since the last one is a repeat; a timer looks for the key's release
// only while one is held. Nothing here is a time, so no tick counter wraps.
class HotkeyRegistration {
 public:
  HotkeyRegistration(WindowManager& wm, tk::WidgetSet& widgets);

  // Registers the keys on the window: at start, once.
  void Register(WindowHandle window, std::uint32_t grid, std::uint32_t undo);
  // Releases both until GiveBack; twice is once.
  void Lend();
  void GiveBack();
  bool Lent() const { return lent_; }
  // Puts these keys in force and says which were refused; a refused key
  // leaves the old one in force, registered. While lent, the new keys are
  // registered directly and the lending ends. A key that is not new but was
  // held elsewhere is asked for again, as the other program may have let go.
  Refusals Apply(std::uint32_t grid, std::uint32_t undo);
  // Releases both for good (the tray form closes or goes); twice is once.
  void Release();

  std::uint32_t Key(Hotkey which) const { return slots_[Index(which)].key; }
  // Why the key in force was not registered when last asked; None when it was.
  Refusal Refused(Hotkey which) const { return slots_[Index(which)].refused; }
  // The hotkey a WM_HOTKEY of this id presses, or none: another id, or a
  // repeat of a key held down.
  std::optional<Hotkey> Pressed(int id);

  // Ticks while a pressed key is held, until it is seen up.
  tk::Timer releaseTimer;

 private:
  struct Slot {
    std::array<int, 2> ids;  // the id in use and the spare
    int id;                  // the id in use
    std::uint32_t key;       // the key in force
    bool registered = false;
    Refusal refused = Refusal::None;
    // Pressed and not yet seen up; forgotten at its release, a lend, a new
    // key and the release of the keys.
    bool held = false;
  };
  static std::size_t Index(Hotkey which) { return static_cast<std::size_t>(which); }
  int SpareId(const Slot& slot) const { return slot.ids[0] == slot.id ? slot.ids[1] : slot.ids[0]; }
  bool TryRegister(int id, std::uint32_t key);
  // Registers the key in force under the id in use, noting a refusal.
  void RegisterInForce(Slot& slot);
  void Unregister(Slot& slot);
  // Puts the new key of one hotkey in force, if the system lets it.
  Refusal Replace(Slot& slot, std::uint32_t key);
  void LookForReleases();

  WindowManager& wm_;
  WindowHandle window_ = 0;
  std::array<Slot, 2> slots_;
  bool lent_ = false;
};

}  // namespace tmy
