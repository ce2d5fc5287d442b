// The Win32 backend with real windows: what the portable controls ask of a
// window, and what a window's messages raise on the portable side.
#include "tests/win32/forms_win_test.h"
#include "toolkit/win32/hint_win.h"

#include <colordlg.h>
#include <commctrl.h>
#include <psapi.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "testing/basics_win.h"
#include "testing/poll_win.h"

namespace tmy::win32 {
namespace {

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The real pointer, through the system's input, at (x, y) on the screen,
// plus the button events `buttons`.
void SendPointer(int x, int y, DWORD buttons) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = (x * 65535 + (w - 1) / 2) / (w - 1);
  in.mi.dy = (y * 65535 + (h - 1) / 2) / (h - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  SendInput(1, &in, sizeof in);
}

// Moves the pointer and waits until it is there.
bool PointerTo(tk::WidgetSet& widgets, int x, int y) {
  SendPointer(x, y, 0);
  return PumpUntil(widgets, [x, y] {
    POINT p{};
    return GetCursorPos(&p) && p.x == x && p.y == y;
  });
}

void ClickLeft(int x, int y) {
  SendPointer(x, y, MOUSEEVENTF_LEFTDOWN);
  SendPointer(x, y, MOUSEEVENTF_LEFTUP);
}

// A borderless form filled by an image, as the grid's overlay is.
struct ImageForm {
  ImageForm(tk::Application& app, const char* caption, int left, int top, int width, int height)
      : form(app, caption, tk::BorderStyle::None), image(form.Add<tk::Image>(nullptr)) {
    form.SetBounds(left, top, width, height);
    image.SetBounds(0, 0, width, height);
  }
  tk::Form form;
  tk::Image& image;
};

TEST_F(WidgetsTest, TrackBarSetFromCodeRaisesChangeOnlyWhenThePositionChanges) {
  tk::Form form(app, "Trackbar", tk::BorderStyle::Dialog);
  auto& bar = form.Add<tk::TrackBar>(0, 255, 2, 204);
  bar.SetBounds(10, 10, 241, 40);
  int changes = 0;
  bar.OnChange = [&] { ++changes; };
  HWND trackbar = FindWindowExA(HwndOf(form), nullptr, TRACKBAR_CLASSA, nullptr);
  ASSERT_NE(trackbar, nullptr);

  // Steps in order, each from where the one before left the trackbar.
  const struct {
    const char* name;
    int set, changes, position;
  } steps[] = {
      {"equal", 204, 0, 204},
      {"changed", 100, 1, 100},
      {"above the maximum", 300, 1, 255},
      {"above the maximum again", 999, 0, 255},
      {"below the minimum", -4, 1, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    changes = 0;
    bar.SetPosition(step.set);
    widgets.ProcessMessages();
    EXPECT_EQ(changes, step.changes);
    EXPECT_EQ(bar.Position(), step.position);
    EXPECT_EQ(SendMessageA(trackbar, TBM_GETPOS, 0, 0), step.position);
  }
}

TEST_F(WidgetsTest, TrackBarMovedByTheUserReachesThePortableTrackBar) {
  tk::Form form(app, "Trackbar", tk::BorderStyle::Dialog);
  auto& bar = form.Add<tk::TrackBar>(2, 40, 2, 16);
  bar.SetBounds(10, 10, 241, 40);
  int changes = 0;
  bar.OnChange = [&] { ++changes; };
  HWND trackbar = FindWindowExA(HwndOf(form), nullptr, TRACKBAR_CLASSA, nullptr);
  ASSERT_NE(trackbar, nullptr);

  // What the control does when the user drags its thumb to 30.
  SendMessageA(trackbar, TBM_SETPOS, TRUE, 30);
  SendMessageA(HwndOf(form), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 30),
               reinterpret_cast<LPARAM>(trackbar));
  EXPECT_EQ(bar.Position(), 30);
  EXPECT_EQ(changes, 1);
}

TEST_F(WidgetsTest, AlphaBlendReadsBackFromTheLayeredWindow) {
  tk::Form form(app, "Alpha", tk::BorderStyle::None);
  HWND hwnd = HwndOf(form);
  const struct {
    bool on;
    int value;
  } cases[] = {{true, 8}, {true, 55}, {false, 55}, {true, 255}, {true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "on " << c.on << ", value " << c.value);
    form.SetAlphaBlend(c.on, c.value);
    const bool layered = (GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    EXPECT_EQ(layered, c.on);
    if (!layered) continue;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, c.value);
    EXPECT_EQ(flags & LWA_ALPHA, static_cast<DWORD>(LWA_ALPHA));
  }
}

TEST_F(WidgetsTest, WidthAndHeightAreTheClientSizeAndLeftTopPlaceTheWindow) {
  for (const tk::BorderStyle border : {tk::BorderStyle::None, tk::BorderStyle::Dialog}) {
    SCOPED_TRACE(border == tk::BorderStyle::None ? "no border" : "dialog border");
    tk::Form form(app, "Bounds", border);
    form.SetBounds(40, 50, 300, 200);
    RECT client{}, outer{};
    GetClientRect(HwndOf(form), &client);
    GetWindowRect(HwndOf(form), &outer);
    EXPECT_EQ(client.right - client.left, 300);
    EXPECT_EQ(client.bottom - client.top, 200);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 50);
  }
}

TEST_F(WidgetsTest, ShowRaisesActivationAndTheCloseBoxOnlyHides) {
  tk::Form form(app, "Close box", tk::BorderStyle::Dialog);
  form.SetBounds(100, 100, 300, 200);
  int activations = 0, closes = 0;
  form.OnActivate = [&] { ++activations; };
  form.OnClose = [&] { ++closes; };
  HWND hwnd = HwndOf(form);

  form.Show();
  EXPECT_TRUE(PumpUntil(widgets, [&] { return activations > 0; })) << "activations " << activations;
  EXPECT_TRUE(IsWindowVisible(hwnd));

  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_TRUE(IsWindow(hwnd)) << "the close box destroyed the window";
}

// Showing a form that is open behind another program's window (the settings
// chosen again from the tray) makes it the window in front, the one the
// keyboard reaches: showing a window that is shown already activates nothing
// by itself.
TEST_F(WidgetsTest, ShowingAShownFormAgainBringsItInFrontWithTheKeyboard) {
  tk::Form form(app, "Shown again", tk::BorderStyle::Dialog);
  form.SetBounds(100, 100, 300, 200);
  std::vector<unsigned> keys;
  form.OnKeyDown = [&](unsigned key, unsigned) {
    keys.push_back(key);
    return true;
  };
  HWND hwnd = HwndOf(form);
  form.Show();
  ASSERT_TRUE(PumpUntil(widgets, [&] { return GetForegroundWindow() == hwnd; }));

  // An edit window of its own stands in for the other program: it shows
  // whether a key reached it instead.
  const UniqueWindow other(CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                           400, 300, nullptr, nullptr, GetModuleHandleA(nullptr),
                                           nullptr));
  ASSERT_TRUE(other);
  SetForegroundWindow(other.Get());
  ASSERT_TRUE(PumpUntil(widgets, [&] { return GetForegroundWindow() == other.Get(); }));
  ASSERT_TRUE(Above(other.Get(), hwnd)) << "the other window does not cover the form";

  form.Show();
  EXPECT_TRUE(PumpUntil(widgets, [&] { return GetForegroundWindow() == hwnd; }))
      << "the form was left behind; in front: "
      << (GetForegroundWindow() == other.Get() ? "the other window" : "another window");

  wintest::SendKey('K', true);
  wintest::SendKey('K', false);
  EXPECT_TRUE(PumpUntil(widgets, [&] { return !keys.empty(); }))
      << "the key did not reach the form";
  EXPECT_EQ(keys, std::vector<unsigned>{'K'});
  EXPECT_EQ(GetWindowTextLengthA(other.Get()), 0) << "the key went to the other window";
}

// A colour as 0xBBGGRR, as COLORREF and Colour both hold it.
std::string Hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06lX", static_cast<unsigned long>(colour));
  return text;
}

// The swatch shows the colour the button holds: the one it was made with,
// one set from code, and one chosen in the system's colour chooser.
TEST_F(WidgetsTest, ColourButtonSwatchShowsTheColourMadeWithSetAndChosen) {
  // Red, green and blue differ in each, so a swapped channel shows.
  constexpr Colour kMade = 0x2060A0, kSet = 0x10C040, kChosen = 0xB07030;
  tk::Form form(app, "Colour", tk::BorderStyle::Dialog);
  form.SetBounds(100, 100, 200, 100);
  auto& button = form.Add<tk::ColorButton>(kMade);
  button.SetBounds(10, 10, 80, 30);
  form.Show();
  HWND hwnd = FindWindowExA(HwndOf(form), nullptr, "Button", nullptr);
  ASSERT_NE(hwnd, nullptr);
  // Without a caption the swatch stands at the button's centre.
  const auto swatch = [&] {
    EXPECT_TRUE(PumpUntil(widgets, [&] { return GetUpdateRect(hwnd, nullptr, FALSE) == FALSE; }));
    RECT client{};
    GetClientRect(hwnd, &client);
    const WindowDC dc(hwnd);
    return Hex(GetPixel(dc.Get(), client.right / 2, client.bottom / 2));
  };
  EXPECT_EQ(swatch(), Hex(kMade)) << "as made";
  button.SetButtonColor(kSet);
  EXPECT_EQ(swatch(), Hex(kSet)) << "set from code";

  // The chooser runs its own loop, where the timer still ticks: once it is
  // open, its red, green and blue fields are given the colour, as typing
  // would, and Enter takes it. A chooser still open after five seconds is
  // cancelled rather than waited for.
  bool entered = false;
  int ticksOpen = 0;
  tk::Timer user(widgets, 10, true);
  user.OnTimer = [&] {
    HWND box = ShownSystemBox();
    if (box == nullptr) return;
    if (++ticksOpen > 500) {
      SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    if (entered) return;
    SetDlgItemInt(box, COLOR_RED, GetRValue(kChosen), FALSE);
    SetDlgItemInt(box, COLOR_GREEN, GetGValue(kChosen), FALSE);
    SetDlgItemInt(box, COLOR_BLUE, GetBValue(kChosen), FALSE);
    SetFocus(GetDlgItem(box, COLOR_BLUE));
    wintest::SendKey(VK_RETURN, true);
    wintest::SendKey(VK_RETURN, false);
    entered = true;
  };
  SendMessageA(hwnd, BM_CLICK, 0, 0);
  user.SetEnabled(false);
  ASSERT_TRUE(entered) << "the click opened no colour chooser";
  EXPECT_EQ(button.ButtonColor(), kChosen);
  EXPECT_EQ(swatch(), Hex(kChosen)) << "chosen";
}

struct ExpectedPixel {
  int x, y;
  COLORREF colour;
};

// The image's window shows these pixels after its first paint and after a
// repaint of `part`: the image paints what needs painting, band by band, and
// every band must land where it belongs, a partial repaint as much as the
// first one.
void ExpectPaintedPixels(tk::WidgetSet& widgets, tk::Form& form, const RECT& part,
                         std::initializer_list<ExpectedPixel> points) {
  HWND hwnd = FindWindowExA(HwndOf(form), nullptr, "TilemooryControl", nullptr);
  ASSERT_NE(hwnd, nullptr);
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const WindowDC dc(hwnd);
    for (const ExpectedPixel& p : points)
      EXPECT_EQ(GetPixel(dc.Get(), p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
  };
  ASSERT_TRUE(PumpUntil(widgets, [&] { return GetUpdateRect(hwnd, nullptr, FALSE) == FALSE; }));
  check("first paint");
  InvalidateRect(hwnd, &part, FALSE);
  UpdateWindow(hwnd);
  check("partial repaint");
}

std::unique_ptr<tk::Bitmap> Filled(tk::WidgetSet& widgets, int width, int height, COLORREF colour) {
  auto picture = std::make_unique<tk::Bitmap>(widgets);
  picture->SetSize(width, height);
  picture->SetPen(colour, 1);
  picture->SetBrush(colour);
  picture->Rectangle(0, 0, width, height);
  return picture;
}

TEST_F(WidgetsTest, ImageShowsItsPictureAtTheTopLeftAndTheFormBeyondIt) {
  constexpr COLORREF kTop = RGB(0x20, 0x40, 0xC0), kBottom = RGB(0xC0, 0x80, 0x10);
  ImageForm shown(app, "Picture", 0, 0, 320, 240);
  shown.form.colour = 0x305070;
  tk::Bitmap picture(widgets);
  picture.SetSize(300, 200);
  picture.SetPen(kTop, 1);
  picture.SetBrush(kTop);
  picture.Rectangle(0, 0, 300, 100);
  picture.SetPen(kBottom, 1);
  picture.SetBrush(kBottom);
  picture.Rectangle(0, 100, 300, 200);
  shown.image.SetPicture(picture);
  shown.form.Show();
  ExpectPaintedPixels(widgets, shown.form, {100, 50, 310, 150},
                      {{0, 0, kTop},
                       {299, 63, kTop},
                       {150, 64, kTop},
                       {5, 99, kTop},
                       {5, 100, kBottom},
                       {299, 199, kBottom},
                       {300, 10, 0x305070},
                       {10, 200, 0x305070},
                       {319, 239, 0x305070}});
}

// Pictures placed apart, as a grid on each monitor gives them: each at its
// place, and the form between and beyond them.
TEST_F(WidgetsTest, ImageShowsEachPictureAtItsPlaceAndTheFormBetween) {
  constexpr COLORREF kLeft = RGB(0x20, 0x40, 0xC0), kRight = RGB(0xC0, 0x80, 0x10);
  constexpr COLORREF kForm = 0x305070;
  ImageForm shown(app, "Pictures", 0, 0, 320, 240);
  shown.form.colour = kForm;
  const auto left = Filled(widgets, 100, 150, kLeft), right = Filled(widgets, 120, 240, kRight);
  shown.image.SetPictures({{*left, 10, 70}, {*right, 180, 0}});
  shown.form.Show();
  ExpectPaintedPixels(widgets, shown.form, {50, 60, 260, 180},
                      {{10, 70, kLeft},   {109, 219, kLeft},  {60, 134, kLeft},  {9, 100, kForm},
                       {50, 69, kForm},   {110, 100, kForm},  {50, 220, kForm},  {179, 10, kForm},
                       {180, 0, kRight},  {299, 239, kRight}, {250, 64, kRight}, {300, 120, kForm},
                       {0, 0, kForm}});
}

SIZE_T WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

// Wine makes a shown window a surface of 4 bytes a pixel, a new one at every
// showing. A hidden form gives it back at once: kept, it would stand beside
// the next showing's (the overlay's is as large as the desktop). The form is
// built as the overlay: layered, a focused text field with its caret, a
// picture over the whole form.
TEST_F(WidgetsTest, AHiddenFormGivesBackItsSurface) {
  constexpr int kWidth = 800, kHeight = 600;
  tk::Form form(app, "Surface", tk::BorderStyle::None);
  form.SetAlphaBlend(true, 55);
  form.SetBounds(0, 0, kWidth, kHeight);
  form.Add<tk::Control>(tk::ControlKind::Edit, nullptr).SetBounds(10, 10, 80, 23);
  auto& image = form.Add<tk::Image>(nullptr);
  image.SetBounds(0, 0, kWidth, kHeight);
  tk::Bitmap picture(widgets);
  picture.SetSize(kWidth, kHeight);
  picture.Rectangle(0, 0, kWidth, kHeight);
  image.SetPicture(picture);
  constexpr SIZE_T kSurface = SIZE_T{kWidth} * kHeight * 4;
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(testing::Message() << "showing " << showing);
    form.Show();
    ASSERT_TRUE(PumpUntil(widgets, [&] { return GetFocus() != nullptr; }));
    const SIZE_T shown = WorkingSet();
    form.Hide();
    const SIZE_T hidden = WorkingSet();
    EXPECT_GT(shown, hidden + kSurface * 3 / 4) << "shown " << shown << ", hidden " << hidden;
  }
}

TEST_F(WidgetsTest, ImageMouseMessagesReachTheImageWithSignedCoordinates) {
  ImageForm shown(app, "Image", 0, 0, 200, 100);
  tk::Form& form = shown.form;
  tk::Image& image = shown.image;
  std::vector<std::string> got;
  const auto name = [](tk::MouseButton b) {
    switch (b) {
      case tk::MouseButton::Left: return "left";
      case tk::MouseButton::Right: return "right";
      case tk::MouseButton::Middle: return "middle";
      case tk::MouseButton::Extra1: return "extra1";
      case tk::MouseButton::Extra2: return "extra2";
    }
    return "?";
  };
  const auto record = [&](const char* what, const std::string& detail, int x, int y) {
    got.push_back(std::string(what) + " " + detail + std::to_string(x) + "," + std::to_string(y));
  };
  image.OnMouseDown = [&](tk::MouseButton b, int x, int y) {
    record("down", std::string(name(b)) + " ", x, y);
  };
  image.OnMouseMove = [&](int x, int y) { record("move", "", x, y); };
  image.OnMouseUp = [&](tk::MouseButton b, int x, int y) {
    record("up", std::string(name(b)) + " ", x, y);
  };
  HWND hwnd = FindWindowExA(HwndOf(form), nullptr, "TilemooryControl", nullptr);
  ASSERT_NE(hwnd, nullptr);

  const struct {
    const char* name;
    UINT msg;
    WPARAM wParam;
    int x, y;
    const char* expected;
    bool captured;  // afterwards
  } cases[] = {
      {"left press", WM_LBUTTONDOWN, MK_LBUTTON, 10, 20, "down left 10,20", true},
      {"move past the left edge", WM_MOUSEMOVE, MK_LBUTTON, -5, 30, "move -5,30", true},
      {"move below the bottom", WM_MOUSEMOVE, MK_LBUTTON, 15, 3000, "move 15,3000", true},
      {"left release outside", WM_LBUTTONUP, 0, -7, -9, "up left -7,-9", false},
      {"right press", WM_RBUTTONDOWN, MK_RBUTTON, 1, 2, "down right 1,2", true},
      {"right release", WM_RBUTTONUP, 0, 1, 2, "up right 1,2", false},
      {"middle press", WM_MBUTTONDOWN, MK_MBUTTON, 3, 4, "down middle 3,4", true},
      {"middle release", WM_MBUTTONUP, 0, 3, 4, "up middle 3,4", false},
      {"first extra press", WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), 5, 6, "down extra1 5,6", true},
      {"second extra release", WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), 7, 8, "up extra2 7,8", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    got.clear();
    SendMessageA(hwnd, c.msg, c.wParam, At(c.x, c.y));
    EXPECT_EQ(got, std::vector<std::string>{c.expected});
    EXPECT_EQ(GetCapture() == hwnd, c.captured);
  }
}

// A press on a click-through form (the keyboard selection's highlight) goes
// to the image of the form that owns it (the grid), also with another of the
// program's windows (the preview frame) standing between the two.
TEST_F(WidgetsTest, APressOnAClickThroughFormReachesTheImageOfItsOwnerBelow) {
  ImageForm below(app, "Owner", 100, 100, 400, 300);
  tk::Form& owner = below.form;
  tk::Image& image = below.image;
  std::vector<std::string> got;
  image.OnMouseDown = [&](tk::MouseButton, int x, int y) {
    got.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  image.OnMouseUp = [&](tk::MouseButton, int x, int y) {
    got.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  tk::Form between(app, "Between", tk::BorderStyle::None);
  between.activateOnShow = false;
  between.SetBounds(200, 150, 150, 100);
  tk::Form through(app, "Through", tk::BorderStyle::None);
  through.activateOnShow = false;
  through.clickThrough = true;
  through.ownerForm = &owner;
  through.SetBounds(220, 170, 60, 40);
  owner.Show();
  between.Show();
  through.Show();
  for (tk::Form* f : {&owner, &between, &through})
    SetWindowPos(HwndOf(*f), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  widgets.ProcessMessages();
  ASSERT_TRUE(Above(HwndOf(through), HwndOf(between)) && Above(HwndOf(between), HwndOf(owner)))
      << "the windows are not stacked owner, between, click-through";

  // Onto (250, 190) on the screen, inside all three, then a click there.
  ASSERT_TRUE(PointerTo(widgets, 250, 190)) << "the pointer did not arrive";
  ClickLeft(250, 190);

  EXPECT_TRUE(PumpUntil(widgets, [&] { return got.size() >= 2; }))
      << "the owner's image did not get the click";
  EXPECT_EQ(got, (std::vector<std::string>{"down 150,90", "up 150,90"}));
  EXPECT_NE(GetForegroundWindow(), HwndOf(through)) << "the click activated the click-through form";
}

// A dialog's window and its controls are made when it first shows, and
// take all that was set before, in order.
TEST_F(WidgetsTest, ADialogsWindowWaitsUntilItShowsAndTakesWhatWasSetMeanwhile) {
  tk::Form dialog(app, "Waiting dialog", tk::BorderStyle::Dialog);
  dialog.SetBounds(60, 50, 300, 200);
  auto& bar = dialog.Add<tk::TrackBar>(0, 255, 2, 204);
  bar.SetBounds(10, 10, 241, 40);
  bar.SetPosition(100);
  bar.SetMin(120);
  auto& box = dialog.Add<tk::CheckBox>();
  box.SetBounds(10, 60, 150, 20);
  box.SetText("first");
  box.SetChecked(true);
  box.SetText("&Start with Windows");
  dialog.SetLeft(80);
  EXPECT_EQ(FindWindowA(kFormClass, "Waiting dialog"), nullptr) << "made before it showed";

  dialog.Show();
  const HWND window = FindWindowA(kFormClass, "Waiting dialog");
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, 80);
  HWND trackbar = FindWindowExA(window, nullptr, TRACKBAR_CLASSA, nullptr);
  ASSERT_NE(trackbar, nullptr);
  EXPECT_EQ(SendMessageA(trackbar, TBM_GETPOS, 0, 0), 120);
  EXPECT_EQ(SendMessageA(trackbar, TBM_GETRANGEMIN, 0, 0), 120);
  HWND check = FindWindowExA(window, nullptr, "Button", nullptr);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  char text[64] = {};
  GetWindowTextA(check, text, sizeof text);
  EXPECT_STREQ(text, "&Start with Windows");
}

// A form that takes no input (the splash) draws its panels, labels and icon
// itself, with no window for any: each over those made before it, clipped to
// its parent, and again when it changes after the form showed.
TEST_F(WidgetsTest, AFormThatTakesNoInputDrawsItsControlsWithoutWindowsOfTheirOwn) {
  constexpr Colour kForm = 0x203040, kPanel = 0x605040;
  tk::Form form(app, "Drawn", tk::BorderStyle::None, tk::FormInput::None);
  form.colour = kForm;
  form.SetBounds(40, 40, 300, 200);
  auto& panel = form.Add<tk::Control>(tk::ControlKind::Panel, nullptr);
  panel.colour = kPanel;
  panel.SetBounds(10, 10, 200, 150);
  auto& icon = form.Add<tk::Control>(tk::ControlKind::Icon, &panel);
  icon.SetBounds(20, 20, 32, 32);
  // Its right half lies beyond the panel.
  auto& label = form.Add<tk::Control>(tk::ControlKind::Label, &panel);
  label.font.height = 24;
  label.SetBounds(150, 100, 100, 30);
  form.Show();
  const HWND hwnd = HwndOf(form);
  EXPECT_EQ(GetWindow(hwnd, GW_CHILD), nullptr);

  // Pixels of the form's client area (it has no border) in a box.
  const auto count = [&](const RECT& box, const std::function<bool(COLORREF)>& is) {
    EXPECT_TRUE(PumpUntil(widgets, [&] { return GetUpdateRect(hwnd, nullptr, FALSE) == FALSE; }));
    const WindowDC dc(hwnd);
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) n += is(GetPixel(dc.Get(), x, y)) ? 1 : 0;
    return n;
  };
  const auto colour = [](COLORREF c) { return [c](COLORREF p) { return p == c; }; };
  const auto white = colour(RGB(255, 255, 255));
  const RECT outside{0, 0, 300, 10}, iconBox{30, 30, 62, 62};
  const RECT labelInPanel{160, 110, 210, 140}, labelBeyond{210, 110, 260, 140};
  EXPECT_EQ(count(outside, colour(kForm)), 300 * 10);
  EXPECT_GT(count(iconBox, [](COLORREF p) { return p != kPanel; }), 100) << "no icon";
  EXPECT_EQ(count(labelInPanel, colour(kPanel)), 50 * 30) << "an empty label shows its parent";
  EXPECT_EQ(count(labelBeyond, colour(kForm)), 50 * 30) << "drawn beyond its panel";

  label.SetText("WWWWWWWW");
  EXPECT_GT(count(labelInPanel, white), 20) << "the new text was not drawn";
  EXPECT_EQ(count(labelBeyond, colour(kForm)), 50 * 30) << "drawn beyond its panel";
}

// A hint shows in the program's own box once the pointer rests on its
// control: below the pointer, above the topmost form, in the system's
// tooltip colours; a press takes it away.
TEST_F(WidgetsTest, AHintShowsWhereThePointerRestsAndGoesAtAPress) {
  ImageForm hinted(app, "Hinted", 100, 100, 400, 300);
  tk::Form& form = hinted.form;
  hinted.image.SetHint("Active window: Untitled - Notepad");
  form.Show();
  SetWindowPos(HwndOf(form), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(PointerTo(widgets, 250, 190)) << "the pointer did not arrive";
  const auto shown = [] {
    HWND box = FindWindowA(kHintClass, nullptr);
    return box != nullptr && IsWindowVisible(box) ? box : nullptr;
  };
  ASSERT_TRUE(PumpUntil(widgets, [&] { return shown() != nullptr; })) << "no hint showed";
  const HWND box = shown();
  char text[64] = {};
  GetWindowTextA(box, text, sizeof text);
  EXPECT_STREQ(text, "Active window: Untitled - Notepad");
  RECT r{};
  GetWindowRect(box, &r);
  EXPECT_GT(r.top, 190) << "not below the pointer";
  EXPECT_TRUE(Above(box, HwndOf(form))) << "under the topmost form";
  const WindowDC screen(nullptr);
  EXPECT_EQ(GetPixel(screen.Get(), r.left + 2, r.bottom - 2), GetSysColor(COLOR_INFOBK));
  EXPECT_NE(GetForegroundWindow(), box);

  ClickLeft(250, 190);
  EXPECT_TRUE(PumpUntil(widgets, [&] { return !IsWindowVisible(box); })) << "the press left it";
}

// The overlay's tracker makes the shown overlay topmost, activating it, while
// the settings dialog stands modally in front of it.
TEST_F(WidgetsTest, AModalFormStaysInFrontOfAFormMadeTopmostMeanwhile) {
  tk::Form overlay(app, "Overlay", tk::BorderStyle::None);
  overlay.SetBounds(0, 0, 400, 300);
  overlay.Show();
  tk::Form dialog(app, "Dialog", tk::BorderStyle::Dialog);
  dialog.SetBounds(50, 50, 200, 100);

  bool inFront = false, overlayEnabled = true, topmost = false;
  tk::Timer meanwhile(widgets, 10, true);
  meanwhile.OnTimer = [&] {
    meanwhile.SetEnabled(false);
    SetWindowPos(HwndOf(overlay), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    inFront = Above(HwndOf(dialog), HwndOf(overlay));
    topmost = (GetWindowLongPtrA(HwndOf(overlay), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    overlayEnabled = IsWindowEnabled(HwndOf(overlay)) != FALSE;
    dialog.Close();
  };
  dialog.ShowModal();

  EXPECT_TRUE(inFront) << "the overlay came over the modal dialog";
  EXPECT_FALSE(overlayEnabled) << "the overlay took input while the dialog was modal";
  EXPECT_TRUE(IsWindowEnabled(HwndOf(overlay))) << "the overlay stayed disabled after the dialog";
  EXPECT_TRUE(topmost) << "the overlay did not become topmost";
}

TEST_F(WidgetsTest, EscapeOnAFocusedControlPressesTheFormsCancelButton) {
  tk::Form form(app, "Escape", tk::BorderStyle::Dialog);
  form.SetBounds(100, 100, 300, 200);
  auto& ok = form.Add<tk::Button>(tk::kMrOk);
  ok.SetBounds(10, 10, 75, 25);
  ok.SetText("Ok");
  auto& close = form.Add<tk::Button>(tk::kMrClose);
  close.SetBounds(100, 10, 75, 25);
  close.SetText("Close");
  close.cancel = true;
  int okClicks = 0, closeClicks = 0;
  ok.OnClick = [&] { ++okClicks; };
  close.OnClick = [&] { ++closeClicks; };
  form.Show();

  HWND focused = FindWindowExA(HwndOf(form), nullptr, "Button", "Ok");
  ASSERT_NE(focused, nullptr);
  PostMessageA(focused, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(PumpUntil(widgets, [&] { return closeClicks > 0; }))
      << "close clicks " << closeClicks;
  EXPECT_EQ(okClicks, 0);
}

TEST(MessageBoxText, EveryLoneCarriageReturnBecomesALineEnd) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"one\rtwo", "one\r\ntwo"},
      {"one\r\ntwo", "one\r\ntwo"},
      {"one\r", "one\r\n"},
      {"\r\r ", "\r\n\r\n "},
      {"one\ntwo", "one\ntwo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(WithCrLf(c.text), c.shown);
  }
}

}  // namespace
}  // namespace tmy::win32
