// Takes the README's picture: Tilemoory's grid over a desktop with a window
// on it, as the user sees it after Alt+W. Given a second file, it then drags
// across a few cells, as a user would, and takes the grid again over the
// window placed on them. Run by scripts/screenshot.sh in a Wine virtual
// desktop with a taskbar:
//
//   screenshot.exe TILEMOORY.EXE GRID.BMP [PLACED.BMP]
//
// Without a compositor the overlay is drawn opaque on the screen, so the
// desktop is taken once without it and once with it, and the two are
// blended with the overlay's own opacity, as Windows composes them.
#include "install_harness_win.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using inst::Ms;
using inst::Process;
using inst::WaitUntil;
using tmy::win32::GdiObject;
using tmy::win32::MemoryDC;
using tmy::win32::SelectScope;
using tmy::win32::WindowDC;
using wintest::TopDown32;

struct Shot {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;  // top-down, 0x00RRGGBB
  bool operator==(const Shot&) const = default;
};

Shot Capture() {
  Shot shot;
  shot.width = GetSystemMetrics(SM_CXSCREEN);
  shot.height = GetSystemMetrics(SM_CYSCREEN);
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  const WindowDC screen(nullptr);
  const MemoryDC memory(screen.Get());
  const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.Get(), shot.width, shot.height));
  {
    const SelectScope select(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, shot.width, shot.height, screen.Get(), 0, 0, SRCCOPY);
  }
  BITMAPINFO info{};
  info.bmiHeader = TopDown32(shot.width, shot.height);
  GetDIBits(memory.Get(), bitmap.Get(), 0, shot.height, shot.pixels.data(), &info, DIB_RGB_COLORS);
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
  return wintest::SaveTopDown32Bmp(path, shot.width, shot.height, shot.pixels.data());
}

HWND FindWindowOf(DWORD pid, const std::string& title) {
  return desk::FindTopLevel(
      pid, [&](HWND h) { return desk::Title(h).find(title) != std::string::npos; });
}

HWND VisibleOverlay(DWORD pid) {
  const HWND overlay = desk::Overlay(pid);
  return overlay != nullptr && IsWindowVisible(overlay) ? overlay : nullptr;
}

// The desktop without the overlay, blended with the same desktop under it.
Shot Blend(const Shot& desktop, const Shot& grid, HWND overlay) {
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
  std::printf("screenshot: %dx%d, grid opacity %d/255\n", picture.width, picture.height, alpha);
  return picture;
}

// Shows the grid with Alt+W and takes the picture of it over the desktop;
// the grid stays. Nothing when no grid showed.
std::optional<Shot> ShowGridAndTake(DWORD pid, HWND& overlay) {
  const Shot desktop = SettledCapture();
  desk::PressShowGrid();
  if (!WaitUntil([&] { return (overlay = VisibleOverlay(pid)) != nullptr; })) return std::nullopt;
  return Blend(desktop, SettledCapture(), overlay);
}

int Fail(const char* what) {
  std::fprintf(stderr, "screenshot: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4)
    return Fail("usage: screenshot.exe TILEMOORY.EXE GRID.BMP [PLACED.BMP]");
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
  constexpr RECT kHome{110, 80, 630, 380};
  MoveWindow(note, kHome.left, kHome.top, kHome.right - kHome.left, kHome.bottom - kHome.top,
             TRUE);

  Process app = Process::Start(inst::Quoted(exe));
  const bool ready =
      WaitUntil([&] { return desk::StartUpOver(app.Id()) && inst::HotKeyTaken(MOD_ALT, 'W'); });
  if (!ready) return Fail("Tilemoory did not start");
  SetForegroundWindow(note);
  WaitUntil([&] { return GetForegroundWindow() == note; });

  HWND overlay = nullptr;
  const std::optional<Shot> grid = ShowGridAndTake(app.Id(), overlay);
  if (!grid) return Fail("Alt+W showed no grid");
  if (!SaveBmp(*grid, out)) return Fail("cannot write the picture");
  if (argc == 3) return 0;

  // A drag from a cell right of notepad down to one in the lower right: the
  // window follows onto the cells spanned and stays there at the release.
  RECT area{};
  GetWindowRect(overlay, &area);
  const auto at = [&](double x, double y) {
    return POINT{area.left + static_cast<int>((area.right - area.left) * x),
                 area.top + static_cast<int>((area.bottom - area.top) * y)};
  };
  const POINT from = at(0.55, 0.2), to = at(0.9, 0.7);
  // Two moves onto each place: a late echo of the first lands there too.
  desk::MoveMouse({from.x + 2, from.y + 1});
  desk::MoveMouse(from);
  desk::Press(desk::Button::Left);
  desk::MoveMouse(at(0.7, 0.45));
  desk::MoveMouse({to.x + 2, to.y + 1});
  desk::MoveMouse(to);
  desk::Release(desk::Button::Left);
  const auto placed = [&] {
    RECT r{};
    GetWindowRect(note, &r);
    return !IsWindowVisible(overlay) && !EqualRect(&r, &kHome);
  };
  if (!WaitUntil(placed)) return Fail("the drag did not place notepad");
  // Onto the taskbar, so that no hint of the grid covers the cells.
  desk::ParkMouse();

  const std::optional<Shot> after = ShowGridAndTake(app.Id(), overlay);
  if (!after) return Fail("Alt+W showed no grid after the drag");
  if (!SaveBmp(*after, argv[3])) return Fail("cannot write the second picture");
  return 0;
}
