// The window order of the program's forms, decided in one place: which form
// may take the activation and which stands in front of which. The backend
// applies it (toolkit/win32/form_win.cpp); nothing else orders windows.
//
// Front to back:
//   1. a box of the system's, while one is open (the system keeps it above
//      its owner; it takes the input until it closes);
//   2. the forms showing modally, the newest in front;
//   3. the topmost band: forms that stay on top (the grid overlay, the
//      splash, the keyboard selection's highlight);
//   4. the other forms.
// An owned form stands right in front of its owner, in its owner's band when
// that is the higher. Within a band the forms keep the order they stand in.
// Only an enabled form (no modal form or box has disabled it) may take the
// activation, and while a form shows modally, only that one.
#pragma once

#include <vector>

namespace tmy::tk {

class Application;
class Form;

class WindowOrder {
 public:
  // One form on screen, as the order sees it.
  struct Shown {
    Form* form;
    bool stayOnTop = false;
    const Form* owner = nullptr;  // shown or not
    bool enabled = true;
  };
  // `shown` front to back as the forms stand now; `modal` the modal stack,
  // oldest first (a form on it that is not shown has no place); `boxOpen`
  // a box of the system's is open.
  WindowOrder(std::vector<Shown> shown, std::vector<Form*> modal, bool boxOpen);
  // The order of the application's forms now.
  static WindowOrder Of(const Application& app);

  // The box of the system's is the entry null.
  std::vector<Form*> FrontToBack() const { return order_; }

  // The form stands in the topmost band while shown: it stays on top or
  // shows modally, or stands in front of one that does.
  bool Topmost(const Form& form) const;
  // A change of the order may activate the form.
  bool MayActivate(const Form& form) const;
  // The form showing modally in front of every other, or null.
  Form* FrontModal() const;

 private:
  enum class Band { Modal, Topmost, Normal };
  Band BandOf(const Shown& s) const;
  const Shown* Find(const Form* form) const;

  std::vector<Shown> shown_;
  std::vector<Form*> modal_;
  std::vector<Form*> order_;
};

}  // namespace tmy::tk
