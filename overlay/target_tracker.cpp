#include "overlay/target_tracker.h"

#include <string>

namespace tmy {

TrackStep TrackTarget(WindowManager& wm, WindowHandle target, WindowHandle mainForm,
                      WindowHandle overlay) {
  bool blocked = false;

  for (const char* title : BlockedTitles)
    if (wm.FindWindowByTitle(title) == wm.GetForegroundWindow()) blocked = true;

  WindowHandle candidate = wm.GetForegroundWindow();
  if (wm.GetWindowText(candidate).empty()) candidate = target;

  const std::string title = wm.GetWindowText(candidate);
  if (title.empty()) blocked = true;
  if (target != 0 && wm.GetWindowText(target) == "Tilemoor") blocked = true;
  if (candidate == mainForm) blocked = true;
  if (candidate == overlay) blocked = true;
  // No window of this process is ever the target: the settings dialog and
  // the About box carry titles no table entry names.
  if (candidate != 0 && wm.WindowProcessId(candidate) == wm.CurrentProcessId()) blocked = true;

  if (title == "Tilemoor") candidate = target;

  TrackStep step{target, false};
  if (!blocked && candidate != 0) {
    step.closeOverlay = wm.IsScreenSaverRunning();
    step.target = candidate;
  }
  return step;
}

}  // namespace tmy
