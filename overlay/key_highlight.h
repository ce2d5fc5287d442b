// The keyboard selection as the eye finds it: a half-opaque window in a
// bright colour over the selected cells. The preview frame is nearly
// invisible and lies under the grid, so it cannot show a selection the
// mouse does not make; this window stands above the grid (the overlay owns
// it) at any transparency and grid colour, lets the pointer through to the
// grid, and never takes the keys.
#pragma once

#include "app/program.h"
#include "toolkit/controls.h"

namespace tmy {

// A blue far from the grid's black cells, as the system's selections are.
inline constexpr Colour kKeyHighlightColour = 0xD77800;
inline constexpr int kKeyHighlightAlpha = 128;

class TKeyHighlight : public tk::Form {
 public:
  TKeyHighlight(tk::Application& app, Program& program);
  // Shown over `r`, in screen coordinates.
  void Cover(const Rect& r);

 private:
  Program& p_;
};

}  // namespace tmy
