// The warning about monitors of different heights, once for every showing of
// the grid, from the message loop. While a box is open its loop, and the
// tracking tick's message processing under it, go on dispatching: Alt+W can
// hide and show the grid again before the box's call has returned, and that
// showing's call then finds a box open. It gets its own box once the open
// one is answered, if the grid still shows.
#pragma once

namespace tmy {

class MonitorWarning {
 public:
  // A showing's call: `box` runs the box, while `shown` says the grid shows.
  template <class Shown, class Box>
  void Run(Shown shown, Box box) {
    if (open_) {
      again_ = true;
      return;
    }
    const Open open(*this);
    do {
      again_ = false;
      if (!shown()) return;
      box();
    } while (again_);
  }

 private:
  // Closed however the box returns, an error included.
  class Open {
   public:
    explicit Open(MonitorWarning& w) : w_(w) { w_.open_ = true; }
    ~Open() { w_.open_ = false; }
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;

   private:
    MonitorWarning& w_;
  };

  bool open_ = false;
  // A showing's call came while the box was open.
  bool again_ = false;
};

}  // namespace tmy
