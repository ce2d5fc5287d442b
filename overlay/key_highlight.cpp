#include "overlay/key_highlight.h"

#include "overlay/mainunit.h"

namespace tmy {

TKeyHighlight::TKeyHighlight(tk::Application& app, Program& program)
    : tk::Form(app, "Tilemoor selection", tk::BorderStyle::None), p_(program) {
  colour = kKeyHighlightColour;
  activateOnShow = false;
  clickThrough = true;
  // In the topmost band with the grid, and above it whatever reorders the
  // windows later: the overlay owns it.
  stayOnTop = true;
  ownerForm = program.Form1;
  SetAlphaBlend(true, kKeyHighlightAlpha);
  // Rounded as the cells are drawn.
  OnResize = [this] { p_.wm.SetRoundRegion(Handle(), Width(), Height(), 10, Showing()); };
}

void TKeyHighlight::Cover(const Rect& r) {
  {
    const tk::Form::BoundsBatch oneMove(*this);
    SetBounds(r.left, r.top, r.Width(), r.Height());
  }
  Show();
}

}  // namespace tmy
