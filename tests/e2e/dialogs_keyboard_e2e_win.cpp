// The dialogs worked from the keyboard alone, and two boxes at once: the
// box opened over another takes the keys, and once it is closed the one
// under it takes them again.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

constexpr SIZE kSettingsClient{621, 467};
constexpr SIZE kAboutClient{444, 315};

// The window that is active in the program and the control that has the
// keyboard focus there, as the system reports them.
struct Focus {
  HWND active = nullptr;
  HWND focus = nullptr;
};

Focus FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (!GetGUIThreadInfo(thread, &info)) return {};
  return {info.hwndActive, info.hwndFocus};
}

// Keys reach `control`: its window is in front and enabled, and the control
// has the focus.
::testing::AssertionResult TakesKeys(HWND window, HWND control, const char* what) {
  Focus now;
  if (WaitUntil([&] {
        now = FocusOf(window);
        return GetForegroundWindow() == window && IsWindowEnabled(window) && now.focus == control;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the keys do not reach " << what << ": in front" << Describe({GetForegroundWindow()})
         << "\nactive" << Describe({now.active}) << "\nfocus" << Describe({now.focus})
         << (IsWindowEnabled(window) ? "" : "\nand the window is disabled");
}

HWND ChildButton(HWND window, const std::function<bool(HWND)>& match) {
  for (HWND c : ChildWindows(window))
    if (ClassOf(c) == "Button" && match(c)) return c;
  return nullptr;
}

struct SettingsBox {
  HWND window = nullptr;
  HWND colour = nullptr;  // the owner-drawn colour button
  HWND gridKey = nullptr;  // the hotkey fields, the grid's above the undo's
  HWND undoKey = nullptr;
  HWND ok = nullptr;
};

struct AboutBox {
  HWND window = nullptr;
  HWND ok = nullptr;
};

HWND WaitForWindow(Tilemoory& app, SIZE client) {
  std::vector<HWND> found;
  WaitUntil([&] { return (found = app.VisibleWindows("Tilemoory", client)).size() == 1; });
  return found.size() == 1 ? found[0] : nullptr;
}

SettingsBox FindSettings(Tilemoory& app) {
  SettingsBox s;
  s.window = WaitForWindow(app, kSettingsClient);
  if (s.window == nullptr) return s;
  s.colour = ChildButton(s.window, [](HWND c) {
    return (GetWindowLongPtrA(c, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
  });
  s.ok = ChildButton(s.window, [](HWND c) { return ControlText(c) == "OK"; });
  for (HWND c : ChildWindows(s.window)) {
    if (ClassOf(c) != HOTKEY_CLASSA) continue;
    if (s.gridKey == nullptr || WindowRect(c).top < WindowRect(s.gridKey).top) std::swap(s.gridKey, c);
    if (c != nullptr) s.undoKey = c;
  }
  return s;
}

AboutBox FindAbout(Tilemoory& app) {
  AboutBox a;
  a.window = WaitForWindow(app, kAboutClient);
  if (a.window != nullptr) a.ok = ChildButton(a.window, [](HWND c) { return ControlText(c) == "Ok"; });
  return a;
}

// A box the system runs for the program (the help box, the colour chooser):
// a visible dialog other than `except`.
HWND FindSystemBox(Tilemoory& app, HWND except = nullptr) {
  HWND box = nullptr;
  WaitUntil([&] {
    box = FindTopLevel(app.Pid(), [except](HWND h) {
      return h != except && IsWindowVisible(h) && ClassOf(h) == "#32770";
    });
    return box != nullptr;
  });
  return box;
}

HWND FindHelp(Tilemoory& app) { return FindSystemBox(app); }

// What an installer and taskkill send: a close to every window of the
// program's form class titled as its main form (the overlay shares it).
void CloseLikeAnInstaller() {
  HWND h = nullptr;
  while ((h = FindWindowExA(nullptr, h, "TilemooryForm", "Tile Moor")) != nullptr)
    PostMessageA(h, WM_CLOSE, 0, 0);
}

bool Gone(HWND window) { return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }); }

// The four settings values are stored.
::testing::AssertionResult Stored() {
  for (const char* name : {"Gridcolor", "GridV", "GridT", "GridL"})
    if (!ReadValue(kSettingsKey, name)) return ::testing::AssertionFailure() << name << " is not stored";
  return ::testing::AssertionSuccess();
}

class DialogKeyboard : public SharedProgramTest {
 protected:
  // Opens the settings dialog from the menu; the focus starts on its first
  // tab stop, the colour button.
  ::testing::AssertionResult OpenSettings(SettingsBox& s) {
    if (auto chosen = App().Choose(MenuItem::Settings); !chosen) return chosen;
    s = FindSettings(App());
    if (s.window == nullptr || s.colour == nullptr || s.ok == nullptr || s.gridKey == nullptr ||
        s.undoKey == nullptr)
      return ::testing::AssertionFailure() << "no settings dialog with its buttons and fields; visible:"
                                           << Describe(VisibleTopLevelWindows(App().Pid()));
    return TakesKeys(s.window, s.colour, "the settings dialog's colour button");
  }

  ::testing::AssertionResult OpenAbout(AboutBox& a) {
    if (auto chosen = App().Choose(MenuItem::About); !chosen) return chosen;
    a = FindAbout(App());
    if (a.window == nullptr || a.ok == nullptr)
      return ::testing::AssertionFailure() << "no About box with its button; visible:"
                                           << Describe(VisibleTopLevelWindows(App().Pid()));
    return TakesKeys(a.window, a.ok, "the About box's Ok");
  }

  // Tab past the hotkey fields to OK, Space: the dialog closes with the grid
  // behind it, and the values are stored.
  void ConfirmSettings(const SettingsBox& s) {
    CleanRegistry nothingYet;
    const std::pair<HWND, const char*> stops[] = {{s.gridKey, "the grid's hotkey field after Tab"},
                                                  {s.undoKey, "the undo hotkey field after Tab"},
                                                  {s.ok, "OK after Tab"}};
    for (const auto& [control, what] : stops) {
      Chord({VK_TAB});
      ASSERT_TRUE(TakesKeys(s.window, control, what));
    }
    Chord({VK_SPACE});
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(s.window) && !App().OverlayShowing(); }))
        << "still visible after Space on OK:" << Describe(VisibleTopLevelWindows(App().Pid()));
    EXPECT_TRUE(Stored());
  }

  void CloseAbout(const AboutBox& a) {
    Chord({VK_ESCAPE});
    EXPECT_TRUE(Gone(a.window)) << "Esc did not close the About box";
  }
};

TEST_F(DialogKeyboard, SettingsAreChangedAndConfirmedByKeyboardAlone) {
  SettingsBox s;
  ASSERT_TRUE(OpenSettings(s));
  // Shift+Tab goes round to OK as well, and Tab back.
  Chord({VK_SHIFT, VK_TAB});
  ASSERT_TRUE(TakesKeys(s.window, s.ok, "OK after Shift+Tab"));
  Chord({VK_TAB});
  ASSERT_TRUE(TakesKeys(s.window, s.colour, "the colour button after Shift+Tab and Tab"));
  ConfirmSettings(s);
}

TEST_F(DialogKeyboard, TheAboutBoxClosesByEsc) {
  AboutBox a;
  ASSERT_TRUE(OpenAbout(a));
  CloseAbout(a);
}

TEST_F(DialogKeyboard, SettingsThenAboutBothWorkAfterwards) {
  SettingsBox s;
  ASSERT_TRUE(OpenSettings(s));
  AboutBox a;
  ASSERT_TRUE(OpenAbout(a));
  EXPECT_FALSE(IsWindowEnabled(s.window)) << "the settings dialog takes input under the About box";
  CloseAbout(a);
  ASSERT_TRUE(TakesKeys(s.window, s.colour, "the settings dialog once the About box closed"));
  ConfirmSettings(s);
  // And the About box opens and closes as before.
  ASSERT_TRUE(OpenAbout(a));
  CloseAbout(a);
}

TEST_F(DialogKeyboard, AboutThenSettingsBothWorkAfterwards) {
  AboutBox a;
  ASSERT_TRUE(OpenAbout(a));
  SettingsBox s;
  ASSERT_TRUE(OpenSettings(s));
  EXPECT_FALSE(IsWindowEnabled(a.window)) << "the About box takes input under the settings dialog";
  ConfirmSettings(s);
  ASSERT_TRUE(TakesKeys(a.window, a.ok, "the About box once the settings dialog closed"));
  CloseAbout(a);
}

TEST_F(DialogKeyboard, SettingsThenHelpBothWorkAfterwards) {
  SettingsBox s;
  ASSERT_TRUE(OpenSettings(s));
  ASSERT_TRUE(App().Choose(MenuItem::Help));
  const HWND help = FindHelp(App());
  ASSERT_NE(help, nullptr) << "no help box; visible:" << Describe(VisibleTopLevelWindows(App().Pid()));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == help; }))
      << "the help box is not in front; in front:" << Describe({GetForegroundWindow()});
  EXPECT_FALSE(IsWindowEnabled(s.window)) << "the settings dialog takes input under the help box";
  Chord({VK_RETURN});
  ASSERT_TRUE(Gone(help)) << "Enter did not close the help box";
  ASSERT_TRUE(TakesKeys(s.window, s.colour, "the settings dialog once the help box closed"));
  ConfirmSettings(s);
}

// True when `upper` lies above `lower` in the z-order.
bool Above(HWND upper, HWND lower) {
  for (HWND h = GetWindow(upper, GW_HWNDNEXT); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    if (h == lower) return true;
  return false;
}

// The grid's hotkey twice with the settings dialog open, as the user checks
// the grid behind it: the grid hides and shows again, behind the dialog,
// which keeps the keyboard: the next key moves its focus.
TEST_F(DialogKeyboard, TheGridHiddenAndShownUnderTheSettingsLeavesThemTheKeyboard) {
  SettingsBox s;
  ASSERT_TRUE(OpenSettings(s));
  ASSERT_TRUE(App().OverlayShowing()) << "the settings dialog opened without the grid behind it";
  Tilemoory::PressShowGrid();
  ASSERT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "Alt+W did not hide the grid";
  Tilemoory::PressShowGrid();
  ASSERT_TRUE(WaitUntil([&] { return App().OverlayShowing(); })) << "Alt+W did not show the grid";
  EXPECT_TRUE(TakesKeys(s.window, s.colour, "the settings dialog once the grid showed again"));
  EXPECT_TRUE(Above(s.window, App().Overlay())) << "the grid stands over the settings dialog";
  Chord({VK_TAB});
  EXPECT_TRUE(TakesKeys(s.window, s.gridKey, "the grid's hotkey field after Tab"));
  Chord({VK_SHIFT, VK_TAB});
  ASSERT_TRUE(TakesKeys(s.window, s.colour, "the colour button after Shift+Tab"));
  ConfirmSettings(s);
}

// The same with the colour chooser open over the dialog: the chooser stays in
// front of both and keeps the keyboard, and the dialog stays over the grid.
TEST_F(DialogKeyboard, TheGridHiddenAndShownUnderTheColourChooserLeavesItInFront) {
  SettingsBox s;
  ASSERT_TRUE(OpenSettings(s));
  Chord({VK_SPACE});
  const HWND chooser = FindSystemBox(App());
  ASSERT_NE(chooser, nullptr) << "Space on the colour button opened no chooser";
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == chooser; }));
  Tilemoory::PressShowGrid();
  ASSERT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "Alt+W did not hide the grid";
  Tilemoory::PressShowGrid();
  ASSERT_TRUE(WaitUntil([&] { return App().OverlayShowing(); })) << "Alt+W did not show the grid";
  const HWND overlay = App().Overlay();
  // Watched across the grid's ticks (every 250 ms), which keep it topmost.
  std::string wrong;
  WaitUntil(
      [&] {
        if (!Above(chooser, s.window)) wrong = "the chooser fell behind the settings dialog";
        else if (!Above(s.window, overlay)) wrong = "the grid came over the settings dialog";
        else if (GetForegroundWindow() != chooser) wrong = "the chooser lost the front";
        return !wrong.empty();
      },
      Ms(1500));
  EXPECT_EQ(wrong, "") << "in front:" << Describe({GetForegroundWindow()});
  Chord({VK_ESCAPE});
  ASSERT_TRUE(Gone(chooser)) << "Esc did not close the chooser";
  ASSERT_TRUE(TakesKeys(s.window, s.colour, "the settings dialog once the chooser closed"));
  ConfirmSettings(s);
}

// A held key presses once: held on the About box's Ok, it closes the box,
// and its repeats do not reach the settings dialog beneath, whose focus is
// on the colour button.
TEST_F(DialogKeyboard, AHeldKeyPressesOnceAndNothingBeneath) {
  for (const WORD key : {WORD{VK_SPACE}, WORD{VK_RETURN}}) {
    SCOPED_TRACE(key == VK_SPACE ? "Space" : "Enter");
    SettingsBox s;
    ASSERT_TRUE(OpenSettings(s));
    AboutBox a;
    ASSERT_TRUE(OpenAbout(a));
    // The system's auto-repeat: further key-downs before the key-up.
    for (int i = 0; i < 4; ++i) KeyDown(key);
    KeyUp(key);
    EXPECT_TRUE(Gone(a.window)) << "the About box did not close";
    ASSERT_TRUE(TakesKeys(s.window, s.colour, "the settings dialog once the About box closed"));
    EXPECT_EQ(FindTopLevel(App().Pid(), [](HWND h) { return IsWindowVisible(h) && ClassOf(h) == "#32770"; }),
              nullptr)
        << "a repeat pressed the colour button beneath";
    App().Settle();
  }
}

// The colour chooser is modal to the settings dialog: a help box opened and
// closed meanwhile leaves the dialog disabled, so OK cannot be pressed behind
// the chooser.
TEST_F(DialogKeyboard, AHelpBoxClosingUnderTheColourChooserLeavesTheSettingsDisabled) {
  SettingsBox s;
  ASSERT_TRUE(OpenSettings(s));
  Chord({VK_SPACE});
  const HWND chooser = FindSystemBox(App());
  ASSERT_NE(chooser, nullptr) << "Space on the colour button opened no chooser";
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(s.window); }))
      << "the chooser leaves the settings dialog enabled";
  ASSERT_TRUE(App().Choose(MenuItem::Help));
  const HWND help = FindSystemBox(App(), chooser);
  ASSERT_NE(help, nullptr) << "no help box; visible:" << Describe(VisibleTopLevelWindows(App().Pid()));
  PostMessageA(help, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(help); })) << "the help box did not close";
  // Once the box's window is gone, the program finishes closing it before it
  // answers a message again.
  DWORD_PTR unused = 0;
  ASSERT_TRUE(SendMessageTimeoutA(s.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &unused));
  ASSERT_TRUE(IsWindowVisible(chooser)) << "the chooser went with the help box";
  EXPECT_FALSE(IsWindowEnabled(s.window)) << "the settings dialog takes input behind the chooser";
}

// A logoff that another program cancelled (the end of the session with
// FALSE) leaves the program running as before.
TEST_F(DialogKeyboard, ACancelledLogoffLeavesTheProgramRunning) {
  for (HWND h : TopLevelWindows(App().Pid()))
    SendMessageTimeoutA(h, WM_ENDSESSION, FALSE, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
  ASSERT_TRUE(App().Proc().Running()) << "the program ended";
  SettingsBox s;
  EXPECT_TRUE(OpenSettings(s)) << "the program does not answer its menu any more";
}

// A close of the main form (an installer, taskkill), or Exit, while a box
// that the system runs is open: the program ends at once all the same.
TEST(ClosingUnderABox, TheProgramEndsWhateverBoxIsOpen) {
  struct Case {
    const char* name;
    std::function<::testing::AssertionResult(Tilemoory&)> open;
    std::function<void(Tilemoory&)> end;
  };
  const auto helpBox = [](Tilemoory& app) -> ::testing::AssertionResult {
    if (auto chosen = app.Choose(MenuItem::Help); !chosen) return chosen;
    if (FindHelp(app) == nullptr) return ::testing::AssertionFailure() << "no help box";
    return ::testing::AssertionSuccess();
  };
  const auto close = [](Tilemoory&) { CloseLikeAnInstaller(); };
  const Case cases[] = {
      {"help box, closed", helpBox, close},
      {"colour chooser, closed",
       [](Tilemoory& app) -> ::testing::AssertionResult {
         if (auto chosen = app.Choose(MenuItem::Settings); !chosen) return chosen;
         const SettingsBox s = FindSettings(app);
         if (s.colour == nullptr) return ::testing::AssertionFailure() << "no settings dialog";
         const Rect r = ClientRectOnScreen(s.colour);
         Click({r.left + r.width / 2, r.top + r.height / 2});
         if (FindSystemBox(app) == nullptr) return ::testing::AssertionFailure() << "no colour chooser";
         return ::testing::AssertionSuccess();
       },
       close},
      {"tray menu, closed", [](Tilemoory& app) { return app.OpenMenu(); }, close},
      {"help box, Exit", helpBox, [](Tilemoory& app) { EXPECT_TRUE(app.Choose(MenuItem::Exit)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CleanRegistry registry;
    Tilemoory app;
    ASSERT_TRUE(app.WaitReady());
    ASSERT_TRUE(c.open(app));
    c.end(app);
    EXPECT_TRUE(app.Proc().WaitExit()) << "the program still runs; its windows:"
                                       << Describe(VisibleTopLevelWindows(app.Pid()));
    EXPECT_FALSE(KeyExists(kSettingsKey)) << "the program saved its settings";
  }
}

}  // namespace
}  // namespace e2e
