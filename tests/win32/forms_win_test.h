// What the Win32 tests of forms share: a fixture with a real widget set, a
// wait that handles the forms' messages, and what a person sees of the
// windows (which is in front of which, which box of the system's is up).
#pragma once

// First: it includes <windows.h> and keeps the toolkit's MessageBox its name.
#include "toolkit/win32/widgetset_win.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "app/resource_ids.h"
#include "testing/poll_win.h"

namespace tmy::win32 {

// Dispatches messages until `done` holds or two seconds pass. It waits for
// the next message, never for a fixed time.
inline bool PumpUntil(tk::WidgetSet& widgets, const std::function<bool()>& done) {
  return poll::Until(done, poll::Ms(2000), [&] {
    widgets.ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  });
}

// Handles the messages on their way (an activation a show asked for, the
// system's answers to a change of order) until none has come for 100 ms,
// for at most a second: where the test looks for something that must not
// happen, there is no condition to wait for.
inline void Settle(tk::WidgetSet& widgets) {
  const auto deadline = std::chrono::steady_clock::now() + poll::Ms(1000);
  do widgets.ProcessMessages();
  while (MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT & ~QS_TIMER) != WAIT_TIMEOUT &&
         std::chrono::steady_clock::now() < deadline);
}

inline HWND HwndOf(tk::Form& form) { return reinterpret_cast<HWND>(form.Handle()); }

// True when `upper` lies above `lower` in the z-order.
inline bool Above(HWND upper, HWND lower) {
  for (HWND h = GetWindow(upper, GW_HWNDNEXT); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    if (h == lower) return true;
  return false;
}

inline BOOL CALLBACK FindShownSystemBox(HWND h, LPARAM out) {
  if (!IsWindowVisible(h) || !IsSystemBox(h)) return TRUE;
  *reinterpret_cast<HWND*>(out) = h;
  return FALSE;
}

// A visible dialog the system shows on this thread (a message box, the
// colour chooser), or null.
inline HWND ShownSystemBox() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindShownSystemBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

class WidgetsTest : public ::testing::Test {
 protected:
  Win32WidgetSet widgets{GetModuleHandleA(nullptr), IDI_MAIN};
  tk::Application app{widgets};
};

}  // namespace tmy::win32
