// The desktop: screen pixels, the taskbar with its notification icon,
// tooltip texts, and popup menus on screen.
#include "e2e_harness_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "harness_detail_win.h"

namespace e2e {

using detail::ForEachTopLevel;
using detail::Narrow;
using detail::RemoteBuffer;
using tmy::win32::GdiObject;
using tmy::win32::MemoryDC;
using tmy::win32::SelectScope;
using tmy::win32::UniqueFind;
using tmy::win32::WindowDC;
using wintest::TopDown32;
using wintest::WindowsPath;

// ----------------------------------------------------------------- screen

namespace {

std::string ShotDirectory() { return WindowsPath(E2E_SHOT_DIR); }

}  // namespace

Screenshot Screenshot::Take() {
  Screenshot shot;
  shot.width_ = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  shot.height_ = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const WindowDC screen(nullptr);
  const MemoryDC memory(screen.Get());
  BITMAPINFO info{};
  info.bmiHeader = TopDown32(shot.width_, shot.height_);
  void* bits = nullptr;
  const GdiObject<HBITMAP> dib(
      CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib) return shot;
  {
    const SelectScope select(memory.Get(), dib.Get());
    BitBlt(memory.Get(), 0, 0, shot.width_, shot.height_, screen.Get(),
           GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), SRCCOPY);
  }
  GdiFlush();
  const auto* px = static_cast<const unsigned*>(bits);
  shot.pixels_.resize(static_cast<size_t>(shot.width_) * shot.height_);
  for (size_t i = 0; i < shot.pixels_.size(); ++i) shot.pixels_[i] = px[i] & 0xFFFFFF;
  return shot;
}

bool Screenshot::SaveBmp(const std::string& path) const {
  if (pixels_.empty()) return false;
  return wintest::SaveTopDown32Bmp(path, width_, height_, pixels_.data());
}

int Brightness(unsigned rgb) {
  return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

std::set<int> BrightColumns(const Screenshot& shot, int y, int from, int to, int threshold) {
  std::set<int> out;
  for (int x = std::max(from, 0); x < std::min(to, shot.Width()); ++x)
    if (Brightness(shot.At(x, y)) > threshold) out.insert(x);
  return out;
}

void ClearScreens() {
  const std::string dir = ShotDirectory();
  WIN32_FIND_DATAA found{};
  const UniqueFind search(FindFirstFileA((dir + "\\*.bmp").c_str(), &found));
  if (!search) return;
  do {
    DeleteFileA((dir + "\\" + found.cFileName).c_str());
  } while (FindNextFileA(search.Get(), &found));
}

std::string SaveScreen(const std::string& name) {
  std::string file;
  for (char c : name) file += (isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  const std::string dir = ShotDirectory();
  CreateDirectoryA(dir.c_str(), nullptr);
  const std::string path = dir + "\\" + file + ".bmp";
  return Screenshot::Take().SaveBmp(path) ? path : std::string();
}

// ------------------------------------------------------------ the taskbar

HWND Taskbar() { return FindWindowA("Shell_TrayWnd", nullptr); }

POINT TrayIconPoint() {
  const Rect bar = WindowRect(Taskbar());
  return {bar.left + bar.width - 12, bar.top + bar.height / 2};
}

std::vector<unsigned> TrayIconPixels() {
  const Rect bar = WindowRect(Taskbar());
  const Screenshot shot = Screenshot::Take();
  std::vector<unsigned> out;
  for (int y = bar.top + 2; y < bar.top + bar.height - 2; ++y)
    for (int x = bar.left + bar.width - 22; x < bar.left + bar.width; ++x)
      if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height()) out.push_back(shot.At(x, y));
  return out;
}

const std::vector<unsigned>& EmptyTrayPixels() {
  static const std::vector<unsigned> empty = TrayIconPixels();
  return empty;
}

bool TrayIconShown() { return TrayIconPixels() != EmptyTrayPixels(); }

// ---------------------------------------------------------------- tooltips

namespace {

// TTTOOLINFOW as a process with pointers of type Ptr lays it out: the
// tooltip's process may be of the other kind than this driver, as a 64-bit
// explorer is under a 32-bit driver, or a 32-bit program under a 64-bit one.
template <typename Ptr>
struct ToolInfo {
  UINT cbSize, uFlags;
  Ptr hwnd, uId;
  RECT rect;
  Ptr hinst, lpszText, lParam, lpReserved;
};

bool IsWow64(DWORD pid) {
  UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  BOOL wow64 = FALSE;
  return process && IsWow64Process(process.Get(), &wow64) && wow64;
}

// A 32-bit process on a 64-bit system runs under WOW64; one that does not,
// there, is 64-bit.
bool Is64Bit(DWORD pid) {
  const bool system64 = sizeof(void*) == 8 || IsWow64(GetCurrentProcessId());
  return system64 && !IsWow64(pid);
}

template <typename Ptr>
std::optional<std::string> ToolText(HWND tip, std::optional<POINT> at) {
  constexpr size_t kChars = 1024;
  using Info = ToolInfo<Ptr>;
  RemoteBuffer remote(ProcessOf(tip), sizeof(Info) + kChars * sizeof(wchar_t));
  if (!remote.Ok()) return std::nullopt;
  Info ti{};
  ti.cbSize = sizeof ti;
  if (!remote.Write(0, &ti, sizeof ti) ||
      !SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote.At(0))) ||
      !remote.Read(0, &ti, sizeof ti))
    return std::nullopt;
  if (at && !PtInRect(&ti.rect, *at)) return std::nullopt;
  std::vector<wchar_t> text(kChars, L'\0');
  ti.lpszText = static_cast<Ptr>(reinterpret_cast<UINT_PTR>(remote.At(sizeof ti)));
  if (!remote.Write(0, &ti, sizeof ti) ||
      !remote.Write(sizeof ti, text.data(), text.size() * sizeof(wchar_t)))
    return std::nullopt;
  SendMessageW(tip, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote.At(0)));
  if (!remote.Read(sizeof ti, text.data(), (kChars - 1) * sizeof(wchar_t))) return std::nullopt;
  return Narrow(text.data());
}

}  // namespace

std::optional<std::string> ToolTipText(HWND tip, std::optional<POINT> at) {
  return Is64Bit(ProcessOf(tip)) ? ToolText<std::uint64_t>(tip, at)
                                 : ToolText<std::uint32_t>(tip, at);
}

std::optional<std::string> TrayHint() {
  const HWND bar = Taskbar();
  if (bar == nullptr) return std::nullopt;
  POINT icon = TrayIconPoint();
  ScreenToClient(bar, &icon);
  // The shell gives every icon a tooltip of its own, owned by the taskbar,
  // whose one tool covers the icon; an icon that went away leaves a tool
  // with an empty rectangle.
  std::vector<HWND> tips;
  ForEachTopLevel([&](HWND h) {
    if (ClassOf(h) == TOOLTIPS_CLASSA && GetWindow(h, GW_OWNER) == bar) tips.push_back(h);
  });
  for (HWND tip : tips)
    if (const auto text = ToolTipText(tip, icon)) return text;
  return std::nullopt;
}

std::vector<Rect> MenuItems(HWND menu) {
  std::vector<Rect> items;
  if (menu == nullptr) return items;
  const Rect r = WindowRect(menu);
  const Screenshot shot = Screenshot::Take();
  // Inside the frame, rows with dark (text) pixels; separators are light
  // lines. An underlined access key stands a row or two below its text.
  constexpr int kFrame = 3, kGap = 3, kDark = 96;
  int blank = kGap + 1;
  for (int y = r.top + kFrame; y < r.top + r.height - kFrame; ++y) {
    bool dark = false;
    for (int x = r.left + kFrame; x < r.left + r.width - kFrame && !dark; ++x)
      dark = x < shot.Width() && y < shot.Height() && Brightness(shot.At(x, y)) < kDark;
    if (!dark) {
      ++blank;
      continue;
    }
    if (blank > kGap)
      items.push_back({r.left, y, r.width, 1});
    else
      items.back().height = y - items.back().top + 1;
    blank = 0;
  }
  return items;
}

HWND VisibleMenu() {
  HWND menu = nullptr;
  ForEachTopLevel([&](HWND h) {
    if (menu == nullptr && IsWindowVisible(h) && ClassOf(h) == "#32768") menu = h;
  });
  return menu;
}

}  // namespace e2e
