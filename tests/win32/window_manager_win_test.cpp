// The window-manager operations against real windows of this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/window_manager_win.h"

#include <windows.h>
#include <dwmapi.h>

#include "platform/win32/dwm_win.h"
#include "platform/win32/scoped_win.h"

// <windows.h> renames GetWindowText to its A/W form, and with it the calls
// to the window manager's operation of that name.
#undef GetWindowText

namespace tmy {

// Failures print margins as their sides, not as bytes.
void PrintTo(const Margins& m, std::ostream* os) {
  *os << "{" << m.left << ", " << m.top << ", " << m.right << ", " << m.bottom << "}";
}

// Monitors as their bounds, where a wrong order shows.
void PrintTo(const Monitor& m, std::ostream* os) {
  *os << "monitor at " << m.bounds.left << "," << m.bounds.top << " " << m.bounds.Width() << "x"
      << m.bounds.Height();
}

}  // namespace tmy

namespace tmy::win32 {
namespace {

constexpr const char* kClassName = "TilemooryWindowManagerTest";

// A plain, hidden top-level window with the given title.
UniqueWindow MakeWindow(const char* title) {
  // A function-local static, so the class is registered at the first call and later calls reuse
  // the result. Registering the same name again would fail and yield 0, and every window after the
  // first would be refused.
  static const ATOM registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc);
  }();
  // An empty owner makes the caller's ASSERT_TRUE(window) end the test there.
  if (registered == 0) return {};
  return UniqueWindow(CreateWindowExA(0, kClassName, title, WS_OVERLAPPEDWINDOW, 50, 60, 300, 200,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
}

// The handle is the HWND's value as an integer and owns nothing, so it outlives the window. The
// tests rely on this to ask about a window already destroyed.
WindowHandle Handle(const UniqueWindow& window) {
  return reinterpret_cast<WindowHandle>(window.Get());
}

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, and a plain char above 0x7F may be negative.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

TEST(WindowManagerWin, QueriesFollowTheWindowUntilItIsGone) {
  const char* title = "Tilemoory window manager test";
  UniqueWindow window = MakeWindow(title);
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

  // The call takes a width and height, while Rect holds edges: 120 + 333 = 453 on the right and 80
  // + 222 = 302 at the bottom.
  wm.MoveWindow(h, 120, 80, 333, 222);
  Rect rect;
  ASSERT_TRUE(wm.GetWindowRect(h, rect));
  EXPECT_EQ(rect, (Rect{120, 80, 453, 302})) << rect.left << "," << rect.top << " "
                                            << rect.Width() << "x" << rect.Height();

  // Destroys the window while h keeps its old value. From here each query must answer with false,
  // an empty string or 0. The search by title finds nothing only while no other window bears this
  // title, so the title must stay unique.
  window.Reset();
  EXPECT_FALSE(wm.IsWindow(h));
  EXPECT_EQ(wm.GetWindowText(h), "");
  EXPECT_FALSE(wm.GetWindowRect(h, rect));
  EXPECT_EQ(wm.WindowProcessId(h), 0u);
  EXPECT_EQ(wm.FindWindowByTitle(title), 0u);
  EXPECT_EQ(wm.GetWindowText(0), "");
}

// The normal rectangle of a maximised window is where its restore puts it,
// on the screen; a minimised one keeps it too.
TEST(WindowManagerWin, APlacementKeepsTheNormalRectangleAndTheShowState) {
  UniqueWindow window = MakeWindow("Tilemoory placement test");
  ASSERT_TRUE(window);
  const WindowHandle h = Handle(window);
  Win32WindowManager wm;
  wm.ShowWindow(h, kSwShowNormal);
  wm.MoveWindow(h, 120, 80, 333, 222);
  const Rect normal{120, 80, 453, 302};
  WindowPlacement placement;
  ASSERT_TRUE(wm.GetPlacement(h, placement));
  EXPECT_EQ(placement.normal, normal);
  EXPECT_FALSE(placement.maximized || placement.minimized);

  wm.ShowWindow(h, kSwMaximize);
  ASSERT_TRUE(wm.GetPlacement(h, placement));
  EXPECT_TRUE(placement.maximized);
  EXPECT_EQ(placement.normal, normal) << placement.normal.left << "," << placement.normal.top;

  wm.ShowWindow(h, kSwShowMinNoActive);
  ASSERT_TRUE(wm.GetPlacement(h, placement));
  EXPECT_TRUE(placement.minimized);
  EXPECT_EQ(placement.normal, normal) << placement.normal.left << "," << placement.normal.top;
  window.Reset();
  EXPECT_FALSE(wm.GetPlacement(h, placement));
}

// A window of this process stands at this process's own level and answers
// its messages; a gone one belongs to no process to compare.
TEST(WindowManagerWin, NeitherElevatedNorHungForAWindowOfThisProcess) {
  UniqueWindow window = MakeWindow("Tilemoory integrity test");
  ASSERT_TRUE(window);
  const WindowHandle h = Handle(window);
  Win32WindowManager wm;
  EXPECT_FALSE(wm.RunsElevated(h));
  // The system counts a thread hung that has not looked at its messages for
  // five seconds, which the tests before this one may have taken: it looks
  // now, as a running program's loop does.
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_FALSE(wm.IsHung(h));
  window.Reset();
  EXPECT_FALSE(wm.RunsElevated(h));
}

TEST(WindowManagerWin, SetTopmostSetsTheExStyleBit) {
  UniqueWindow window = MakeWindow("Tilemoory topmost test");
  ASSERT_TRUE(window);
  Win32WindowManager wm;
  EXPECT_EQ(wm.GetExStyle(Handle(window)) & kWsExTopmost, 0) << wm.GetExStyle(Handle(window));
  wm.SetTopmost(Handle(window));
  EXPECT_NE(wm.GetExStyle(Handle(window)) & kWsExTopmost, 0) << wm.GetExStyle(Handle(window));
}

TEST(WindowManagerWin, EachRoundRegionReplacesThePrevious) {
  UniqueWindow window = MakeWindow("Tilemoory region test");
  ASSERT_TRUE(window);
  Win32WindowManager wm;
  // Neither size contains the other: the first is taller, the second wider. A region left over
  // from the first round, or merged with it, would therefore differ from the expected one in the
  // second.
  for (const auto& [width, height] : {std::pair{100, 80}, std::pair{240, 30}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    wm.SetRoundRegion(Handle(window), width, height, 16, false);
    // GetWindowRgn copies into a region that must already exist, so an empty one is made to
    // receive it. It returns ERROR when the window has no region.
    GdiObject<HRGN> actual(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(window.Get(), actual.Get()), ERROR);
    // Compared by area: the window manager may store the same shape as a
    // different list of rectangles.
    const GdiObject<HRGN> expected(CreateRoundRectRgn(0, 0, width, height, 16, 16));
    GdiObject<HRGN> difference(CreateRectRgn(0, 0, 0, 0));
    RECT box{};
    GetRgnBox(actual.Get(), &box);
    // The XOR keeps the points that lie in just one of the two regions, so NULLREGION means they
    // cover the same area.
    EXPECT_EQ(CombineRgn(difference.Get(), actual.Get(), expected.Get(), RGN_XOR), NULLREGION)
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
  // The virtual screen spans all monitors, so it is at least as wide as the primary alone.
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

// Wine enumerates the primary monitor first; Windows need not. Whatever the
// order, the list starts with the primary, and the others keep theirs.
TEST(WindowManagerWin, TheMonitorListStartsWithThePrimaryWhateverTheSystemsOrder) {
  const Monitor primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
  const Monitor left{{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}};
  const Monitor right{{1920, 0, 3200, 1024}, {1920, 0, 3200, 984}};
  const struct {
    const char* name;
    std::vector<std::pair<Monitor, bool>> enumerated;  // monitor, primary
    std::vector<Monitor> listed;
  } cases[] = {
      {"primary first", {{primary, true}, {left, false}}, {primary, left}},
      {"a secondary first", {{left, false}, {primary, true}}, {primary, left}},
      {"the primary between two", {{left, false}, {primary, true}, {right, false}},
       {primary, left, right}},
      {"the primary last of three", {{right, false}, {left, false}, {primary, true}},
       {primary, right, left}},
      {"the primary alone", {{primary, true}}, {primary}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Monitor> monitors;
    for (const auto& [monitor, isPrimary] : c.enumerated)
      AddEnumeratedMonitor(monitors, monitor, isPrimary);
    ASSERT_EQ(monitors.size(), c.listed.size());
    for (std::size_t i = 0; i < monitors.size(); ++i)
      EXPECT_EQ(monitors[i], c.listed[i]) << "monitor " << i;
  }
}

// Asked with or without MOD_NOREPEAT, a key is the same key: held once, it
// is refused to the other.
TEST(WindowManagerWin, AHotkeyHeldElsewhereCannotBeRegistered) {
  UniqueWindow window = MakeWindow("Tilemoory hotkey test");
  ASSERT_TRUE(window);
  Win32WindowManager wm;
  const WindowHandle h = Handle(window);
  const unsigned modifiers = kModAlt | kModControl;
  for (const auto& [first, second] : {std::pair{modifiers, modifiers}, std::pair{modifiers | kModNoRepeat, modifiers},
                                      std::pair{modifiers, modifiers | kModNoRepeat}}) {
    SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
    ASSERT_TRUE(wm.RegisterHotKey(h, 901, first, VK_F9));
    EXPECT_FALSE(wm.RegisterHotKey(h, 902, second, VK_F9));
    wm.UnregisterHotKey(h, 901);
    EXPECT_TRUE(wm.RegisterHotKey(h, 902, second, VK_F9));
    wm.UnregisterHotKey(h, 902);
  }
}

TEST(WindowManagerWin, ExecutablePathNamesThisProgram) {
  Win32WindowManager wm;
  const std::string path = Lower(wm.ExecutablePath());
  // The leading backslash makes the whole file name match, not just the end of a longer one.
  const std::string name = "\\win32_tests.exe";
  // Must stop the test here: with a shorter path the subtraction below would wrap around and
  // substr would throw.
  ASSERT_GE(path.size(), name.size()) << path;
  EXPECT_EQ(path.substr(path.size() - name.size()), name) << path;
}

// Stand-ins for DwmGetWindowAttribute. This one reports the frame of a
// window of Windows 10: 7 pixels in from the left, right and bottom.
HRESULT WINAPI ReportsBorders(HWND window, DWORD attribute, PVOID value, DWORD size) {
  // Refusing other attributes and sizes makes the "borders" case also check what FrameMargins asks
  // for.
  if (attribute != DWMWA_EXTENDED_FRAME_BOUNDS || size != sizeof(RECT)) return E_INVALIDARG;
  RECT& frame = *static_cast<RECT*>(value);
  if (!GetWindowRect(window, &frame)) return E_HANDLE;
  frame.left += 7;
  frame.right -= 7;
  frame.bottom -= 7;
  return S_OK;
}

// As the call fails with composition off (Windows 7 basic or classic).
HRESULT WINAPI Fails(HWND, DWORD, PVOID, DWORD) { return E_FAIL; }

HRESULT WINAPI ReportsFrameOutside(HWND window, DWORD, PVOID value, DWORD) {
  RECT& frame = *static_cast<RECT*>(value);
  if (!GetWindowRect(window, &frame)) return E_HANDLE;
  // A window spanning 50 to 350 gets a frame from 30 to 330, which would make the left margin -20
  // and the right one 20. The test expects no margins at all, not just the negative one dropped.
  OffsetRect(&frame, -20, 0);
  return S_OK;
}

TEST(FrameMarginsWin, BordersComeFromTheFrameQueryOrAreNone) {
  UniqueWindow window = MakeWindow("Tilemoory frame test");
  ASSERT_TRUE(window);
  const struct {
    const char* name;
    WindowAttributeQuery query;
    Margins expected;
  } cases[] = {
      {"borders", ReportsBorders, {7, 0, 7, 7}},
      {"no dwmapi", nullptr, {}},
      {"call fails", Fails, {}},
      {"frame outside the window", ReportsFrameOutside, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrameMargins(window.Get(), c.query), c.expected);
  }
  // The raw handle is copied before Reset. Afterwards GetWindowRect fails on it, so even the query
  // that reports borders yields none.
  const HWND gone = window.Get();
  window.Reset();
  EXPECT_EQ(FrameMargins(gone, ReportsBorders), Margins{});
}

TEST(FrameMarginsWin, MissingDwmapiOrWindowGivesNone) {
  const char* missing = "tilemoory-no-such-dwmapi.dll";
  // Each DwmApi here is a temporary that ends with its statement, so the pointer is only compared
  // with null and not called.
  EXPECT_EQ(DwmApi(missing).GetWindowAttribute(), nullptr);
  EXPECT_NE(DwmApi("dwmapi.dll").GetWindowAttribute(), nullptr);

  UniqueWindow window = MakeWindow("Tilemoory frame test");
  ASSERT_TRUE(window);
  const WindowHandle h = Handle(window);
  // Runs while the window still exists, so the empty margins can only come from the missing
  // library. The checks after Reset turn this round: the default library, but no window.
  EXPECT_EQ(Win32WindowManager(missing).GetFrameMargins(h), Margins{});
  Win32WindowManager wm;
  window.Reset();
  EXPECT_EQ(wm.GetFrameMargins(h), Margins{});
  EXPECT_EQ(wm.GetFrameMargins(0), Margins{});
}

}  // namespace
}  // namespace tmy::win32
