// The boxes the system runs (the monitor warning, the help box, the colour
// chooser) among the program's own forms, on a desktop that behaves as
// Windows does: a box disables its owner and, closing, hands the activation
// to the window below it, which is never a disabled one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/uabout.h"
#include "fixture.h"
#include "overlay/mainunit.h"
#include "settings/uoptions.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

constexpr std::size_t kMenuSettings = 4;
constexpr std::size_t kMenuHelp = 5;
constexpr std::size_t kMenuAbout = 6;

class Boxes : public ProgramTest {
 protected:
  void SetUp() override {
    notepad = StartWithNotepad();
    ASSERT_EQ(program.TargetWindow, notepad);
  }

  tk::PopupMenu& Menu() { return program.fStart->PopUp1; }
  WindowHandle Front() { return desktop.GetForegroundWindow(); }
  // Whether notepad was activated since the activation with index `from`.
  bool NotepadActivatedSince(std::size_t from) {
    const auto& a = desktop.activations;
    return std::find(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(), notepad) != a.end();
  }

  WindowHandle notepad = 0;
};

// The warning belongs to the overlay: the activation comes back to it as the
// box goes, and no other program is activated in between.
TEST_F(Boxes, TheWarningHandsTheActivationStraightBackToTheOverlay) {
  program.MonitorsDiffer = true;
  program.Form1->Show();
  const std::size_t mark = desktop.activations.size();
  program.Application.ProcessMessages();
  ASSERT_EQ(widgets.messageBoxes.size(), 1u);
  EXPECT_EQ(Front(), program.Form1->Handle());
  EXPECT_FALSE(NotepadActivatedSince(mark)) << "another program was activated as the box closed";
}

// Should the user have gone to another program before the warning came, the
// overlay still comes back in front after it, to take the drag.
TEST_F(Boxes, TheOverlayComesBackInFrontAfterTheWarning) {
  program.MonitorsDiffer = true;
  program.Form1->Show();
  desktop.Activate(notepad);
  program.Application.ProcessMessages();
  ASSERT_EQ(widgets.messageBoxes.size(), 1u);
  EXPECT_EQ(Front(), program.Form1->Handle());
}

// The overlay's activation can still be on its way when the queued warning
// runs (another program in front meanwhile): the box belongs to the overlay
// all the same, so it stands above it and the overlay, disabled, cannot come
// in front of it.
TEST_F(Boxes, TheWarningBelongsToTheOverlayWhateverIsActive) {
  program.MonitorsDiffer = true;
  program.Form1->Show();
  desktop.Activate(notepad);
  widgets.onMessageBox = [&](const sim::MessageBoxCall& call) {
    EXPECT_EQ(call.owner, program.Form1);
    EXPECT_FALSE(desktop.Find(program.Form1->Handle())->enabled);
    return tk::kIdOk;
  };
  program.Application.ProcessMessages();
  ASSERT_EQ(widgets.messageBoxes.size(), 1u);
  EXPECT_EQ(Front(), program.Form1->Handle());
}

// Settings shows the overlay that shows already: that is no new showing.
TEST_F(Boxes, SettingsOverTheShownOverlayBringsNoSecondWarning) {
  program.MonitorsDiffer = true;
  program.Form1->Show();
  program.Application.ProcessMessages();
  ASSERT_EQ(widgets.messageBoxes.size(), 1u);
  OnIdleOnce([&] { program.foptions->DoCloseBox(); });
  Menu().DoClick(kMenuSettings);
  EXPECT_EQ(widgets.messageBoxes.size(), 1u);
}

// Alt+W twice while the warning stands (its loop, or a tracking tick under
// it, lets the hotkeys through) hides and shows the overlay; the warning
// that showing queues finds the first box open and comes once it has been
// answered, never as a second box at once. Hidden again before that, the
// showing brings no box: the grid it belonged to has gone.
struct UnderTheWarning {
  std::string name;
  bool hiddenAgain;
};

class AltWTwiceUnderTheWarning : public Boxes,
                                 public ::testing::WithParamInterface<UnderTheWarning> {};

TEST_P(AltWTwiceUnderTheWarning, StacksNoSecondBoxAndWarnsTheShowingAfterIt) {
  const bool hiddenAgain = GetParam().hiddenAgain;
  program.MonitorsDiffer = true;
  widgets.onMessageBox = [&](const sim::MessageBoxCall&) {
    if (widgets.messageBoxes.size() == 1) {
      program.fStart->ToggleGrid(true);
      program.fStart->ToggleGrid(true);
      program.Application.ProcessMessages();
      if (hiddenAgain) program.fStart->ToggleGrid(true);
    }
    return tk::kIdOk;
  };
  program.Form1->Show();
  program.Application.ProcessMessages();
  EXPECT_EQ(widgets.mostOpenBoxes, 1);
  EXPECT_EQ(widgets.messageBoxes.size(), hiddenAgain ? 1u : 2u);
  EXPECT_EQ(program.Form1->Showing(), !hiddenAgain);
  EXPECT_EQ(widgets.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Showings, AltWTwiceUnderTheWarning,
                         ::testing::Values(UnderTheWarning{"StillShown", false},
                                           UnderTheWarning{"HiddenAgain", true}),
                         [](const auto& info) { return info.param.name; });

// Alt+W while the warning is open hides the grid, but the box keeps the
// front: the target is not pulled in front of it.
TEST_F(Boxes, AltWUnderTheWarningLeavesTheTargetBehindTheBox) {
  program.MonitorsDiffer = true;
  bool pulled = true;
  widgets.onMessageBox = [&](const sim::MessageBoxCall&) {
    const std::size_t mark = desktop.activations.size();
    program.fStart->ToggleGrid(true);
    EXPECT_FALSE(program.Form1->Showing());
    pulled = NotepadActivatedSince(mark);
    return tk::kIdOk;
  };
  program.Form1->Show();
  program.Application.ProcessMessages();
  ASSERT_EQ(widgets.messageBoxes.size(), 1u);
  EXPECT_FALSE(pulled) << "the target came in front of the open box";
}


// The help box over the settings dialog, chosen while the user was in another
// program: once it closes, the settings dialog is in front again.
TEST_F(Boxes, TheModalFormComesBackInFrontAfterABoxOverIt) {
  Script({[&] {
    desktop.Activate(notepad);
    Menu().DoClick(kMenuHelp);
    ASSERT_EQ(widgets.messageBoxes.size(), 1u);
    EXPECT_EQ(Front(), program.foptions->Handle());
    program.foptions->DoCloseBox();
  }});
  Menu().DoClick(kMenuSettings);
}

// Settings, About over it, then the help box over About: as the box closes,
// About is in front again and takes the keys, not the settings under it.
TEST_F(Boxes, ABoxOverAboutOverTheSettingsGivesAboutBackTheInput) {
  Script({[&] { Menu().DoClick(kMenuAbout); },
          [&] {
            Menu().DoClick(kMenuHelp);
            ASSERT_EQ(widgets.messageBoxes.size(), 1u);
            EXPECT_EQ(Front(), program.About->Handle());
            EXPECT_TRUE(desktop.Find(program.About->Handle())->enabled);
            EXPECT_FALSE(desktop.Find(program.foptions->Handle())->enabled);
            EXPECT_TRUE(program.About->DoKeyDown(tk::kVkEscape, 0));
          },
          [&] {
            EXPECT_FALSE(program.About->Showing());
            EXPECT_EQ(Front(), program.foptions->Handle());
            program.foptions->DoCloseBox();
          }});
  Menu().DoClick(kMenuSettings);
}

// The About box closing over the shown overlay: the overlay is enabled
// before the box hides, so it takes the activation, not another program.
TEST_F(Boxes, AClosingModalFormHandsTheActivationToTheFormBelow) {
  program.Form1->Show();
  std::size_t mark = 0;
  Script({[&] {
    mark = desktop.activations.size();
    program.About->DoKeyDown(tk::kVkEscape, 0);
  }});
  Menu().DoClick(kMenuAbout);
  EXPECT_EQ(Front(), program.Form1->Handle());
  EXPECT_FALSE(NotepadActivatedSince(mark)) << "another program was activated as the box closed";
}

// The settings dialog's close handler hides the overlay while the dialog
// still stands, modal: the hide hands the keyboard to no other program then,
// or notepad would come up over the dialog before it goes. Closed by OK and
// by its close box.
TEST_F(Boxes, NoOtherProgramIsActivatedWhileTheClosingSettingsDialogStands) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "close box");
    Tfoptions& settings = *program.foptions;
    std::vector<bool> dialogShownAtNotepad;
    desktop.onActivate = [&](WindowHandle window) {
      if (window == notepad) dialogShownAtNotepad.push_back(desktop.Find(settings.Handle())->visible);
    };
    Script({[&] {
      ASSERT_TRUE(program.Form1->Showing());
      if (ok)
        settings.BitBtn1.DoClick();
      else
        settings.DoCloseBox();
    }});
    Menu().DoClick(kMenuSettings);
    desktop.onActivate = nullptr;
    EXPECT_FALSE(settings.Showing());
    EXPECT_EQ(std::count(dialogShownAtNotepad.begin(), dialogShownAtNotepad.end(), true), 0)
        << "notepad was activated over the dialog";
  }
}

// The colour chooser disables the settings dialog; a box that opens and
// closes meanwhile (the help box) leaves it so, or OK could be pressed
// behind the chooser.
TEST_F(Boxes, ABoxUnderTheColourChooserLeavesTheSettingsDisabled) {
  Tfoptions& settings = *program.foptions;
  widgets.colourChooser = [&](Colour, Colour&) {
    Menu().DoClick(kMenuHelp);
    EXPECT_EQ(widgets.messageBoxes.size(), 1u);
    EXPECT_FALSE(desktop.Find(settings.Handle())->enabled) << "the settings dialog takes input";
    return false;
  };
  Script({[&] {
    settings.ColorButton1.DoClick();
    EXPECT_TRUE(desktop.Find(settings.Handle())->enabled) << "not enabled after the chooser";
    settings.DoCloseBox();
  }});
  Menu().DoClick(kMenuSettings);
}

// A close of the main form while a box is open (an installer, taskkill):
// the boxes are told to close, and none opens after it, not even the
// warning queued meanwhile.
TEST_F(Boxes, ClosingTheMainFormUnderABoxClosesTheBoxesAndOpensNoMore) {
  program.MonitorsDiffer = true;
  widgets.onMessageBox = [&](const sim::MessageBoxCall&) {
    program.fStart->ToggleGrid(true);
    program.fStart->DoCloseBox();
    EXPECT_EQ(widgets.systemBoxCloses, 1);
    return tk::kIdOk;
  };
  Menu().DoClick(kMenuHelp);
  program.Application.ProcessMessages();
  EXPECT_TRUE(program.Application.Terminated());
  EXPECT_EQ(widgets.messageBoxes.size(), 1u) << "a box opened after the close";
}

}  // namespace
}  // namespace tmy::testing
