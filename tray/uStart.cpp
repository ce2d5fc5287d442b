#include "tray/uStart.h"

namespace tmy {

TfStart::TfStart(tk::Application& app, Program& program)
    : tk::Form(app, "Tile Moor", tk::BorderStyle::Dialog), tic(app.Widgets()), p_(program) {}

void TfStart::FormCreate() {}
void TfStart::FormWindowStateChange() {}
void TfStart::FormClose() {}
void TfStart::FormDestroy() {}
void TfStart::fsGridClick() {}
void TfStart::ticClick() {}
void TfStart::ticMouseMove() {}
void TfStart::pUndoClick() {}
void TfStart::MenuItem5Click() {}
void TfStart::MenuItem3Click() {}
void TfStart::MenuItem1Click() {}
void TfStart::MenuItem2Click() {}
void TfStart::CreateHot() {}
void TfStart::HotKeyPressed(std::int32_t) {}
void TfStart::ToggleGrid(bool) {}
void StartWndProc(Program&, unsigned, std::uintptr_t, std::intptr_t) {}

}  // namespace tmy
