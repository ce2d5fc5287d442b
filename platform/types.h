// Plain value types shared by the portable code and both backends.
#pragma once

#include <cstdint>

namespace tmy {

// A window manager handle. 0 means no window. Win32 handles are stored here
// unchanged; the simulated desktop hands out small integers.
using WindowHandle = std::uintptr_t;

// A colour laid out 0x00BBGGRR, red in the low byte.
using Colour = std::int32_t;

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Right and bottom edges excluded, as the system's rectangles.
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// How far a window's rectangle reaches past its visible frame on each side.
struct Margins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  friend bool operator==(const Margins&, const Margins&) = default;
};

struct Monitor {
  Rect bounds;    // the full monitor
  Rect workArea;  // without the taskbar
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// Show commands, as ShowWindow takes them.
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwMaximize = 3;
inline constexpr int kSwShowNoActivate = 4;
inline constexpr int kSwShowMinNoActive = 7;
inline constexpr int kSwRestore = 9;

// A window's show state, and where it stands when it is neither minimised
// nor maximised (its normal rectangle, in screen coordinates).
struct WindowPlacement {
  Rect normal;
  bool minimized = false;
  bool maximized = false;
};

inline constexpr std::int32_t kWsExTopmost = 0x8;

// Hotkey modifiers and the hotkey message.
inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModShift = 4;
// A held key sends one WM_HOTKEY, not one per auto-repeat (Windows 7 and later).
inline constexpr unsigned kModNoRepeat = 0x4000;
inline constexpr unsigned kWmHotkey = 0x0312;

}  // namespace tmy
