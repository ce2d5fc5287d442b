#include "settings/uoptions.h"

namespace tmy {

std::string TransparencyText(int) { return {}; }
std::string GridText(int, int) { return {}; }

Tfoptions::Tfoptions(tk::Application& app, Program& program)
    : tk::Form(app, "Tilemoory", tk::BorderStyle::Dialog),
      StaticText1(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      LAbelX6(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      nbc(Add<tk::TrackBar>(2, 40, 2, 16)),
      StaticText2(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      ColorButton1(Add<tk::ColorButton>(0xEEEEEE)),
      Labelx106(Add<tk::Control>(tk::ControlKind::StaticText, nullptr)),
      xtr(Add<tk::TrackBar>(0, 255, 2, 204)),
      cbStart(Add<tk::CheckBox>()),
      Label6(Add<tk::Control>(tk::ControlKind::Label, nullptr)),
      BitBtn1(Add<tk::Button>(tk::kMrOk)),
      p_(program) {}

void Tfoptions::FormActivate() {}
void Tfoptions::FormClose() {}
void Tfoptions::nbcChange() {}
void Tfoptions::xtrChange() {}
void Tfoptions::ColorButton1ColorChanged() {}
void Tfoptions::Label6Click() {}
void Tfoptions::BitBtn1Click() {}
void Tfoptions::cbStartChange() {}

}  // namespace tmy
