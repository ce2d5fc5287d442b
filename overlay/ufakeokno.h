// The preview frame: a nearly invisible rounded window that follows the
// selection during a drag and holds the rectangle the target receives.
#pragma once

#include "app/program.h"
#include "toolkit/controls.h"

namespace tmy {

class TfakeOkno : public tk::Form {
 public:
  TfakeOkno(tk::Application& app, Program& program);
  void FormCreate();
  void FormResize();

 private:
  void Shape(bool redraw);
  Program& p_;
};

}  // namespace tmy
