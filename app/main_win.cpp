// The Windows program: the Win32 backends under the portable program.
#include "app/program.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/window_manager_win.h"
#include "toolkit/win32/widgetset_win.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  tmy::win32::Win32WidgetSet widgets(instance);
  tmy::win32::Win32WindowManager windowManager;
  tmy::win32::Win32Registry registry;
  // Declared last, so the program and its forms go before the backends.
  tmy::Program program(widgets, windowManager, registry);
  program.Start();
  program.Run();
  return 0;
}
