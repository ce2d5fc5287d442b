// The About box and the help text from the tray menu.
#include <gtest/gtest.h>

#include <vector>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

// The title alone does not single out the About box: the settings dialog is looked up under the
// same one, so the client size, in pixels, tells them apart.
constexpr SIZE kAboutClient{444, 315};

// Splits at CR LF pairs only and keeps what follows the last one, even when empty: "a\r\n" gives
// "a" and "", and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(text.substr(start, end - start));
  out.push_back(text.substr(start));
  return out;
}

class AboutAndHelp : public SharedProgramTest {
 protected:
  // Null unless exactly one window matches, so callers check it before use. The checks in here are
  // EXPECTs because an ASSERT cannot return from a function with a value.
  HWND OpenAbout() {
    EXPECT_TRUE(App().Choose(MenuItem::About));
    std::vector<HWND> found;
    EXPECT_TRUE(WaitUntil([&] {
      return (found = App().VisibleWindows("Tilemoory", kAboutClient)).size() == 1;
    })) << "no About box; visible:" << Describe(VisibleTopLevelWindows(App().Pid()));
    return found.size() == 1 ? found[0] : nullptr;
  }

  // Passes only when the program has no visible top-level window left, so a grid still showing has
  // to be hidden before the call.
  void CloseWithEsc(HWND about) {
    SetForegroundWindow(about);
    // Keys go to the window in front, so Esc has to wait for the box to get there.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == about; }))
        << "the About box is not in front";
    Chord({VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([&] { return VisibleTopLevelWindows(App().Pid()).empty(); }))
        << "still visible after Esc:" << Describe(VisibleTopLevelWindows(App().Pid()));
  }
};

TEST_F(AboutAndHelp, AboutOpensFromTheMenuAndEscClosesIt) {
  const HWND about = OpenAbout();
  ASSERT_NE(about, nullptr);
  CloseWithEsc(about);
}

TEST_F(AboutAndHelp, ChoosingAboutWhileItIsOpenDoesNothing) {
  const HWND about = OpenAbout();
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(App().Choose(MenuItem::About)) << "over the About box";
  // Alt+W is handled after the menu command: once the grid shows, the second
  // About has had its turn.
  Tilemoory::PressShowGrid();
  ASSERT_TRUE(WaitUntil([&] { return App().OverlayShowing(); })) << "Alt+W did not show the grid";
  // A second About box would have a handle of its own and end up in this list.
  std::vector<HWND> others;
  for (HWND h : VisibleTopLevelWindows(App().Pid()))
    if (h != about && h != App().Overlay()) others.push_back(h);
  EXPECT_TRUE(others.empty()) << "besides the About box and the grid:" << Describe(others);
  EXPECT_TRUE(IsWindowVisible(about));
  Tilemoory::PressShowGrid();
  ASSERT_TRUE(WaitUntil([&] { return !App().OverlayShowing(); })) << "Alt+W did not hide the grid";
  CloseWithEsc(about);
}

TEST_F(AboutAndHelp, HelpShowsItsTextInNineLines) {
  ASSERT_TRUE(App().Choose(MenuItem::Help));
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    box = FindTopLevel(App().Pid(),
                       [](HWND h) { return IsWindowVisible(h) && ClassOf(h) == "#32770"; });
    return box != nullptr;
  })) << "no message box; visible:" << Describe(VisibleTopLevelWindows(App().Pid()));

  std::string text;
  for (HWND c : ChildWindows(box)) {
    const std::string t = ControlText(c);
    // Picked by its heading, as a message box can hold other statics, such as its icon. With no
    // match the text stays empty, and the count below fails with 1 line against 9.
    if (ClassOf(c) == "Static" && t.find("Tilemoory Help") != std::string::npos) text = t;
  }
  // Trailing blanks are compared too; the longer runs are built by count so that their length can
  // be read.
  const std::vector<std::string> want = {
      "Tilemoory Help",
      " ",
      "1 - Press the keyboard shortcut combination \"Alt+W\" or click on the icon in the "
      "system tray" + std::string(12, ' '),
      "2 - Press left mouse button on a desktop grid. ",
      "3 - Move over cells and transform the position and size of the current window." +
          std::string(5, ' '),
      "4 - Release the mouse button. ",
      " ",
      "    Press the keyboard shortcut \"Ctrl+U\" to undo moving",
      " ",
  };
  const std::vector<std::string> got = Lines(text);
  // Stops here on a mismatch, since the loop indexes both lists by the length of the wanted one.
  ASSERT_EQ(got.size(), want.size()) << "the text:\n" << text;
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(got[i], want[i]) << "line " << i + 1;

  SetForegroundWindow(box);
  WaitUntil([&] { return GetForegroundWindow() == box; });
  Chord({VK_RETURN});
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }))
      << "Enter did not close the help box";
}

}  // namespace
}  // namespace e2e
