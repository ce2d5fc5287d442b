// Which window the overlay acts on: the last foreground window that
// qualifies (it has a title, is none of the program's own windows and none
// the blocked titles name). One tracking step is a function of the window
// manager's state and of the target so far; it keeps nothing between steps,
// so the overlay's tick only applies what it decides.
#pragma once

#include "platform/window_manager.h"

namespace tmy {

// The window titles the tracker never takes as its target, in the order tested.
inline const char* const BlockedTitles[5] = {"Program Manager", "apptitle", "Tilemoor",
                                             "Start menu", ""};

struct TrackStep {
  // The window to be the target: the one before, or the new one.
  WindowHandle target = 0;
  // A candidate qualified while a screen saver runs: the overlay closes,
  // before the target changes.
  bool closeOverlay = false;
};

// One step from the target so far, with the program's main form and the
// overlay never taken.
TrackStep TrackTarget(WindowManager& wm, WindowHandle target, WindowHandle mainForm,
                      WindowHandle overlay);

}  // namespace tmy
