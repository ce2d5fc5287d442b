// The Windows program: the Win32 backends under the portable program.
#include "app/program.h"
#include "app/resource_ids.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/window_manager_win.h"
#include "toolkit/win32/widgetset_win.h"

#include <windows.h>

#include <cstdlib>
#include <exception>

#include "platform/win32/scoped_win.h"

namespace {

// One instance per user session: a second one would add a second tray icon
// and find the hotkeys taken. "Local\" keeps the name inside the session.
// The installer looks for the mutex by this name to see that Tilemoory runs.
constexpr const char* kInstanceMutex = "Local\\Tilemoory.Instance";

// The exit code of a start that found Tilemoory already running, so that a
// script can tell it from a failure. It is the error the mutex reports.
constexpr int kAlreadyRunning = ERROR_ALREADY_EXISTS;

}  // namespace

// What std::terminate runs: the library's default writes the exception's
// demangled name to a console this windowed program does not have, and
// brings in the whole C++ demangler for it (a tenth of the exe). The end is
// the same: abort.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // First of all, so that a second start leaves no trace: no window class,
  // no splash, no tray icon, no hotkey. Held until the tray icon and the
  // hotkeys are gone, so a start right after Exit finds them free. Should
  // the mutex not be made at all, Tilemoory runs rather than refuse to.
  const tmy::win32::UniqueHandle instanceMutex(CreateMutexA(nullptr, FALSE, kInstanceMutex));
  if (instanceMutex && GetLastError() == ERROR_ALREADY_EXISTS) return kAlreadyRunning;

  tmy::win32::Win32WidgetSet widgets(instance, IDI_MAIN);
  tmy::win32::Win32WindowManager windowManager;
  tmy::win32::Win32Registry registry;
  // Declared last, so the program and its forms go before the backends.
  tmy::Program program(widgets, windowManager, registry);
  program.Start();
  program.Run();
  return 0;
}
