#include "dialogs/uabout.h"

namespace tmy {

TAbout::TAbout(tk::Application& app, Program& program)
    : tk::Form(app, "Tilemoory", tk::BorderStyle::Dialog),
      Label1(Add<tk::Control>(tk::ControlKind::Label, nullptr)),
      Label2(Add<tk::Control>(tk::ControlKind::Label, nullptr)),
      Label5(Add<tk::Control>(tk::ControlKind::Label, nullptr)),
      Button1(Add<tk::Button>(tk::kMrClose)),
      p_(program) {}

void TAbout::Label5Click() {}

}  // namespace tmy
