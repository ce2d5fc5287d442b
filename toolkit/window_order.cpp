/*
 * Turns a snapshot of the shown forms into one front-to-back list, and answers questions about
 * band and activation from the same snapshot. The constructor picks the roots, sorts them by band
 * and then places each root with the forms it owns. Later changes to the forms are not seen, so a
 * caller needing the current order builds a new object.
 */
#include "toolkit/window_order.h"

#include <algorithm>

#include "toolkit/controls.h"

namespace tmy::tk {

WindowOrder::WindowOrder(std::vector<Shown> shown, std::vector<Form*> modal, bool boxOpen)
    : shown_(std::move(shown)), modal_(std::move(modal)) {
  // Forms whose owner stands elsewhere on screen are placed with it.
  const auto ownerShown = [this](const Shown& s) { return s.owner != nullptr && Find(s.owner) != nullptr; };
  std::vector<const Shown*> roots;
  for (const Shown& s : shown_)
    if (!ownerShown(s)) roots.push_back(&s);
  // Newer modal forms first; the other bands keep the order given.
  const auto rank = [this](const Shown* s) {
    // Counts from the end of the stack: with modal_ {A, B}, B gets 1 and A gets 2, so the newer B
    // sorts in front.
    const auto it = std::find(modal_.begin(), modal_.end(), s->form);
    return it == modal_.end() ? 0 : static_cast<int>(modal_.end() - it);
  };
  // Must be stable: forms that compare equal keep their order from shown_.
  std::stable_sort(roots.begin(), roots.end(), [&](const Shown* a, const Shown* b) {
    if (BandOf(*a) != BandOf(*b)) return BandOf(*a) < BandOf(*b);
    return BandOf(*a) == Band::Modal && rank(a) < rank(b);
  });
  if (boxOpen) order_.push_back(nullptr);
  // What a form owns stands right in front of it.
  const auto place = [this](auto&& self, const Shown& s) -> void {
    // Depth first, owned before owner: if A owns B and B owns C, the list gets C, B, A.
    for (const Shown& owned : shown_)
      if (owned.owner == s.form && owned.form != s.form) self(self, owned);
    order_.push_back(s.form);
  };
  for (const Shown* root : roots) place(place, *root);
}

WindowOrder WindowOrder::Of(const Application& app) {
  std::vector<Shown> shown;
  for (Form* f : app.screen_)
    if (f->Showing()) shown.push_back({f, f->stayOnTop, f->ownerForm, f->Enabled()});
  return WindowOrder(std::move(shown), {app.modalStack_.begin(), app.modalStack_.end()},
                     app.openBoxes_ > 0);
}

const WindowOrder::Shown* WindowOrder::Find(const Form* form) const {
  const auto it = std::find_if(shown_.begin(), shown_.end(),
                               [form](const Shown& s) { return s.form == form; });
  return it == shown_.end() ? nullptr : &*it;
}

// An owned form takes its owner's band when that is the higher.
WindowOrder::Band WindowOrder::BandOf(const Shown& s) const {
  Band band = std::find(modal_.begin(), modal_.end(), s.form) != modal_.end() ? Band::Modal
              : s.stayOnTop                                                   ? Band::Topmost
                                                                              : Band::Normal;
  // Bands are declared front to back, so the smaller value is the higher: a Normal form (2) owned
  // by a Topmost one (1) becomes Topmost. The recursion carries this up a chain of owners; an
  // owner not shown adds nothing.
  if (const Shown* owner = s.owner != nullptr && s.owner != s.form ? Find(s.owner) : nullptr)
    band = std::min(band, BandOf(*owner));
  return band;
}

bool WindowOrder::Topmost(const Form& form) const {
  const Shown* s = Find(&form);
  if (s == nullptr) return false;
  const Band band = BandOf(*s);
  return band == Band::Modal || band == Band::Topmost;
}

bool WindowOrder::MayActivate(const Form& form) const {
  const Shown* s = Find(&form);
  if (s == nullptr || !s->enabled) return false;
  const Form* modal = FrontModal();
  // While a modal form is shown, even an enabled form it owns is refused.
  return modal == nullptr || modal == &form;
}

Form* WindowOrder::FrontModal() const {
  // Newest first, passing over forms not shown: with {A, B} and B hidden, the answer is A.
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
    if (Find(*it) != nullptr) return *it;
  return nullptr;
}

}  // namespace tmy::tk
