// What a person notices of the program's windows while another of them is
// modal, a box of the system's is open or the tray menu is up: which window
// stands in front of which, which one is active, and where a real key (sent
// through the system's input, with its scan code) lands, a held one too.
#include "tests/win32/forms_win_test.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/window_manager_win.h"
#include "testing/basics_win.h"

namespace tmy::win32 {
namespace {

void Press(WORD key) {
  wintest::SendKey(key, true);
  wintest::SendKey(key, false);
}

// What the test names a window by in a failure.
std::string Named(HWND window, const std::vector<std::pair<HWND, const char*>>& names) {
  for (const auto& [hwnd, name] : names)
    if (hwnd == window) return name;
  return window == nullptr ? "none" : "another window";
}

// A form that keeps the keys it is given.
struct KeyedForm {
  KeyedForm(tk::Application& app, const char* caption, tk::BorderStyle border, RECT bounds)
      : form(app, caption, border) {
    form.SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    form.OnKeyDown = [this](unsigned key, unsigned) {
      keys.push_back(key);
      return true;
    };
  }
  tk::Form form;
  std::vector<unsigned> keys;
};

// The grid as the overlay shows it: borderless, topmost once the tracker
// has put it there.
struct Grid : KeyedForm {
  explicit Grid(tk::Application& app)
      : KeyedForm(app, "Grid", tk::BorderStyle::None, {0, 0, 500, 400}) {}
};

struct Dialog : KeyedForm {
  Dialog(tk::Application& app, const char* caption)
      : KeyedForm(app, caption, tk::BorderStyle::Dialog, {60, 60, 360, 260}) {}
};

// A held key repeats, and its repeats press nothing: holding the access key
// of a checkbox ticks it once, as a single press does.
TEST_F(WidgetsTest, HoldingAnAccessKeyTogglesItsCheckBoxOnce) {
  tk::Form form(app, "Held key", tk::BorderStyle::Dialog);
  form.SetBounds(100, 100, 300, 120);
  auto& ok = form.Add<tk::Button>(tk::kMrOk);
  ok.SetBounds(10, 80, 75, 25);
  ok.SetText("OK");
  ok.isDefault = true;
  auto& box = form.Add<tk::CheckBox>();
  box.SetBounds(10, 10, 200, 20);
  box.SetText("&Start with Windows");
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  form.Show();
  ASSERT_TRUE(PumpUntil(widgets, [&] { return GetForegroundWindow() == HwndOf(form); }));
  HWND check = FindWindowExA(HwndOf(form), nullptr, "Button", "&Start with Windows");
  ASSERT_NE(check, nullptr);

  // Held: the system repeats the key-down until the key comes up.
  constexpr int kDowns = 4;
  for (int i = 0; i < kDowns; ++i) wintest::SendKey('S', true);
  wintest::SendKey('S', false);
  // Enter on the default button afterwards shows that every key before it
  // was handled.
  bool closed = false;
  ok.OnClick = [&] { closed = true; };
  Press(VK_RETURN);
  EXPECT_TRUE(PumpUntil(widgets, [&] { return closed; })) << "the keys did not reach the form";

  EXPECT_EQ(changes, 1) << "each repeat of the held key pressed the checkbox";
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED) << "the box shows no tick";
}

// A box of the system's (the monitor warning) while a handler lets messages
// through meanwhile (the tracking tick does, every 250 ms): a real Enter on
// the box's focused button, taken from the queue by that handler, still
// closes the box as its own loop would.
TEST_F(WidgetsTest, EnterClosesABoxWhileATickLetsMessagesThrough) {
  Dialog owner(app, "Box owner");
  owner.form.Show();
  ASSERT_TRUE(PumpUntil(widgets, [&] { return GetForegroundWindow() == HwndOf(owner.form); }));

  bool entered = false, inTick = false, closedByTest = false;
  tk::Timer tick(widgets, 20, true);
  tick.OnTimer = [&] {
    if (inTick) return;
    HWND box = ShownSystemBox();
    if (box == nullptr || GetForegroundWindow() != box) return;
    if (entered) {
      // Still open a tick after the Enter: it was lost.
      closedByTest = true;
      SendMessageA(box, WM_COMMAND, IDOK, 0);
      return;
    }
    inTick = true;
    Press(VK_RETURN);
    entered = true;
    PumpUntil(widgets, [box] { return !IsWindowVisible(box); });
    inTick = false;
  };
  const int result = app.MessageBox("The monitors differ in height.", "", tk::kMbIconWarning,
                                    &owner.form);
  tick.SetEnabled(false);

  ASSERT_TRUE(entered) << "no box came to the front";
  EXPECT_FALSE(closedByTest) << "the Enter was lost: the box stayed open";
  EXPECT_EQ(result, tk::kIdOk);
  EXPECT_TRUE(PumpUntil(widgets, [&] { return GetForegroundWindow() == HwndOf(owner.form); }))
      << "the keyboard did not come back to the box's owner";
}

// While a dialog shows modally, the grid shown (the hotkey pressed twice:
// hide, show; or shown for the first time) neither takes the keyboard nor
// stands in front of the dialog, even once the tracker makes it topmost.
TEST_F(WidgetsTest, AFormShownUnderAModalDialogLeavesItTheKeyboard) {
  const struct {
    const char* name;
    bool shownBeforeTheDialog;
  } cases[] = {{"shown before the dialog, hidden and shown again", true},
               {"shown first under the dialog", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Grid grid(app);
    Dialog dialog(app, "Settings");
    if (c.shownBeforeTheDialog) grid.form.Show();

    bool done = false;
    HWND foreground = nullptr;
    bool inFront = false;
    tk::Timer user(widgets, 20, true);
    user.OnTimer = [&] {
      if (GetForegroundWindow() != HwndOf(dialog.form)) return;
      user.SetEnabled(false);
      if (c.shownBeforeTheDialog) grid.form.Hide();
      grid.form.Show();
      Win32WindowManager wm;
      wm.SetTopmost(reinterpret_cast<WindowHandle>(HwndOf(grid.form)));
      Settle(widgets);
      foreground = GetForegroundWindow();
      inFront = Above(HwndOf(dialog.form), HwndOf(grid.form));
      Press('K');
      PumpUntil(widgets, [&] { return !dialog.keys.empty() || !grid.keys.empty(); });
      done = true;
      dialog.form.Close();
    };
    dialog.form.ShowModal();
    user.SetEnabled(false);

    ASSERT_TRUE(done) << "the dialog never came to the front";
    const std::vector<std::pair<HWND, const char*>> names{{HwndOf(dialog.form), "the dialog"},
                                                          {HwndOf(grid.form), "the grid"}};
    EXPECT_EQ(foreground, HwndOf(dialog.form))
        << "in front: " << Named(foreground, names);
    EXPECT_TRUE(inFront) << "the grid came over the dialog";
    EXPECT_EQ(dialog.keys, std::vector<unsigned>{'K'}) << "the key missed the dialog";
    EXPECT_TRUE(grid.keys.empty()) << "the key went to the grid";
  }
}

// The grid's tick gives its text field the focus while the grid shows; with
// the tray menu open over it, that changes nothing: the menu stays open and
// in front, and the keys choose its item.
TEST_F(WidgetsTest, FocusingAFieldOfAFormNotActiveLeavesTheTrayMenuOpen) {
  Grid grid(app);
  auto& field = grid.form.Add<tk::Control>(tk::ControlKind::Edit, nullptr);
  field.SetBounds(10, 10, 80, 23);
  grid.form.Show();
  ASSERT_TRUE(PumpUntil(widgets, [&] { return GetForegroundWindow() == HwndOf(grid.form); }));

  tk::TrayIcon tray(widgets);
  tk::PopupMenu menu;
  std::vector<std::string> chosen;
  for (const char* item : {"&Show Grid", "E&xit"})
    menu.items.push_back({item, "", [&chosen, item] { chosen.emplace_back(item); }});
  tray.popupMenu = &menu;

  const auto shownMenu = [] {
    HWND popup = FindWindowA("#32768", nullptr);
    return popup != nullptr && IsWindowVisible(popup) ? popup : nullptr;
  };
  int ticks = 0;
  bool menuOpenAfter = false;
  HWND foreground = nullptr;
  // Runs inside the menu's own loop, which must take the keys itself: this
  // handler lets no messages through.
  tk::Timer gridTick(widgets, 20, true);
  gridTick.OnTimer = [&] {
    if (shownMenu() == nullptr) return;
    ++ticks;
    if (ticks <= 5) {
      // As the grid's tick does, a few times over.
      grid.form.SetActiveControl(field);
    } else if (ticks == 6) {
      foreground = GetForegroundWindow();
      menuOpenAfter = true;
      // Down onto the first item; Enter chooses it.
      Press(VK_DOWN);
      Press(VK_RETURN);
    } else if (ticks == 100) {
      // Open two seconds on: the keys missed it. Esc twice ends it, if
      // they reach it at all.
      Press(VK_ESCAPE);
      Press(VK_ESCAPE);
    } else if (ticks == 200) {
      EndMenu();
    }
  };
  tray.DoMouseUp(tk::MouseButton::Right);
  gridTick.SetEnabled(false);

  ASSERT_GE(ticks, 1) << "the menu never opened";
  EXPECT_TRUE(menuOpenAfter) << "the grid's tick closed the menu";
  EXPECT_NE(foreground, HwndOf(grid.form)) << "the grid's tick activated the grid";
  EXPECT_EQ(chosen, std::vector<std::string>{"&Show Grid"}) << "the keys missed the menu";
}

// Where a window asks to be put in the z-order: the insert-after of each
// WM_WINDOWPOSCHANGING it gets that changes its place, recorded by a hook
// while one lives (one at a time: a hook has no context of its own).
class ZOrderRequests {
 public:
  explicit ZOrderRequests(HWND window) {
    window_ = window;
    requests_ = &asked;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId());
  }
  ~ZOrderRequests() {
    UnhookWindowsHookEx(hook_);
    requests_ = nullptr;
  }
  ZOrderRequests(const ZOrderRequests&) = delete;
  ZOrderRequests& operator=(const ZOrderRequests&) = delete;
  std::vector<HWND> asked;

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && requests_ != nullptr && sent->hwnd == window_ &&
        sent->message == WM_WINDOWPOSCHANGING) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
      if ((pos->flags & SWP_NOZORDER) == 0) requests_->push_back(pos->hwndInsertAfter);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline HWND window_ = nullptr;
  static inline std::vector<HWND>* requests_ = nullptr;
  HHOOK hook_ = nullptr;
};

// The colour chooser opened from the modal settings dialog (topmost, since
// the grid it may stand over is) stays in front of it and has the keyboard
// when the tracker puts the grid into the topmost band meanwhile. On
// Windows the chooser is not topmost itself, so it must be asked into the
// topmost band, or it falls behind its dialog. Wine cannot show that fall:
// it keeps an owned window just above its owner whenever either moves, and
// gives it the owner's topmost style. So the test also reads what the
// chooser is asked to do.
TEST_F(WidgetsTest, TheColourChooserStaysAboveItsModalDialogWhenTheGridIsMadeTopmost) {
  Grid grid(app);
  grid.form.Show();
  Dialog dialog(app, "Settings");

  bool opened = false, reordered = false, cancelledByTest = false;
  int ticksAfter = 0;
  HWND chooser = nullptr, foreground = nullptr;
  bool aboveDialog = false, aboveGrid = false;
  std::vector<HWND> asked;
  // Runs inside the chooser's own loop, which must take the Esc itself.
  tk::Timer inChooser(widgets, 20, false);
  inChooser.OnTimer = [&] {
    HWND box = ShownSystemBox();
    if (box == nullptr) return;
    if (reordered) {
      // Open two seconds after the Esc: the key missed it.
      if (++ticksAfter == 100) {
        cancelledByTest = true;
        SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
      }
      return;
    }
    if (GetForegroundWindow() != box) return;
    reordered = true;
    chooser = box;
    {
      const ZOrderRequests requests(box);
      Win32WindowManager wm;
      wm.SetTopmost(reinterpret_cast<WindowHandle>(HwndOf(grid.form)));
      Settle(widgets);
      asked = requests.asked;
    }
    aboveDialog = Above(box, HwndOf(dialog.form));
    aboveGrid = Above(box, HwndOf(grid.form));
    foreground = GetForegroundWindow();
    Press(VK_ESCAPE);
  };
  tk::Timer openChooser(widgets, 20, true);
  openChooser.OnTimer = [&] {
    if (GetForegroundWindow() != HwndOf(dialog.form)) return;
    openChooser.SetEnabled(false);
    inChooser.SetEnabled(true);
    Colour chosen = 0;
    opened = true;
    app.ChooseColour(0x2060A0, chosen);
    inChooser.SetEnabled(false);
    dialog.form.Close();
  };
  dialog.form.ShowModal();
  openChooser.SetEnabled(false);

  ASSERT_TRUE(opened) << "the dialog never came to the front";
  ASSERT_TRUE(reordered) << "no colour chooser came to the front";
  ASSERT_FALSE(asked.empty()) << "the chooser was never raised";
  for (HWND after : asked)
    EXPECT_EQ(after, HWND_TOPMOST) << "the chooser was asked "
                                   << (after == HWND_TOP ? "to the top of the windows not topmost"
                                                         : "elsewhere")
                                   << ", where its topmost dialog covers it";
  EXPECT_TRUE(aboveDialog) << "the chooser fell behind its dialog";
  EXPECT_TRUE(aboveGrid) << "the chooser fell behind the grid";
  EXPECT_FALSE(cancelledByTest) << "the Esc missed the chooser";
  EXPECT_EQ(foreground, chooser) << "in front: "
                                 << Named(foreground, {{HwndOf(dialog.form), "the dialog"},
                                                       {HwndOf(grid.form), "the grid"}});
}

}  // namespace
}  // namespace tmy::win32
