// A stand-in for a Tilemoory that takes its time to end: it holds the
// single-instance lock and has a main form as the installer finds it, lets go
// of the lock at once when the form is closed, and only then lingers for
// two seconds before it ends, as a process does while it unloads.
//
// Its exit code says whether its own program file stayed as it was until it
// ended: 0 when it did, 3 when the file was replaced or removed under it.
#include <windows.h>

#include <string>

namespace {

LRESULT CALLBACK FormProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    DestroyWindow(window);
    return 0;
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, msg, wParam, lParam);
}

struct FileState {
  bool exists = false;
  FILETIME written{};
  DWORD size = 0;
  bool operator==(const FileState& o) const {
    return exists == o.exists && size == o.size && CompareFileTime(&written, &o.written) == 0;
  }
};

FileState StateOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return {};
  return {true, data.ftLastWriteTime, data.nFileSizeLow};
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const FileState started = StateOf(path);

  HANDLE lock = CreateMutexA(nullptr, FALSE, "Local\\Tilemoory.Instance");
  WNDCLASSA wc{};
  wc.lpfnWndProc = FormProc;
  wc.hInstance = instance;
  wc.lpszClassName = "TilemooryForm";
  RegisterClassA(&wc);
  CreateWindowExA(0, "TilemooryForm", "Tile Moor", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100,
                  100, nullptr, nullptr, instance, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  CloseHandle(lock);

  for (int i = 0; i < 40; ++i) {
    if (!(StateOf(path) == started)) return 3;
    Sleep(50);
  }
  return 0;
}
