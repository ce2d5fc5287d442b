/*
 * Starts the program and keeps its shared desktop state. Construction sets the default settings,
 * Start creates the forms behind a splash, and only then can Run enter the main loop with them in
 * place.
 */
#include "app/program.h"

#include "dialogs/uSplash.h"
#include "dialogs/uabout.h"
#include "overlay/key_highlight.h"
#include "overlay/mainunit.h"
#include "overlay/ufakeokno.h"
#include "settings/settings_store.h"
#include "settings/uoptions.h"
#include "tray/uStart.h"

namespace tmy {

Program::Program(tk::WidgetSet& w, WindowManager& m, RegistryApi& r)
    : widgets(w), wm(m), registry(r), Application(w) {
  // Every member is initialised by now, so the header's zeros cannot overwrite these defaults.
  SetDefaultSettings(*this);
}

Program::~Program() = default;

void Program::Start() {
  Application.SetTitle("Tilemoory");
  Application.scaled = true;

  // The splash is painted before the pause, so it stands whole while the
  // thread sleeps.
  Application.Construct(Splash, *this);
  Splash->Show();
  Application.ProcessMessages();
  widgets.Sleep(750);

  // While one form is being created, the pointers to those after it are still null.
  Application.CreateForm(fStart, *this);
  Application.showMainForm = false;
  Application.CreateForm(Form1, *this);
  Application.CreateForm(foptions, *this);
  Application.CreateForm(fakeOkno, *this);
  Application.CreateForm(About, *this);
  Application.CreateForm(KeyHighlight, *this);

  Splash->Close();
  Application.Release(*Splash);
  // Later code sees null instead of a released form.
  Splash = nullptr;
}

void Program::TakeDesktop(DesktopLayout now) {
  Desktop = std::move(now);
  DesktopChanged = false;
  // Asks Desktop, since `now` has been moved from.
  MonitorsDiffer = Desktop.HeightsDiffer();
}

void Program::Run() { Application.Run(); }

}  // namespace tmy
