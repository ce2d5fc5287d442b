// The About box and the help box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/version.h"
#include "dialogs/uabout.h"
#include "fixture.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

// Drives the About box and the help message of a started program and checks what the simulated
// desktop and widgets record. ShowModal holds the test until the box closes, so the About tests
// queue their key press or click with OnIdleOnce first.
class DialogsTest : public ProgramTest {
 protected:
  void SetUp() override { Start(); }
  TAbout& about() { return *program.About; }
};

TEST_F(DialogsTest, EscAndOkBothCloseTheAboutBox) {
  struct Case {
    const char* name;
    std::function<void(TAbout&)> press;
  };
  const Case cases[] = {
      {"Esc", [](TAbout& a) { a.DoKeyDown(tk::kVkEscape, 0); }},
      {"Ok", [](TAbout& a) { a.Button1.DoClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnIdleOnce([&] { c.press(about()); });
    EXPECT_EQ(about().ShowModal(), tk::kMrClose);
    EXPECT_FALSE(about().Showing());
  }
}

TEST_F(DialogsTest, TheWebsiteOpensThroughTheShellAndTheBoxStays) {
  OnIdleOnce([&] {
    // Drops whatever was logged up to here, since the comparison below takes in the whole list.
    desktop.calls.clear();
    about().Label5.DoClick();
    EXPECT_EQ(desktop.calls, std::vector<std::string>{std::string("ShellOpen ") + kWebsite + " 0"});
    EXPECT_TRUE(about().Showing());
    // Without this the box would stay open and the ShowModal below would not return.
    about().DoKeyDown(tk::kVkEscape, 0);
  });
  about().ShowModal();
}

TEST_F(DialogsTest, HelpShowsItsNineLinesInAnInformationBox) {
  const std::vector<std::string> lines = {
      "Tilemoory Help",
      " ",
      "1 - Press the keyboard shortcut combination \"Alt+W\" or click on the icon in the system tray" +
          std::string(12, ' '),
      "2 - Press left mouse button on a desktop grid. ",
      "3 - Move over cells and transform the position and size of the current window." +
          std::string(5, ' '),
      "4 - Release the mouse button. ",
      " ",
      "    Press the keyboard shortcut \"Ctrl+U\" to undo moving",
      " ",
  };
  std::string expected;
  // A "\r" goes before each line but the first, which is told by the still empty string: nine
  // lines, eight separators. This relies on the first line having text.
  for (const std::string& line : lines) expected += (expected.empty() ? "" : "\r") + line;

  program.fStart->PopUp1.DoClick(kMenuHelp);
  // Ends the test when no box was recorded, as the index below would be out of range.
  ASSERT_EQ(widgets.messageBoxes.size(), 1u);
  const sim::MessageBoxCall& box = widgets.messageBoxes[0];
  EXPECT_EQ(box.text, expected);
  EXPECT_EQ(box.caption, "Information");
  EXPECT_EQ(box.flags, tk::kMbIconInformation | tk::kMbOk);
}

}  // namespace
}  // namespace tmy::testing
