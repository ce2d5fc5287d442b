// After a placement the user finished (a release, Enter): did the target go
// where the cells asked? Another program takes a move when its own thread
// gets to it, so the answer comes from a short watch on a timer, never from
// a wait: a target on the cells ends the watch at once; at its deadline a
// target still where the press found it did not move (a hung one counts so
// too), and one anywhere else kept a size of its own. The user hears of
// either once, in a balloon at the tray icon.
//
// The undo history stays true: the press's entry of a placement that changed
// nothing goes. A hung target keeps it, since it may still take the move
// when it answers.
//
// The watch gives up without a word when something else takes over
// meanwhile: the grid shows again (a new placement may begin, and no balloon
// comes during a drag), the undo history changes (Ctrl+U, a new press), or
// the target goes.
#pragma once

#include <optional>
#include <string>

#include "overlay/placement.h"
#include "toolkit/controls.h"

namespace tmy {

struct Program;

class PlacementCheck {
 public:
  // How a target that is not on its cells ended.
  enum class Outcome { NotMoved, NotMovedHung, NotMovedElevated, OwnSize };

  // The watch's pace and length: long enough for a program that is busy for
  // a moment, short enough that the word comes while the user still looks.
  static constexpr unsigned kTickMs = 50;
  static constexpr int kTicks = 10;

  // `grid` is the overlay: while it shows, nothing is said.
  PlacementCheck(Program& program, const tk::Form& grid);

  // The finish of a placement on `target` that the user did not give up; a
  // new one replaces a watch still running. Nothing for a placement that
  // was not live (Esc, a right press, a target without a title).
  void Watch(const Placement& placing, WindowHandle target);
  bool Watching() const { return watched_.has_value(); }
  tk::Timer& Ticks() { return timer_; }

  // The balloon's words; a title longer than kMaxTitle is cut.
  static constexpr std::size_t kMaxTitle = 40;
  static std::string Text(Outcome outcome, const std::string& title, int width, int height);

 private:
  struct Watched {
    WindowHandle target = 0;
    std::optional<Rect> asked;
    // The press's undo entry, when the newest entry is one.
    std::optional<Rect> before;
    int undoIndex = 0;
    bool elevated = false;
    int ticks = 0;
  };

  void Tick();
  // Some other action took over: no word, nothing changed.
  bool Overtaken(const Watched& w);
  void Judge(const Watched& w, bool deadline);
  void Stop();
  // The target's visible frame: its rectangle less invisible resize borders.
  Rect VisibleFrame(WindowHandle target, const Rect& r);

  Program& p_;
  const tk::Form& grid_;
  tk::Timer timer_;
  std::optional<Watched> watched_;
};

}  // namespace tmy
