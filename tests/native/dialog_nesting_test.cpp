// Modal boxes over modal boxes, and the ways the program ends: a box opened
// from the tray menu while another one shows takes the input, and the one
// under it gets the input back when it closes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/uabout.h"
#include "fixture.h"
#include "overlay/mainunit.h"
#include "overlay/ufakeokno.h"
#include "settings/uoptions.h"
#include "tray/uStart.h"

namespace tmy::testing {
namespace {

// A box the tray menu opens; Help is a message box and has no form.
struct Box {
  const char* name;
  std::size_t menuItem;
  std::function<tk::Form*(Program&)> form;
  // Closes it as its user would.
  std::function<void(Program&)> close;
};

const Box kSettings{"Settings", kMenuSettings, [](Program& p) { return p.foptions; },
                    [](Program& p) { p.foptions->BitBtn1.DoClick(); }};
const Box kAbout{"About", kMenuAbout, [](Program& p) { return p.About; },
                 [](Program& p) { p.About->DoKeyDown(tk::kVkEscape, 0); }};
const Box kHelp{"Help", kMenuHelp, nullptr, nullptr};

struct NestingCase {
  Box outer, inner;
  // Every form, as "name" with " hidden" and " disabled" where so: while the
  // inner box shows, and once it has closed.
  std::vector<std::string> whileInner, afterInner;
};

void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.outer.name << "Then" << c.inner.name; }

class ModalNesting : public ProgramTest, public ::testing::WithParamInterface<NestingCase> {
 protected:
  std::vector<std::string> Forms() {
    const std::pair<const char*, tk::Form*> forms[] = {
        {"tray form", program.fStart}, {"overlay", program.Form1}, {"Settings", program.foptions},
        {"frame", program.fakeOkno},   {"About", program.About},
    };
    std::vector<std::string> out;
    for (const auto& [name, form] : forms) {
      const sim::SimWindow* window = desktop.Find(form->Handle());
      out.push_back(std::string(name) + (form->Showing() ? "" : " hidden") +
                    (window->enabled ? "" : " disabled"));
    }
    return out;
  }
};

TEST_P(ModalNesting, TheInnerBoxTakesTheInputAndTheOuterGetsItBack) {
  const NestingCase& c = GetParam();
  Start();
  tk::PopupMenu& menu = program.fStart->PopUp1;
  tk::Form& outer = *c.outer.form(program);
  std::optional<std::vector<std::string>> whileInner;
  const auto inner = [&] {
    whileInner = Forms();
    if (c.inner.form) {
      EXPECT_EQ(desktop.GetForegroundWindow(), c.inner.form(program)->Handle());
      c.inner.close(program);
    }
  };
  widgets.onMessageBox = [&](const sim::MessageBoxCall&) {
    inner();
    return tk::kIdOk;
  };
  std::vector<std::function<void()>> steps = {[&] {
    menu.DoClick(c.inner.menuItem);
    ASSERT_TRUE(whileInner.has_value()) << "the inner box did not show";
    EXPECT_EQ(*whileInner, c.whileInner);
    EXPECT_EQ(Forms(), c.afterInner);
    EXPECT_EQ(desktop.GetForegroundWindow(), outer.Handle()) << "the outer box is not in front";
    c.outer.close(program);
  }};
  if (c.inner.form) steps.push_back(inner);
  Script(std::move(steps));

  menu.DoClick(c.outer.menuItem);
  EXPECT_EQ(Forms(), (std::vector<std::string>{"tray form hidden", "overlay hidden", "Settings hidden",
                                               "frame hidden", "About hidden"}));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ModalNesting,
    ::testing::Values(
        NestingCase{kSettings, kAbout,
                    {"tray form hidden", "overlay disabled", "Settings disabled", "frame hidden", "About"},
                    {"tray form hidden", "overlay disabled", "Settings", "frame hidden", "About hidden"}},
        NestingCase{kAbout, kSettings,
                    {"tray form hidden", "overlay disabled", "Settings", "frame hidden", "About disabled"},
                    {"tray form hidden", "overlay hidden", "Settings hidden", "frame hidden", "About"}},
        NestingCase{kSettings, kHelp,
                    {"tray form hidden", "overlay disabled", "Settings disabled", "frame hidden",
                     "About hidden"},
                    {"tray form hidden", "overlay disabled", "Settings", "frame hidden", "About hidden"}}),
    [](const auto& info) {
      return std::string(info.param.outer.name) + "Then" + info.param.inner.name;
    });

// Exit, a close of the main form (taskkill, an installer) and the end of the
// session all end the program the same way: the loop stops, and once the
// forms are gone the icon has left and the hotkeys are free. Nothing is saved.
TEST(Ending, ExitCloseAndSessionEndEachEndTheProgram) {
  struct Case {
    const char* name;
    std::function<void(Program&)> end;
    bool formsGoAtOnce;  // the system ends the process right after
  };
  const Case cases[] = {
      {"Exit", [](Program& p) { p.fStart->PopUp1.DoClick(kMenuExit); }, false},
      {"close", [](Program& p) { p.fStart->DoCloseBox(); }, false},
      {"session end", [](Program& p) { p.fStart->DoEndSession(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimDesktop desktop;
    sim::SimRegistry registry;
    sim::HeadlessWidgetSet widgets(desktop);
    std::optional<Program> program;
    program.emplace(widgets, desktop, registry);
    program->Start();
    ASSERT_TRUE(widgets.trayVisible);
    ASSERT_EQ(desktop.hotkeys.size(), 2u);
    registry.masks.clear();

    c.end(*program);
    EXPECT_TRUE(program->Application.Terminated());
    program->Run();  // returns at once
    if (c.formsGoAtOnce) {
      EXPECT_FALSE(widgets.trayVisible) << "the icon is still in the notification area";
      EXPECT_TRUE(desktop.hotkeys.empty()) << "a hotkey is still held";
    }
    program.reset();
    EXPECT_FALSE(widgets.trayVisible);
    EXPECT_TRUE(desktop.hotkeys.empty());
    EXPECT_TRUE(registry.masks.empty()) << "a registry key was opened";
  }
}

class MainFormClose : public ProgramTest {};

// A close from outside while a modal box shows ends its loop too.
TEST_F(MainFormClose, EndsTheLoopOfAnOpenDialog) {
  Start();
  OnIdleOnce([&] { program.fStart->DoCloseBox(); });
  program.fStart->PopUp1.DoClick(kMenuSettings);
  EXPECT_TRUE(program.Application.Terminated());
  EXPECT_FALSE(program.foptions->Showing());
}

}  // namespace
}  // namespace tmy::testing
