// System-wide input, as a person gives it: the pointer, buttons, keys and
// hotkeys.
#include "e2e_harness_win.h"

namespace e2e {

// ----------------------------------------------------------------- input

namespace {

std::set<WORD> heldKeys;
std::set<Button> heldButtons;
POINT pointer{-1, -1};  // where the last move sent the pointer

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

// Normalised over the virtual screen, so that points left of and above the
// primary monitor can be reached too. Wine maps 0..65535 onto 0..size-1;
// rounding up here lands on p exactly.
void SetAbsolute(MOUSEINPUT& mi, POINT p) {
  const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  mi.dx = ((p.x - vx) * 65535 + (vw - 1) / 2) / (vw - 1);
  mi.dy = ((p.y - vy) * 65535 + (vh - 1) / 2) / (vh - 1);
  mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
}

void SendButton(Button button, bool down) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // The button event carries the place too: a late replay of an earlier
  // pointer move cannot then take it elsewhere.
  if (pointer.x >= 0) SetAbsolute(in.mi, pointer);
  if (button == Button::Left)
    in.mi.dwFlags |= down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  else
    in.mi.dwFlags |= down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
  Send(in);
}


}  // namespace

bool MoveMouse(POINT p) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  SetAbsolute(in.mi, p);
  pointer = p;
  const auto arrived = [&] {
    POINT now{};
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
  };
  // Wine turns the move into a warp of the X pointer, whose motion event the
  // shell's desktop thread reads back later and may replay as a move back to
  // an earlier place, where the pointer then stays. A message through that
  // thread lets it catch up; a pointer found elsewhere is sent again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Send(in);
    for (HWND h : {GetDesktopWindow(), Taskbar()}) {
      DWORD_PTR unused = 0;
      SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &unused);
    }
    if (WaitUntil(arrived, Ms(500))) {
      for (HWND h : {GetDesktopWindow(), Taskbar()}) {
        DWORD_PTR unused = 0;
        SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &unused);
      }
      if (arrived()) return true;
    }
  }
  return false;
}

void Press(Button button) {
  heldButtons.insert(button);
  SendButton(button, true);
}

void Release(Button button) {
  heldButtons.erase(button);
  SendButton(button, false);
}

void Click(POINT p, Button button) {
  // Two moves onto the target: a late echo of the first lands there too,
  // instead of taking the button events somewhere else.
  MoveMouse({p.x + 2, p.y + 1});
  MoveMouse(p);
  Press(button);
  Release(button);
}

void KeyDown(WORD vk) {
  heldKeys.insert(vk);
  wintest::SendKey(vk, true);
}

void KeyUp(WORD vk) {
  heldKeys.erase(vk);
  wintest::SendKey(vk, false);
}

void Chord(std::initializer_list<WORD> keys) {
  for (WORD k : keys) KeyDown(k);
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) KeyUp(*k);
}

void ReleaseAll() {
  for (WORD k : std::set<WORD>(heldKeys)) KeyUp(k);
  for (Button b : std::set<Button>(heldButtons)) Release(b);
}

void ParkMouse() {
  const Rect bar = WindowRect(Taskbar());
  if (bar.width > 0)
    MoveMouse({bar.left + bar.width * 2 / 3, bar.top + bar.height / 2});
  else
    MoveMouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
}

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
