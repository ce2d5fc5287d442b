// The settings dialog from the tray menu: it stands in front of the grid,
// the column trackbar redraws the grid at once, OK stores the four values,
// the close box stores nothing, and the autostart box writes and deletes the
// Run value at once.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_fixture_win.h"

namespace e2e {
namespace {

// Drives the settings dialog as a user does and checks the result from outside the program: in its
// windows, in the pixels of a screenshot and in the registry. OpenSettings finds the dialog by its
// title and this client size, and Controls turns its child windows into a SettingsDialog that the
// helpers and tests share. Input goes through real clicks and keys, which the program handles in
// its own time, so checks that follow an action poll with WaitUntil. The SettingsFirstOpening
// tests start a program of their own and expect the defaults; the Settings fixture opens the
// dialog of App(), and its tests take their starting values from the controls.
constexpr SIZE kDialogClient{621, 467};

// Window handles of the program under test, filled in by Controls. A null handle means the control
// was not found; OpenSettings fails in that case, so code that runs after it uses the handles
// unchecked.
struct SettingsDialog {
  HWND window = nullptr;
  HWND columns = nullptr;       // the grid-count trackbar
  HWND transparency = nullptr;  // the transparency trackbar
  HWND autostart = nullptr;     // the checkbox
  HWND autostartLabel = nullptr;
  HWND ok = nullptr;
  HWND gridText = nullptr;
  HWND transparencyText = nullptr;
};

// compare() cuts the length to what s has, so a shorter or empty s is simply unequal and nothing
// throws.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Tells the controls apart by window class, button style and caption. A control that matches
// nothing is skipped, and one that is not found stays null for OpenSettings to report.
SettingsDialog Controls(HWND window) {
  SettingsDialog d;
  d.window = window;
  std::vector<HWND> trackbars;
  for (HWND c : ChildWindows(window)) {
    const std::string cls = ClassOf(c), text = ControlText(c);
    // The button type sits in the low bits of the style. Other window classes use those bits for
    // their own purposes, so the type counts below only together with the class "Button".
    const LONG_PTR type = GetWindowLongPtrA(c, GWL_STYLE) & BS_TYPEMASK;
    if (cls == TRACKBAR_CLASSA) trackbars.push_back(c);
    if (cls == "Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)) d.autostart = c;
    if (cls == "Button" && text == "OK") d.ok = c;
    if (text == "Load at Windows start") d.autostartLabel = c;
    // Matched by their beginning, because the numbers that follow change with the trackbars.
    if (StartsWith(text, "Rows / Columns")) d.gridText = c;
    if (StartsWith(text, "Transparency")) d.transparencyText = c;
  }
  // The grid count's trackbar stands above the transparency's.
  std::sort(trackbars.begin(), trackbars.end(),
            [](HWND a, HWND b) { return WindowRect(a).top < WindowRect(b).top; });
  // With any other number of trackbars their order would say nothing about which is which; both
  // stay null and OpenSettings lists the children.
  if (trackbars.size() == 2) {
    d.columns = trackbars[0];
    d.transparency = trackbars[1];
  }
  return d;
}

::testing::AssertionResult OpenSettings(Tilemoory& app, SettingsDialog& dialog) {
  if (auto chosen = app.Choose(MenuItem::Settings); !chosen) return chosen;
  std::vector<HWND> found;
  // Waits for exactly one match: none yet, or two at once, keeps it polling. found holds the list
  // of the last try, so found[0] exists once the wait succeeds.
  if (!WaitUntil([&] { return (found = app.VisibleWindows("Tilemoory", kDialogClient)).size() == 1; }))
    return ::testing::AssertionFailure() << "no settings dialog; visible:"
                                         << Describe(VisibleTopLevelWindows(app.Pid()));
  dialog = Controls(found[0]);
  if (!dialog.columns || !dialog.transparency || !dialog.autostart || !dialog.ok ||
      !dialog.autostartLabel || !dialog.gridText || !dialog.transparencyText)
    return ::testing::AssertionFailure() << "a control of the dialog is missing; its children:"
                                         << Describe(ChildWindows(dialog.window));
  return ::testing::AssertionSuccess();
}

// This message and the one in Checked carry plain numbers and no pointers, so they work on a
// window of another process.
int Position(HWND trackbar) { return static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0)); }
bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
POINT Centre(const Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

// The close box sends the system's close command.
void CloseByCloseBox(HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

// A click on a control, as a person would make it: the dialog must be in
// front there, or the click would land on whatever covers it.
::testing::AssertionResult ClickControl(const SettingsDialog& d, HWND control) {
  const POINT at = Centre(WindowRect(control));
  if (RootAt(at) != d.window)
    return ::testing::AssertionFailure() << "the dialog is not in front at its control \""
                                         << ControlText(control) << "\"; there:"
                                         << Describe({RootAt(at)});
  Click(at);
  return ::testing::AssertionSuccess();
}

// Clicks the trackbar's thumb, which leaves its position and gives it the
// keyboard focus.
::testing::AssertionResult FocusTrackbar(const SettingsDialog& d, HWND trackbar) {
  const auto thumb = TrackbarThumb(trackbar);
  if (!thumb) return ::testing::AssertionFailure() << "the trackbar's thumb could not be read";
  const POINT at = Centre(*thumb);
  if (RootAt(at) != d.window)
    return ::testing::AssertionFailure() << "the dialog is not in front at its trackbar; there:"
                                         << Describe({RootAt(at)});
  Click(at);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Keyboard focus is kept per thread, and the dialog belongs to a thread of another process, so
  // that thread is asked; GetFocus would answer for the test's own thread.
  const DWORD thread = GetWindowThreadProcessId(d.window, nullptr);
  if (WaitUntil([&] { return GetGUIThreadInfo(thread, &info) && info.hwndFocus == trackbar; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the click did not focus the trackbar; focus:"
                                       << Describe({info.hwndFocus});
}

// The grid the overlay shows has `columns` columns: along the middle of the
// first row, exactly the pixels of the cell outlines are bright (the outer
// ones and both sides of every inner edge), outside the dialog.
::testing::AssertionResult ShowsColumns(Tilemoory& app, int columns, HWND dialog) {
  const Desktop desktop = ReadDesktop();
  const Grid grid(columns, desktop);
  // Halfway down the row, away from the horizontal outlines, which would make the whole line
  // bright.
  const int y = (grid.RowEdge(0) + grid.RowEdge(1)) / 2;
  // Without a dialog the rectangle is empty, crossesDialog is false and the full width is
  // compared.
  const Rect covered = dialog ? WindowRect(dialog) : Rect{};
  const bool crossesDialog = y >= covered.top && y < covered.top + covered.height;
  const auto visible = [&](int x) {
    return !crossesDialog || x < covered.left || x >= covered.left + covered.width;
  };
  std::set<int> want;
  // There is one edge more than there are columns. An edge at 160 gives the pixels 159 and 160; an
  // edge at 0 gives just 0, and one at the right end of a screen 1920 wide gives just 1919, as the
  // other pixel lies off the screen.
  for (int k = 0; k <= columns; ++k) {
    for (int x : {grid.ColumnEdge(k) - 1, grid.ColumnEdge(k)})
      if (x >= 0 && x < desktop.virtualScreen.width && visible(x)) want.insert(x);
  }
  std::set<int> got;
  // got starts empty on each try, so it holds the pixels of one screenshot. After a timeout it
  // still has those of the last try, from which the message below works out the differences.
  const bool same = WaitUntil([&] {
    got.clear();
    for (int x : BrightColumns(Screenshot::Take(), y, 0, desktop.virtualScreen.width))
      if (visible(x)) got.insert(x);
    return app.OverlayShowing() && got == want;
  });
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream missing, extra;
  for (int x : want)
    if (!got.count(x)) missing << ' ' << x;
  for (int x : got)
    if (!want.count(x)) extra << ' ' << x;
  return ::testing::AssertionFailure()
         << "the grid on screen is not one of " << columns << " columns along y = " << y
         << (app.OverlayShowing() ? "" : " (the overlay is hidden)") << "; outline pixels missing:"
         << missing.str() << "; bright pixels not on an outline:" << extra.str();
}

std::string QuotedExe(const Tilemoory& app) { return Quoted(app.ExePath()); }

// The Run value is there, with the program's quoted path, exactly when the
// box is ticked.
::testing::AssertionResult RunValueFollows(const Tilemoory& app, bool ticked) {
  // Declared outside the lambda so that the failure message can show what the last try read.
  std::optional<RegValue> value;
  const bool ok = WaitUntil([&] {
    value = ReadValue(kRunKey, kRunValue);
    return ticked ? value && value->String() == QuotedExe(app) : !value;
  });
  if (ok) return ::testing::AssertionSuccess();
  std::ostringstream got;
  if (value)
    got << *value;
  else
    got << "(no value)";
  return ::testing::AssertionFailure() << "with the box " << (ticked ? "ticked" : "cleared")
                                       << " the Run value is " << got.str() << ", expected "
                                       << (ticked ? "REG_SZ " + QuotedExe(app) : "none");
}

// The text gives all columns and then the columns per monitor: 24 columns on 2 monitors read "( 24
// X 12 )".
std::string GridText(int columns, int monitors) {
  std::ostringstream s;
  s << "Rows / Columns  ( " << columns << " X " << columns / monitors << " )";
  return s.str();
}

TEST(SettingsFirstOpening, StandsInFrontOfTheGridShowsTheSettingsAndRegistersAutostart) {
  // Declared before the program, so it is in place when the program starts and is destroyed after
  // it.
  CleanRegistry registry;
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  SettingsDialog d;
  ASSERT_TRUE(OpenSettings(app, d));
  // The tracking tick makes the shown grid topmost; the dialog stays above it.
  EXPECT_TRUE(WaitUntil([&] { return app.OverlayShowing() && IsTopmost(app.Overlay()); }))
      << "no topmost grid behind the dialog";
  // Checked after the wait above, since a grid that turns topmost is what could cover the dialog.
  EXPECT_EQ(RootAt(Centre(WindowRect(d.window))), d.window)
      << "the dialog is not in front once the grid is up; in front:"
      << Describe({RootAt(Centre(WindowRect(d.window)))}) << "\nthe program's windows:"
      << Describe(TopLevelWindows(app.Pid()));

  const int monitors = ReadDesktop().monitors;
  // Twelve columns per monitor, at most 40: one monitor gives 12, three give 36, four give 40 and
  // not 48.
  const int columns = std::min(12 * monitors, 40);
  EXPECT_EQ(Position(d.columns), columns);
  EXPECT_EQ(Position(d.transparency), 200);
  EXPECT_TRUE(Checked(d.autostart));
  EXPECT_EQ(ControlText(d.gridText), GridText(columns, monitors));
  EXPECT_EQ(ControlText(d.transparencyText), "Transparency ( 78 % )");
  EXPECT_TRUE(ShowsColumns(app, columns, d.window));
  // Autostart is on by default, so the first opening writes the Run value.
  EXPECT_TRUE(RunValueFollows(app, true));

  CloseByCloseBox(d.window);
  // The close command is posted and returns before the dialog has handled it, so the registry is
  // looked at after the windows have gone.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(d.window) && !app.OverlayShowing(); }))
      << "still visible:" << Describe(VisibleTopLevelWindows(app.Pid()));
  EXPECT_FALSE(KeyExists(kSettingsKey)) << "closing stored settings";
}

// The comctl32 modules loaded in the program.
std::vector<std::string> CommonControls(const Tilemoory& app) {
  std::vector<std::string> found;
  // "comctl32.dll" has 12 characters. The size test comes first because size() - 12 is unsigned
  // and would wrap round for a shorter path.
  for (const std::string& path : desk::ModulePaths(app.Proc().Handle()))
    if (path.size() >= 12 && path.compare(path.size() - 12, 12, "comctl32.dll") == 0)
      found.push_back(path);
  return found;
}

// Most days no dialog opens: neither the start nor the grid loads common
// controls; the dialog brings them, at version 6, which takes the system's
// current look.
TEST(SettingsFirstOpening, BringsCommonControls6WhichNeitherTheStartNorTheGridLoads) {
  CleanRegistry registry;
  Tilemoory app;
  ASSERT_TRUE(app.WaitReady());
  // An empty list would let the check for no common controls pass without having looked at
  // anything.
  ASSERT_FALSE(desk::ModulePaths(app.Proc().Handle()).empty()) << "the modules cannot be read";
  const Desktop desktop = ReadDesktop();
  const Grid grid(12 * desktop.monitors, desktop);
  ASSERT_TRUE(ShowGridWithHotkey(app, grid.CellPoint(1, 1)));
  Chord({VK_ESCAPE});
  ASSERT_TRUE(WaitUntil([&] { return !app.OverlayShowing(); })) << "the grid stayed";
  EXPECT_EQ(CommonControls(app), std::vector<std::string>{});

  SettingsDialog d;
  ASSERT_TRUE(OpenSettings(app, d));
  const std::vector<std::string> loaded = CommonControls(app);
  // Exactly one, so an older copy loaded beside version 6 fails too.
  ASSERT_EQ(loaded.size(), 1u);
  // Version 6 is loaded from the side-by-side store, where the folder's name carries the
  // assembly's name and version.
  EXPECT_NE(loaded.front().find("microsoft.windows.common-controls_"), std::string::npos)
      << loaded.front();
  EXPECT_NE(loaded.front().find("_6.0."), std::string::npos) << loaded.front();
}

class Settings : public SharedProgramTest {
 protected:
  void SetUp() override {
    SharedProgramTest::SetUp();
    // A failed ASSERT in the base class returns from that function alone, so without this line the
    // dialog would be opened on a program that is not ready.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OpenSettings(App(), dialog_));
  }

  // Steps the column trackbar with arrow keys; the grid follows each step.
  void StepColumns(std::initializer_list<std::pair<WORD, int>> steps) {
    ASSERT_TRUE(FocusTrackbar(dialog_, dialog_.columns));
    // The expected count is carried on from here and not read again after a key, so a lost or
    // doubled step shows as a difference. From 12, the changes 2, -2, -2 expect 14, 12 and 10.
    int columns = Position(dialog_.columns);
    for (const auto& [key, change] : steps) {
      columns += change;
      SCOPED_TRACE(::testing::Message() << "to " << columns << " columns");
      Chord({key});
      EXPECT_TRUE(WaitUntil([&] { return Position(dialog_.columns) == columns; }))
          << "the trackbar is at " << Position(dialog_.columns);
      EXPECT_TRUE(ShowsColumns(App(), columns, dialog_.window));
    }
    const int monitors = ReadDesktop().monitors;
    EXPECT_EQ(ControlText(dialog_.gridText), GridText(columns, monitors));
  }

  SettingsDialog dialog_;
};

TEST_F(Settings, TheGridFollowsTheColumnTrackbarAndOkStoresAllFourValues) {
  // Goes both ways and ends two columns below the start, so the stored count cannot pass by being
  // the one the dialog opened with.
  StepColumns({{VK_RIGHT, 2}, {VK_LEFT, -2}, {VK_LEFT, -2}});
  // Read before OK, while the dialog is still there to answer.
  const int columns = Position(dialog_.columns);
  const bool autostart = Checked(dialog_.autostart);
  ASSERT_TRUE(ClickControl(dialog_, dialog_.ok));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog_.window) && !App().OverlayShowing(); }))
      << "still visible after OK:" << Describe(VisibleTopLevelWindows(App().Pid()));

  struct Stored {
    const char* name;
    DWORD value;
  };
  // GridV is the count per monitor: 22 columns on 2 monitors are stored as 11. The tests here
  // leave the transparency trackbar alone, so GridT is the 200 it starts with.
  const Stored stored[] = {{"Gridcolor", 0xFFFFFF},
                           {"GridV", static_cast<DWORD>(columns / ReadDesktop().monitors)},
                           {"GridT", 200},
                           {"GridL", autostart ? 1u : 0u}};
  for (const Stored& s : stored) {
    SCOPED_TRACE(s.name);
    const auto value = ReadValue(kSettingsKey, s.name);
    ASSERT_TRUE(value.has_value()) << "not stored";
    EXPECT_EQ(value->Dword(), std::optional<DWORD>(s.value)) << "stored as " << *value;
  }
}

TEST_F(Settings, TheCloseBoxStoresNothingButTheGridKeepsTheChange) {
  // The check below means something only if the settings key is absent before the close; OK in
  // another test writes it.
  CleanRegistry nothingStored;
  StepColumns({{VK_RIGHT, 2}});
  const int columns = Position(dialog_.columns);
  CloseByCloseBox(dialog_.window);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog_.window) && !App().OverlayShowing(); }))
      << "still visible after closing:" << Describe(VisibleTopLevelWindows(App().Pid()));
  EXPECT_FALSE(KeyExists(kSettingsKey)) << "closing stored settings";

  const Desktop desktop = ReadDesktop();
  // The cell is worked out with the changed count, as the program is still running and should have
  // kept it.
  ASSERT_TRUE(ShowGridWithHotkey(App(), Grid(columns, desktop).CellPoint(0, 0)));
  ParkMouse();
  EXPECT_TRUE(ShowsColumns(App(), columns, nullptr)) << "the grid lost the change";
}

TEST_F(Settings, TheAutostartBoxAndItsLabelWriteAndDeleteTheRunValueAtOnce) {
  struct Toggle {
    const char* name;
    // A pointer to member, so the table names a control and the loop looks it up in dialog_.
    HWND SettingsDialog::*control;
  };
  // Three clicks turn the box both ways and leave it opposite to how it opened: ticked, then
  // cleared, ticked, cleared.
  const Toggle toggles[] = {{"box", &SettingsDialog::autostart},
                            {"label", &SettingsDialog::autostartLabel},
                            {"box again", &SettingsDialog::autostart}};
  bool ticked = Checked(dialog_.autostart);
  EXPECT_TRUE(RunValueFollows(App(), ticked)) << "as the dialog opened";
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(t.name);
    ticked = !ticked;
    ASSERT_TRUE(ClickControl(dialog_, dialog_.*t.control));
    EXPECT_TRUE(WaitUntil([&] { return Checked(dialog_.autostart) == ticked; }))
        << "the click did not toggle the box";
    EXPECT_TRUE(RunValueFollows(App(), ticked));
  }
  ASSERT_TRUE(ClickControl(dialog_, dialog_.ok));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog_.window); }));
  // OK must leave the Run value as the last click made it, while GridL takes on the same state.
  EXPECT_TRUE(RunValueFollows(App(), ticked)) << "after OK";
  const auto stored = ReadValue(kSettingsKey, "GridL");
  ASSERT_TRUE(stored.has_value()) << "GridL not stored";
  EXPECT_EQ(stored->Dword(), std::optional<DWORD>(ticked ? 1 : 0));
}

}  // namespace
}  // namespace e2e
