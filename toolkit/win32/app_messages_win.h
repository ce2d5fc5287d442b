// The backend's private window messages, numbered here alone so that no two
// share a number.
#pragma once

#include <windows.h>

namespace tmy::win32 {

// The tray icon's notifications, to the tray window.
inline constexpr UINT kWmAppTrayNotify = WM_APP + 1;
// A queued call to run, to the message window.
inline constexpr UINT kWmAppQueuedCall = WM_APP + 2;

}  // namespace tmy::win32
