#include "overlay/ufakeokno.h"

namespace tmy {

TfakeOkno::TfakeOkno(tk::Application& app, Program& program)
    : tk::Form(app, "Tilemoor", tk::BorderStyle::None), p_(program) {
  colour = 0x2E2E2E;
  activateOnShow = false;  // the overlay keeps the pointer and the focus
  SetAlphaBlend(true, 1);
  SetBounds(481, 183, 320, 240);
  OnCreate = [this] { FormCreate(); };
  OnResize = [this] { FormResize(); };
}

// The region belongs to the window once set; each new one replaces the last.
void TfakeOkno::Shape(bool redraw) { p_.wm.SetRoundRegion(Handle(), Width(), Height(), 16, redraw); }

void TfakeOkno::FormCreate() { Shape(false); }

void TfakeOkno::FormResize() { Shape(true); }

}  // namespace tmy
