// What the form descriptions share: a control's place, the dark theme and
// the dialog font. Every size is in plain client pixels; no form is rescaled.
#pragma once

#include "platform/types.h"
#include "toolkit/controls.h"

namespace tmy::forms {

struct Place {
  int left, top, width, height;
};

inline void PlaceControl(tk::Control& control, const Place& p) {
  control.SetBounds(p.left, p.top, p.width, p.height);
}

inline constexpr Colour kDark = 0x323232;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr const char* kSegoeUi = "Segoe UI";

// Segoe UI at a character height, white on the dark background.
inline tk::FontSpec WhiteSegoe(int height, bool underline = false) {
  return tk::FontSpec{kSegoeUi, height, underline, kWhite};
}

}  // namespace tmy::forms
