// The About box.
#pragma once

#include "app/program.h"
#include "toolkit/controls.h"

namespace tmy {

class TAbout : public tk::Form {
 public:
  TAbout(tk::Application& app, Program& program);

  tk::Control& Label1;
  tk::Control& Label2;
  tk::Control& Label5;
  tk::Button& Button1;

  void FormCreate() {}
  void FormActivate() {}
  void Label5Click();

 private:
  // Held by reference, so the program must outlive the form; Label5Click reaches the window
  // manager through it.
  Program& p_;
};

}  // namespace tmy
