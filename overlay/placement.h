// One placement of the target window on a block of cells: it begins at a
// press on the grid or at Enter, takes a step for each new block (the drag's
// moves, the keys' Enter), and ends at the release, at Enter, at Esc or when
// the grid goes. The frame only shows the rectangle a step gives; the
// session moves the target there.
//
// The session owns what the drag's handlers share: the held button, what
// the press found (the undo history's length, the target's place and show
// state), which the cancel puts back, and the showings of the grid, by
// which a placement that lets messages through tells that the grid was
// shown again meanwhile. It says when the placement tick is needed.
//
// A restore of a maximised or minimised target is a state of the session,
// not a wait: another program's window takes the restore when its own thread
// gets to it, and meanwhile the steps go on at their usual pace. Until the
// restore has taken effect the borders the target reports are not those of
// its normal window, so the session stays `Restoring`, and a step taken once
// it has (the placement tick) moves the target again with the right ones.
//
// A target moved onto a monitor of another scaling resizes itself as it
// takes the move (WM_DPICHANGED), on its own thread. The watch after a
// placement (PlacementCheck) asks the session to put such a target on its
// cells once more; a target that keeps its scaling is never moved again.
#pragma once

#include <optional>

#include "platform/window_manager.h"

namespace tmy {

class Placement {
 public:
  enum class Driver { Pointer, Keys };

  explicit Placement(WindowManager& wm) : wm_(wm) {}

  // The grid shows. Counted from start-up on; only equality is asked, so
  // the count may wrap.
  void GridShown() {
    ++showings_;
    cancelled_ = false;
  }
  unsigned Showings() const { return showings_; }

  // A new placement; with `live` (the target had a title) the target follows
  // every step: LiveMove.
  void Begin(bool live, Driver driver);
  // A left press on the grid begins a pointer placement and holds the
  // button until the release or the grid goes. It keeps what it found: the
  // undo history's length before it (`history`) and, on a live placement,
  // where `target` stood and in which show state.
  void Press(bool live, WindowHandle target, int history);
  // The left button came up, or the grid went.
  void Release() { held_ = false; }
  bool ButtonHeld() const { return held_; }
  // LiveMove ends; the cells and the target stay where the last step left them.
  void End();
  // Esc while the button is held: the placement ends and the target goes
  // back where the press found it, in the show state it had, whether or not
  // the press could record an undo entry. Returns the undo history's length
  // at the press, which the history goes back to, whatever undo did to it
  // meanwhile.
  int Cancel();
  // The left release after a cancel, which has nothing left to finish:
  // true once, for the first release after it in the same showing.
  bool ReleaseAfterCancel() {
    const bool was = cancelled_;
    cancelled_ = false;
    return was;
  }

  bool LiveMove() const { return live_; }
  // A pointer move over the grid takes a step: a live drag, not the keys'
  // placement, whose own message processing lets moves through.
  bool FollowsPointer() const { return live_ && driver_ == Driver::Pointer; }
  // A restore was asked and has not yet taken effect.
  bool Restoring() const { return restoring_; }
  // The placement tick steps again while a live drag's restore is under way.
  bool NeedsTick() const { return held_ && live_ && restoring_; }
  // The visible frame the latest move of this placement asked for; none
  // before its first move. Kept past End, until the next Begin.
  const std::optional<Rect>& Asked() const { return asked_; }

  // The step's first stage: a target that is not in its normal state is
  // asked to take it, leaving the activation where it is (with the grid,
  // whose keys go on). Never waits.
  void Restore(WindowHandle target);
  // The step's second stage, on a live placement: the target's visible
  // frame onto `r`. Invisible resize borders (Windows 10 and later) count in
  // the window's rectangle, so it is widened by them; they are asked for
  // here, after the restore.
  void Move(WindowHandle target, const Rect& r);

  // Once per placement, after its last move: a target whose scaling is no
  // longer the one it had before the first move, and whose visible frame
  // has taken another size than asked, goes onto the asked frame again.
  // True when it was moved.
  bool Replace(WindowHandle target);

 private:
  // What the press found of the target; `window` 0 when nothing.
  struct Found {
    WindowHandle window = 0;
    Rect rect;
    WindowPlacement placement;
  };

  WindowManager& wm_;
  bool live_ = false;
  bool restoring_ = false;
  std::optional<Rect> asked_;
  Driver driver_ = Driver::Pointer;
  // The target's scaling before the first move, and whether Replace moved it.
  int dpiBefore_ = 0;
  bool replaced_ = false;
  bool held_ = false;
  bool cancelled_ = false;
  // Set at a press; moved or restored since, so the cancel has a place to
  // put back.
  bool touched_ = false;
  int pressHistory_ = 0;
  Found found_;
  unsigned showings_ = 0;
};

}  // namespace tmy
