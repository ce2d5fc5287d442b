#include "dialogs/uSplash.h"

#include "forms/layout_splash.h"

namespace tmy {

TSplash::TSplash(tk::Application& app, Program&)
    // It takes no input: a start at logon comes while the user types
    // elsewhere, and nothing on it answers the mouse.
    : tk::Form(app, forms::splash::kCaption, tk::BorderStyle::None, tk::FormInput::None),
      Panel1(Add<tk::Control>(tk::ControlKind::Panel, nullptr)),
      Label1(Add<tk::Control>(tk::ControlKind::Label, &Panel1)),
      Image1(Add<tk::Control>(tk::ControlKind::Icon, &Panel1)),
      Panel2(Add<tk::Control>(tk::ControlKind::Panel, nullptr)) {
  using namespace forms::splash;
  colour = forms::kDark;
  stayOnTop = true;
  centred = true;
  SetBounds(0, 0, kClientWidth, kClientHeight);

  forms::PlaceControl(Panel1, kPanel1);
  Panel1.colour = forms::kDark;
  Panel1.font = forms::WhiteSegoe(kPanel1FontHeight);
  Panel1.SetText(kPanel1Text);

  forms::PlaceControl(Label1, kLabel1);
  Label1.font = forms::WhiteSegoe(kLabel1FontHeight);
  Label1.transparent = true;
  Label1.SetText(kLabel1Text);

  forms::PlaceControl(Image1, kImage1);

  forms::PlaceControl(Panel2, kPanel2);
  Panel2.colour = colour;
}

}  // namespace tmy
