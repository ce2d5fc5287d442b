// A window of another program that does not go where it is asked, for the
// end-to-end tests of what the user is told after a placement:
//
//   stubborn_window LEFT TOP WIDTH HEIGHT TITLE refuse
//     refuses every move and size (SWP_NOMOVE | SWP_NOSIZE in its
//     WM_WINDOWPOSCHANGING), as some programs do;
//   stubborn_window LEFT TOP WIDTH HEIGHT TITLE minsize MINWIDTH MINHEIGHT
//     keeps at least that size (its WM_GETMINMAXINFO), as dialogs and
//     tool windows do;
//   stubborn_window LEFT TOP WIDTH HEIGHT TITLE hang
//     moves as asked until a WM_APP posted to it, after which its thread
//     takes no message for a minute, as a program busy or stuck does.
//
// It opens where the command line says, since a refusing window could not
// be placed afterwards, and ends when it is closed.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

bool refuse = false;
POINT minSize{0, 0};

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // The system's own handling keeps the size within the minimum.
    case WM_WINDOWPOSCHANGING:
      if (refuse) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE | SWP_NOSIZE;
      return DefWindowProcA(window, msg, wParam, lParam);
    case WM_GETMINMAXINFO:
      if (minSize.x > 0) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = minSize;
      return 0;
    case WM_APP: Sleep(60000); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, msg, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  if (__argc < 7) return 2;
  const int left = std::atoi(__argv[1]), top = std::atoi(__argv[2]);
  const int width = std::atoi(__argv[3]), height = std::atoi(__argv[4]);
  const char* title = __argv[5];
  const std::string how = __argv[6];
  if (how == "refuse")
    refuse = true;
  else if (how == "minsize" && __argc >= 9)
    minSize = {std::atoi(__argv[7]), std::atoi(__argv[8])};
  else if (how != "hang")
    return 2;

  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "TilemooryStubbornWindow";
  if (!RegisterClassA(&wc)) return 1;
  const HWND window = CreateWindowExA(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, left, top,
                                      width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, show);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
