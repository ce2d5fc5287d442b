/*
 * Builds the About dialog once, in the constructor, from the places and texts of the layout
 * header; afterwards the only code of its own that runs is the website label's click, which hands
 * the address to the shell through the program's window manager.
 */
#include "dialogs/uabout.h"

#include <string>

#include "app/version.h"
#include "forms/layout_about.h"

namespace tmy {

namespace {

// The shell opens the page in its own window; nothing of ours needs showing.
constexpr int kSwHide = 0;

}  // namespace

TAbout::TAbout(tk::Application& app, Program& program)
    : tk::Form(app, forms::about::kCaption, tk::BorderStyle::Dialog),
      Label1(Add<tk::Control>(tk::ControlKind::Label, nullptr)),
      Label2(Add<tk::Control>(tk::ControlKind::Label, nullptr)),
      Label5(Add<tk::Control>(tk::ControlKind::Label, nullptr)),
      Button1(Add<tk::Button>(tk::kMrClose)),
      p_(program) {
  using namespace forms::about;
  colour = forms::kDark;
  centred = true;
  SetBounds(0, 0, kClientWidth, kClientHeight);

  forms::PlaceControl(Label1, kLabel1);
  Label1.font = forms::WhiteSegoe(kLabel1FontHeight);
  Label1.SetText(kLabel1Text);

  forms::PlaceControl(Label2, kLabel2);
  Label2.font.colour = forms::kWhite;
  Label2.SetText(kLabel2Text);

  forms::PlaceControl(Label5, kLabel5);
  Label5.font = forms::WhiteSegoe(kLabel5FontHeight, true);
  Label5.handCursor = true;
  // The label shows prefix and address as one text, but a click passes kWebsite alone, so the
  // prefix never reaches the shell.
  Label5.SetText(std::string(kLabel5Prefix) + kWebsite);
  Label5.OnClick = [this] { Label5Click(); };

  forms::PlaceControl(Button1, kButton1);
  Button1.SetText(kButton1Text);
  Button1.cancel = true;
}

void TAbout::Label5Click() { p_.wm.ShellOpen(kWebsite, kSwHide); }

}  // namespace tmy
