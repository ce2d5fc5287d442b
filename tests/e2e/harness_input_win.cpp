// Hotkeys held by the test program itself.
#include "e2e_harness_win.h"

namespace e2e {

// With no window given, WM_HOTKEY goes to the calling thread's queue, so Fired() and the
// destructor must run on the thread that constructed this.
HeldHotKey::HeldHotKey(int id, UINT modifiers, UINT vk)
    : id_(id), held_(RegisterHotKey(nullptr, id, modifiers, vk) != 0) {}

HeldHotKey::~HeldHotKey() {
  if (held_) UnregisterHotKey(nullptr, id_);
}

bool HeldHotKey::Fired() {
  MSG msg;
  bool fired = false;
  while (PeekMessageA(&msg, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE))
    if (static_cast<int>(msg.wParam) == id_) fired = true;
  return fired;
}

}  // namespace e2e
