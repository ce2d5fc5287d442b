// The splash screen shown while the program starts.
#pragma once

#include "app/program.h"
#include "toolkit/controls.h"

namespace tmy {

class TSplash : public tk::Form {
 public:
  TSplash(tk::Application& app, Program& program);

  tk::Control& Panel1;
  tk::Control& Label1;
  tk::Control& Image1;  // the program's icon
  tk::Control& Panel2;
};

}  // namespace tmy
