#include "dialogs/uSplash.h"

namespace tmy {

TSplash::TSplash(tk::Application& app, Program&)
    : tk::Form(app, "Splash", tk::BorderStyle::None),
      Panel1(Add<tk::Control>(tk::ControlKind::Panel, nullptr)),
      Label1(Add<tk::Control>(tk::ControlKind::Label, &Panel1)),
      Image1(Add<tk::Control>(tk::ControlKind::Icon, &Panel1)),
      Panel2(Add<tk::Control>(tk::ControlKind::Panel, nullptr)) {}

}  // namespace tmy
