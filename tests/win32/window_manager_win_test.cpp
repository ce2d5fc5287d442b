// The window-manager operations against real windows of this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/win32/window_manager_win.h"

#include <windows.h>

// <windows.h> renames GetWindowText to its A/W form, and with it the calls
// to the window manager's operation of that name.
#undef GetWindowText

namespace tmy::win32 {
namespace {

struct WindowDeleter {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

struct RegionDeleter {
  void operator()(HRGN region) const { DeleteObject(region); }
};
using RegionPtr = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

constexpr const char* kClassName = "TilemooryWindowManagerTest";

// A plain, hidden top-level window with the given title.
WindowPtr MakeWindow(const char* title) {
  static const ATOM registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc);
  }();
  if (registered == 0) return nullptr;
  return WindowPtr(CreateWindowExA(0, kClassName, title, WS_OVERLAPPEDWINDOW, 50, 60, 300, 200,
                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
}

WindowHandle Handle(const WindowPtr& window) { return reinterpret_cast<WindowHandle>(window.get()); }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

TEST(WindowManagerWin, QueriesFollowTheWindowUntilItIsGone) {
  const char* title = "Tilemoory window manager test";
  WindowPtr window = MakeWindow(title);
  ASSERT_TRUE(window);
  const WindowHandle h = Handle(window);
  Win32WindowManager wm;

  EXPECT_TRUE(wm.IsWindow(h));
  EXPECT_EQ(wm.FindWindowByTitle(title), h);
  EXPECT_EQ(wm.GetWindowText(h), title);
  EXPECT_EQ(wm.WindowProcessId(h), wm.CurrentProcessId());

  EXPECT_FALSE(wm.IsWindowVisible(h));
  wm.ShowWindow(h, kSwShowNormal);
  EXPECT_TRUE(wm.IsWindowVisible(h));

  wm.MoveWindow(h, 120, 80, 333, 222);
  Rect rect;
  ASSERT_TRUE(wm.GetWindowRect(h, rect));
  EXPECT_EQ(rect, (Rect{120, 80, 453, 302})) << rect.left << "," << rect.top << " "
                                            << rect.Width() << "x" << rect.Height();

  window.reset();
  EXPECT_FALSE(wm.IsWindow(h));
  EXPECT_EQ(wm.GetWindowText(h), "");
  EXPECT_FALSE(wm.GetWindowRect(h, rect));
  EXPECT_EQ(wm.WindowProcessId(h), 0u);
  EXPECT_EQ(wm.FindWindowByTitle(title), 0u);
  EXPECT_EQ(wm.GetWindowText(0), "");
}

TEST(WindowManagerWin, SetTopmostSetsTheExStyleBit) {
  WindowPtr window = MakeWindow("Tilemoory topmost test");
  ASSERT_TRUE(window);
  Win32WindowManager wm;
  EXPECT_EQ(wm.GetExStyle(Handle(window)) & kWsExTopmost, 0) << wm.GetExStyle(Handle(window));
  wm.SetTopmost(Handle(window));
  EXPECT_NE(wm.GetExStyle(Handle(window)) & kWsExTopmost, 0) << wm.GetExStyle(Handle(window));
}

TEST(WindowManagerWin, EachRoundRegionReplacesThePrevious) {
  WindowPtr window = MakeWindow("Tilemoory region test");
  ASSERT_TRUE(window);
  Win32WindowManager wm;
  for (const auto& [width, height] : {std::pair{100, 80}, std::pair{240, 30}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    wm.SetRoundRegion(Handle(window), width, height, 16, false);
    RegionPtr actual(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(window.get(), actual.get()), ERROR);
    // Compared by area: the window manager may store the same shape as a
    // different list of rectangles.
    const RegionPtr expected(CreateRoundRectRgn(0, 0, width, height, 16, 16));
    RegionPtr difference(CreateRectRgn(0, 0, 0, 0));
    RECT box{};
    GetRgnBox(actual.get(), &box);
    EXPECT_EQ(CombineRgn(difference.get(), actual.get(), expected.get(), RGN_XOR), NULLREGION)
        << "window region box " << box.left << "," << box.top << "-" << box.right << ","
        << box.bottom;
  }
}

TEST(WindowManagerWin, MonitorsStartWithThePrimary) {
  Win32WindowManager wm;
  const std::vector<Monitor> monitors = wm.Monitors();
  ASSERT_FALSE(monitors.empty());
  // The primary monitor is the one at the origin, and the work area the
  // system reports is its own.
  EXPECT_EQ(monitors[0].bounds.left, 0);
  EXPECT_EQ(monitors[0].bounds.top, 0);
  EXPECT_EQ(monitors[0].workArea, wm.GetWorkArea());
  EXPECT_GE(wm.VirtualScreenWidth(), monitors[0].bounds.Width());
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "monitor " << i);
    const Monitor& m = monitors[i];
    EXPECT_GT(m.bounds.Width(), 0);
    EXPECT_GT(m.bounds.Height(), 0);
    EXPECT_TRUE(m.workArea.left >= m.bounds.left && m.workArea.top >= m.bounds.top &&
                m.workArea.right <= m.bounds.right && m.workArea.bottom <= m.bounds.bottom)
        << "work area " << m.workArea.left << "," << m.workArea.top << "-" << m.workArea.right
        << "," << m.workArea.bottom;
  }
}

TEST(WindowManagerWin, AHotkeyHeldElsewhereCannotBeRegistered) {
  WindowPtr window = MakeWindow("Tilemoory hotkey test");
  ASSERT_TRUE(window);
  Win32WindowManager wm;
  const WindowHandle h = Handle(window);
  const unsigned modifiers = kModAlt | kModControl;
  ASSERT_TRUE(wm.RegisterHotKey(h, 901, modifiers, VK_F9));
  EXPECT_FALSE(wm.RegisterHotKey(h, 902, modifiers, VK_F9));
  wm.UnregisterHotKey(h, 901);
  EXPECT_TRUE(wm.RegisterHotKey(h, 902, modifiers, VK_F9));
  wm.UnregisterHotKey(h, 902);
}

TEST(WindowManagerWin, ExecutablePathNamesThisProgram) {
  Win32WindowManager wm;
  const std::string path = Lower(wm.ExecutablePath());
  const std::string name = "\\win32_tests.exe";
  ASSERT_GE(path.size(), name.size()) << path;
  EXPECT_EQ(path.substr(path.size() - name.size()), name) << path;
}

}  // namespace
}  // namespace tmy::win32
