// The dialogs from the keyboard: where the focus starts, the tab order, and
// what Space, Enter, Esc, the arrows and access keys press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/uabout.h"
#include "fixture.h"
#include "overlay/mainunit.h"
#include "settings/uoptions.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

struct Press {
  unsigned key;
  unsigned shift;
};

// A key pressed and let go; true when the form used the press.
bool Stroke(tk::Form& form, unsigned key, unsigned shift = 0) {
  const bool used = form.DoKeyDown(key, shift);
  form.DoKeyUp(key);
  return used;
}

class DialogKeys : public ProgramTest {
 protected:
  void SetUp() override { Start(); }
  Tfoptions& settings() { return *program.foptions; }
  TAbout& about() { return *program.About; }

  // The control the focus is on, by its name in the dialog.
  std::string Focused(tk::Form& form) {
    const tk::Control* c = form.ActiveControl();
    const Tfoptions& s = settings();
    const std::pair<const tk::Control*, const char*> names[] = {
        {&s.nbc, "nbc"},         {&s.ColorButton1, "ColorButton1"}, {&s.xtr, "xtr"},
        {&s.cbStart, "cbStart"}, {&s.BitBtn1, "BitBtn1"},           {&about().Button1, "Button1"},
        {&s.gridKeyField, "gridKeyField"},   {&s.undoKeyField, "undoKeyField"},
    };
    for (const auto& [control, name] : names)
      if (control == c) return name;
    return c == nullptr ? "nothing" : "another control";
  }
};

// The trackbars and the checkbox are no tab stops: Tab and Shift+Tab go
// round the colour button, the two hotkey fields and OK.
TEST_F(DialogKeys, TheSettingsFocusStartsOnTheColourButtonAndTabCyclesWithOk) {
  const std::vector<std::pair<Press, const char*>> presses = {
      {{tk::kVkTab, 0}, "gridKeyField"},
      {{tk::kVkTab, 0}, "undoKeyField"},
      {{tk::kVkTab, 0}, "BitBtn1"},
      {{tk::kVkTab, 0}, "ColorButton1"},
      {{tk::kVkTab, tk::kShiftKey}, "BitBtn1"},
      {{tk::kVkTab, tk::kShiftKey}, "undoKeyField"},
      {{tk::kVkTab, tk::kShiftKey}, "gridKeyField"},
      {{tk::kVkTab, tk::kShiftKey}, "ColorButton1"},
  };
  OnIdleOnce([&] {
    EXPECT_EQ(Focused(settings()), "ColorButton1");
    for (const auto& [press, focused] : presses) {
      EXPECT_TRUE(settings().DoKeyDown(press.key, press.shift));
      EXPECT_EQ(Focused(settings()), focused) << "after " << (press.shift ? "Shift+Tab" : "Tab");
    }
    // From a trackbar the user clicked, Tab goes on to the next tab stop.
    settings().DoFocus(settings().nbc);
    settings().DoKeyDown(tk::kVkTab, 0);
    EXPECT_EQ(Focused(settings()), "ColorButton1");
    settings().DoFocus(settings().xtr);
    settings().DoKeyDown(tk::kVkTab, 0);
    EXPECT_EQ(Focused(settings()), "gridKeyField");
    settings().DoFocus(settings().xtr);
    settings().DoKeyDown(tk::kVkTab, tk::kShiftKey);
    EXPECT_EQ(Focused(settings()), "ColorButton1");
    settings().DoKeyDown(tk::kVkEscape, 0);
    EXPECT_TRUE(settings().Showing()) << "Esc closed a dialog without a cancel button";
    // Past the hotkey fields to OK, Space: the settings are stored.
    for (int i = 0; i < 3; ++i) settings().DoKeyDown(tk::kVkTab, 0);
    Stroke(settings(), tk::kVkSpace);
  });
  program.fStart->PopUp1.DoClick(kMenuSettings);
  EXPECT_FALSE(settings().Showing());
  EXPECT_TRUE(registry.HasKey("Software\\Tilemoor")) << "OK by keyboard stored nothing";
}

TEST_F(DialogKeys, SpaceAndEnterPressTheFocusedButton) {
  struct Case {
    const char* name;
    Press press;
  };
  for (const Case& c : {Case{"Space", {tk::kVkSpace, 0}}, Case{"Enter", {tk::kVkReturn, 0}}}) {
    SCOPED_TRACE(c.name);
    int chooserOpened = 0;
    widgets.colourChooser = [&](Colour, Colour&) {
      ++chooserOpened;
      return false;
    };
    OnIdleOnce([&] {
      EXPECT_TRUE(Stroke(settings(), c.press.key, c.press.shift));
      EXPECT_EQ(chooserOpened, 1) << "the colour button was not pressed";
      for (int i = 0; i < 3; ++i) settings().DoKeyDown(tk::kVkTab, 0);
      Stroke(settings(), c.press.key, c.press.shift);
    });
    program.fStart->PopUp1.DoClick(kMenuSettings);
    EXPECT_FALSE(settings().Showing()) << "OK was not pressed";
  }
}

// The About box's only tab stop is "Ok", its cancel button: Esc, Enter and
// Space all close it.
TEST_F(DialogKeys, TheAboutBoxClosesByEscEnterAndSpace) {
  for (const unsigned key : {tk::kVkEscape, tk::kVkReturn, tk::kVkSpace}) {
    SCOPED_TRACE(key);
    OnIdleOnce([&] {
      EXPECT_EQ(Focused(about()), "Button1");
      about().DoKeyDown(tk::kVkTab, 0);
      EXPECT_EQ(Focused(about()), "Button1");
      EXPECT_TRUE(Stroke(about(), key));
    });
    program.fStart->PopUp1.DoClick(kMenuAbout);
    EXPECT_FALSE(about().Showing());
  }
}

// A held key presses once: Space when it comes up, Enter and Esc when they
// go down; the repeats press nothing, so held on the About box's Ok they
// never reach the settings dialog beneath it.
TEST_F(DialogKeys, AHeldKeyPressesOnce) {
  for (const unsigned key : {tk::kVkSpace, tk::kVkReturn, tk::kVkEscape}) {
    SCOPED_TRACE(key);
    int chooserOpened = 0;
    widgets.colourChooser = [&](Colour, Colour&) {
      ++chooserOpened;
      return false;
    };
    Script({[&] { program.fStart->PopUp1.DoClick(kMenuAbout); },
            [&] {
              // Once the box is pressed, it closes, and the keys go to
              // the dialog beneath.
              const auto pressed = [&] { return about().ModalResult() != tk::kMrNone; };
              about().DoKeyDown(key, 0);
              for (int i = 0; i < 3; ++i) {
                tk::Form& active = pressed() ? static_cast<tk::Form&>(settings()) : about();
                active.DoKeyDown(key, 0, /*repeat=*/true);
              }
              EXPECT_EQ(pressed(), key != tk::kVkSpace) << "Space pressed before it came up";
              about().DoKeyUp(key);
              EXPECT_TRUE(pressed());
              EXPECT_EQ(chooserOpened, 0) << "a repeat pressed the colour button beneath";
              settings().DoCloseBox();
            }});
    program.fStart->PopUp1.DoClick(kMenuSettings);
  }
  // Held on the checkbox, Space toggles it once; the focus moving away before
  // it comes up presses nothing.
  int toggles = 0;
  Script({[&] {
    Tfoptions& d = settings();
    d.cbStart.OnChange = [&] { ++toggles; };
    d.DoFocus(d.cbStart);
    d.DoKeyDown(tk::kVkSpace, 0);
    for (int i = 0; i < 3; ++i) d.DoKeyDown(tk::kVkSpace, 0, /*repeat=*/true);
    EXPECT_EQ(toggles, 0);
    d.DoKeyUp(tk::kVkSpace);
    EXPECT_EQ(toggles, 1);
    d.DoKeyDown(tk::kVkSpace, 0);
    d.DoKeyDown(tk::kVkTab, 0);
    d.DoKeyUp(tk::kVkSpace);
    EXPECT_EQ(toggles, 1) << "Space pressed a control the focus had left";
    d.DoCloseBox();
  }});
  program.fStart->PopUp1.DoClick(kMenuSettings);
}

// Space presses with Shift or Ctrl down too, as the system's buttons do,
// and its key-up is taken with its key-down: a key-up swallowed after a
// key-down the button had itself would leave it drawn pushed. Alt+Space is
// the window menu's, down and up.
TEST_F(DialogKeys, SpaceWithAModifierPressesOnceAndLeavesTheKeyUpWithItsKeyDown) {
  int toggles = 0;
  Script({[&] {
    Tfoptions& d = settings();
    d.cbStart.OnChange = [&] { ++toggles; };
    d.DoFocus(d.cbStart);
    for (const unsigned shift : {tk::kShiftKey, tk::kCtrlKey, tk::kShiftKey | tk::kCtrlKey}) {
      SCOPED_TRACE(shift);
      const int before = toggles;
      EXPECT_TRUE(d.DoKeyDown(tk::kVkSpace, shift));
      EXPECT_TRUE(d.DoKeyUp(tk::kVkSpace)) << "the key-up of a taken Space reached the control";
      EXPECT_EQ(toggles, before + 1);
    }
    const int before = toggles;
    EXPECT_FALSE(d.DoKeyDown(tk::kVkSpace, tk::kAltKey));
    EXPECT_FALSE(d.DoKeyUp(tk::kVkSpace)) << "the control saw Alt+Space go down but not up";
    EXPECT_EQ(toggles, before);
    d.DoCloseBox();
  }});
  program.fStart->PopUp1.DoClick(kMenuSettings);
}

// A focused trackbar moves by its arrow-key step and raises its change
// event, as a drag does; the grid and the overlay follow.
TEST_F(DialogKeys, ArrowsStepAFocusedTrackbarAndRaiseItsChange) {
  OnIdleOnce([&] {
    Tfoptions& d = settings();
    EXPECT_FALSE(d.DoKeyDown(tk::kVkRight, 0)) << "an arrow moved something with no trackbar focused";
    d.DoFocus(d.nbc);
    const int columns = d.nbc.Position();
    const std::vector<std::pair<unsigned, int>> steps = {
        {tk::kVkRight, 2}, {tk::kVkDown, 2}, {tk::kVkLeft, -2}, {tk::kVkUp, -2}, {tk::kVkUp, -2}};
    int expected = columns;
    for (const auto& [key, change] : steps) {
      expected += change;
      EXPECT_TRUE(d.DoKeyDown(key, 0));
      EXPECT_EQ(d.nbc.Position(), expected);
      EXPECT_EQ(program.GridCount, expected);
      EXPECT_EQ(program.GridColumns, expected) << "the grid was not rebuilt";
    }
    d.DoFocus(d.xtr);
    d.DoKeyDown(tk::kVkLeft, 0);
    EXPECT_EQ(program.GridTransparency, 198);
    EXPECT_EQ(program.Form1->AlphaBlendValue(), 255 - 198);
    d.DoCloseBox();
  });
  program.fStart->PopUp1.DoClick(kMenuSettings);
}

// Access keys, on a form of their own: the dialogs' captions have none.
TEST(AccessKeys, PressTheControlWhoseCaptionMarksTheKey) {
  sim::SimDesktop desktop;
  sim::HeadlessWidgetSet widgets(desktop);
  tk::Application app(widgets);
  tk::Form* form = nullptr;
  app.CreateForm(form, "Keys", tk::BorderStyle::Dialog);
  tk::Control& edit = form->Add<tk::Control>(tk::ControlKind::Edit, nullptr);
  tk::Button& apply = form->Add<tk::Button>(tk::kMrNone);
  apply.SetText("&Apply");
  tk::Button& both = form->Add<tk::Button>(tk::kMrNone);
  both.SetText("Save && go");
  tk::CheckBox& box = form->Add<tk::CheckBox>();
  box.SetText("Always &on top");
  tk::Button& fallback = form->Add<tk::Button>(tk::kMrNone);
  fallback.isDefault = true;
  int applied = 0, defaulted = 0;
  apply.OnClick = [&] { ++applied; };
  fallback.OnClick = [&] { ++defaulted; };
  form->Show();
  ASSERT_EQ(form->ActiveControl(), &edit);

  EXPECT_FALSE(form->DoKeyDown('A', 0)) << "a letter typed into the edit pressed a button";
  EXPECT_TRUE(form->DoKeyDown('A', tk::kAltKey));
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(form->ActiveControl(), &apply);
  EXPECT_TRUE(form->DoKeyDown('A', 0)) << "outside an edit the letter alone is the access key";
  EXPECT_EQ(applied, 2);
  EXPECT_FALSE(form->DoKeyDown('G', tk::kAltKey)) << "\"&&\" marks no key";
  EXPECT_TRUE(form->DoKeyDown('O', tk::kAltKey));
  EXPECT_TRUE(box.Checked());
  EXPECT_FALSE(form->DoKeyDown('A', tk::kCtrlKey));
  EXPECT_EQ(applied, 2);

  form->SetActiveControl(edit);
  EXPECT_TRUE(form->DoKeyDown(tk::kVkReturn, 0)) << "Enter in the edit";
  EXPECT_EQ(defaulted, 1) << "Enter did not press the default button";
}

}  // namespace
}  // namespace tmy::testing
