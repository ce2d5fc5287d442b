// Takes the README's picture: Tilemoory's grid over a desktop with a window
// on it, as the user sees it after Alt+W. Run by scripts/screenshot.sh in a
// Wine virtual desktop with a taskbar:
//
//   screenshot.exe TILEMOORY.EXE OUT.BMP
//
// Without a compositor the overlay is drawn opaque on the screen, so the
// desktop is taken once without it and once with it, and the two are
// blended with the overlay's own opacity, as Windows composes them.
#include "install_harness_win.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using inst::Ms;
using inst::Process;
using inst::WaitUntil;

struct Shot {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;  // top-down, 0x00RRGGBB
  bool operator==(const Shot&) const = default;
};

BITMAPINFOHEADER TopDown32(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  return header;
}

Shot Capture() {
  Shot shot;
  shot.width = GetSystemMetrics(SM_CXSCREEN);
  shot.height = GetSystemMetrics(SM_CYSCREEN);
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  const auto releaseScreen = [](HDC dc) { ReleaseDC(nullptr, dc); };
  std::unique_ptr<HDC__, decltype(releaseScreen)> screen(GetDC(nullptr), releaseScreen);
  std::unique_ptr<HDC__, decltype(&DeleteDC)> memory(CreateCompatibleDC(screen.get()), &DeleteDC);
  const auto deleteBitmap = [](HBITMAP b) { DeleteObject(b); };
  std::unique_ptr<HBITMAP__, decltype(deleteBitmap)> bitmap(
      CreateCompatibleBitmap(screen.get(), shot.width, shot.height), deleteBitmap);
  {
    const HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, shot.width, shot.height, screen.get(), 0, 0, SRCCOPY);
    SelectObject(memory.get(), old);
  }
  BITMAPINFO info{};
  info.bmiHeader = TopDown32(shot.width, shot.height);
  GetDIBits(memory.get(), bitmap.get(), 0, shot.height, shot.pixels.data(), &info, DIB_RGB_COLORS);
  return shot;
}

// The screen once it has stayed the same for a while: windows paint when
// their programs get to it.
Shot SettledCapture() {
  constexpr Ms kQuiet{300};
  Shot last = Capture();
  auto changed = std::chrono::steady_clock::now();
  WaitUntil([&] {
    Shot now = Capture();
    if (now == last) return std::chrono::steady_clock::now() - changed >= kQuiet;
    last = std::move(now);
    changed = std::chrono::steady_clock::now();
    return false;
  });
  return last;
}

bool SaveBmp(const Shot& shot, const std::string& path) {
  const BITMAPINFOHEADER header = TopDown32(shot.width, shot.height);
  const DWORD bytes = static_cast<DWORD>(shot.pixels.size() * sizeof(DWORD));
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + bytes;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(shot.pixels.data()), bytes);
  return static_cast<bool>(out);
}

void Key(WORD vk, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

std::string Title(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

HWND FindWindowOf(DWORD pid, const std::string& title) {
  for (HWND h : inst::TopLevelWindows(pid))
    if (Title(h).find(title) != std::string::npos) return h;
  return nullptr;
}

int Fail(const char* what) {
  std::fprintf(stderr, "screenshot: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: screenshot.exe TILEMOORY.EXE OUT.BMP");
  const std::string exe = argv[1], out = argv[2];

  // A window to place, with a few words of its own.
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string notes = std::string(temp) + "notes.txt";
  std::ofstream(notes) << "Alt+W shows the grid.\r\n"
                          "Drag across its cells to place this window.\r\n"
                          "Ctrl+U puts it back.\r\n";
  Process notepad = Process::Start("notepad.exe " + inst::Quoted(notes));
  HWND note = nullptr;
  if (!WaitUntil([&] { return (note = FindWindowOf(notepad.Id(), "notes.txt")); }))
    return Fail("notepad did not open");
  MoveWindow(note, 110, 80, 520, 300, TRUE);

  Process app = Process::Start(inst::Quoted(exe));
  const bool ready = WaitUntil([&] {
    return inst::HotKeyTaken(MOD_ALT, 'W') && FindWindowOf(app.Id(), "Tile Moor") != nullptr &&
           FindWindowOf(app.Id(), "Splash") == nullptr;
  });
  if (!ready) return Fail("Tilemoory did not start");
  SetForegroundWindow(note);
  WaitUntil([&] { return GetForegroundWindow() == note; });
  const Shot desktop = SettledCapture();

  Key(VK_MENU, true);
  Key('W', true);
  Key('W', false);
  Key(VK_MENU, false);
  HWND overlay = nullptr;
  const bool shown = WaitUntil([&] {
    for (HWND h : inst::TopLevelWindows(app.Id()))
      if (Title(h) == "Tile Moor" && IsWindowVisible(h) &&
          (GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_LAYERED))
        overlay = h;
    return overlay != nullptr;
  });
  if (!shown) return Fail("Alt+W showed no grid");
  const Shot grid = SettledCapture();

  BYTE alpha = 255;
  COLORREF key = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(overlay, &key, &alpha, &flags) || !(flags & LWA_ALPHA))
    alpha = 255;
  RECT area{};
  GetWindowRect(overlay, &area);

  // Windows above the overlay, such as its hint, are drawn over it whole.
  std::vector<RECT> above;
  for (HWND h = GetTopWindow(nullptr); h != nullptr && h != overlay;
       h = GetWindow(h, GW_HWNDNEXT)) {
    RECT r{};
    if (IsWindowVisible(h) && GetWindowRect(h, &r)) above.push_back(r);
  }
  const auto covered = [&](int x, int y) {
    const POINT p{x, y};
    return std::any_of(above.begin(), above.end(), [&](const RECT& r) { return PtInRect(&r, p); });
  };

  Shot picture = desktop;
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, picture.height); ++y) {
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, picture.width); ++x) {
      const size_t i = static_cast<size_t>(y) * picture.width + x;
      if (covered(x, y)) {
        picture.pixels[i] = grid.pixels[i];
        continue;
      }
      DWORD mixed = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const DWORD over = (grid.pixels[i] >> shift) & 0xFF;
        const DWORD under = (desktop.pixels[i] >> shift) & 0xFF;
        mixed |= ((over * alpha + under * (255 - alpha) + 127) / 255) << shift;
      }
      picture.pixels[i] = mixed;
    }
  }
  if (!SaveBmp(picture, out)) return Fail("cannot write the picture");
  std::printf("screenshot: %dx%d, grid opacity %d/255\n", picture.width, picture.height, alpha);
  return 0;
}
