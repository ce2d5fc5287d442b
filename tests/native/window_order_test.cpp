// The window order of the program's forms: from the forms shown, the modal
// stack and a box of the system's, which stands in front of which and which
// may take the activation. The backend applies it; the Win32 tests check
// the windows themselves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sim/headless_widgets.h"
#include "sim/sim_desktop.h"
#include "toolkit/controls.h"
#include "toolkit/window_order.h"

namespace tmy::testing {
namespace {

struct OrderCase {
  std::string name;
  std::vector<std::string> shown;     // front to back as they stand
  std::vector<std::string> modal;     // oldest first
  bool boxOpen;
  std::vector<std::string> disabled;  // by a modal form or a box over them
  std::vector<std::string> order;     // front to back; "box" for the system's box
  std::vector<std::string> active;    // those that may take the activation
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// The program's forms as the order sees them: the overlay stays on top and
// owns the keyboard selection's highlight, which stays on top too.
class Forms {
 public:
  Forms() {
    Make("overlay").stayOnTop = true;
    tk::Form& highlight = Make("highlight");
    highlight.stayOnTop = true;
    highlight.ownerForm = byName_.at("overlay");
    Make("frame");
    Make("settings");
    Make("about");
  }

  tk::WindowOrder Order(const OrderCase& c) const {
    std::vector<tk::WindowOrder::Shown> shown;
    for (const std::string& name : c.shown) {
      tk::Form* f = byName_.at(name);
      const bool enabled =
          std::find(c.disabled.begin(), c.disabled.end(), name) == c.disabled.end();
      shown.push_back({f, f->stayOnTop, f->ownerForm, enabled});
    }
    std::vector<tk::Form*> modal;
    for (const std::string& name : c.modal) modal.push_back(byName_.at(name));
    return tk::WindowOrder(std::move(shown), std::move(modal), c.boxOpen);
  }

  std::string Name(const tk::Form* f) const {
    if (f == nullptr) return "box";
    for (const auto& [name, form] : byName_)
      if (form == f) return name;
    return "?";
  }
  tk::Form& Get(const std::string& name) const { return *byName_.at(name); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, form] : byName_) names.push_back(name);
    return names;
  }

 private:
  tk::Form& Make(const std::string& name) {
    tk::Form* f = nullptr;
    app_.Construct(f, name, tk::BorderStyle::None);
    byName_[name] = f;
    return *f;
  }

  sim::SimDesktop desktop_;
  sim::HeadlessWidgetSet widgets_{desktop_};
  tk::Application app_{widgets_};
  std::map<std::string, tk::Form*> byName_;
};

class WindowOrderTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(WindowOrderTable, StandsAndActivatesAsThePolicySays) {
  const OrderCase& c = GetParam();
  const Forms forms;
  const tk::WindowOrder order = forms.Order(c);
  std::vector<std::string> got;
  for (const tk::Form* f : order.FrontToBack()) got.push_back(forms.Name(f));
  EXPECT_EQ(got, c.order);

  std::vector<std::string> active;
  for (const std::string& name : forms.Names())
    if (order.MayActivate(forms.Get(name))) active.push_back(name);
  std::sort(active.begin(), active.end());
  std::vector<std::string> expected = c.active;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(active, expected);

  // The topmost band is everything in front of the first form outside it.
  for (const std::string& name : c.shown) {
    const bool inBand = forms.Get(name).stayOnTop ||
                        std::find(c.modal.begin(), c.modal.end(), name) != c.modal.end();
    EXPECT_EQ(order.Topmost(forms.Get(name)), inBand) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowOrderTable,
    ::testing::Values(
        OrderCase{"OverlayAlone", {"overlay"}, {}, false, {}, {"overlay"}, {"overlay"}},
        // Wherever the system put them, the highlight stands right in front
        // of the overlay that owns it, and the frame behind the topmost band.
        OrderCase{"HighlightAndFrameOverTheGrid",
                  {"frame", "overlay", "highlight"}, {}, false, {},
                  {"highlight", "overlay", "frame"}, {"overlay", "highlight", "frame"}},
        // The settings dialog over the grid: in front of the topmost
        // overlay, and the only form the activation may go to.
        OrderCase{"SettingsOverTheGrid",
                  {"overlay", "settings"}, {"settings"}, false, {"overlay"},
                  {"settings", "overlay"}, {"settings"}},
        // About opened from the tray while settings shows: the newer modal
        // form in front, and it alone takes the activation.
        OrderCase{"AboutOverSettings",
                  {"settings", "about", "overlay"}, {"settings", "about"}, false,
                  {"settings", "overlay"},
                  {"about", "settings", "overlay"}, {"about"}},
        // A modal form that has hidden already has no place.
        OrderCase{"ClosedModalIsNoLongerInFront",
                  {"overlay"}, {"about"}, false, {}, {"overlay"}, {"overlay"}},
        // The monitor warning over the grid: the system's box in front of
        // all; its owner is disabled under it.
        OrderCase{"WarningOverTheGrid",
                  {"overlay"}, {}, true, {"overlay"}, {"box", "overlay"}, {}},
        // The colour chooser over the settings dialog over the grid.
        OrderCase{"ColourChooserOverSettings",
                  {"settings", "overlay"}, {"settings"}, true, {"settings", "overlay"},
                  {"box", "settings", "overlay"}, {}},
        // A form shown while a box stands (enabled, as nothing disabled it)
        // may take the activation; the box's owner may not.
        OrderCase{"FormShownUnderABox",
                  {"about", "overlay"}, {}, true, {"overlay"},
                  {"box", "overlay", "about"}, {"about"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tmy::testing
