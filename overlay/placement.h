// One placement of the target window on a block of cells: it begins at a
// press on the grid or at the first key, takes a step for each new block
// (the drag's moves, the keys' Enter), and ends at the release, at Enter,
// at Esc or when the grid goes. The frame only shows the rectangle a step
// gives; the session moves the target there.
//
// A restore of a maximised or minimised target is a state of the session,
// not a wait: another program's window takes the restore when its own thread
// gets to it, and meanwhile the steps go on at their usual pace. Until the
// restore has taken effect the borders the target reports are not those of
// its normal window, so the session stays `Restoring`, and a step taken once
// it has (the placement tick) moves the target again with the right ones.
#pragma once

#include <optional>

#include "platform/window_manager.h"

namespace tmy {

class Placement {
 public:
  enum class Driver { Pointer, Keys };

  explicit Placement(WindowManager& wm) : wm_(wm) {}

  // A new placement; with `live` (the target had a title) the target follows
  // every step: LiveMove.
  void Begin(bool live, Driver driver);
  // LiveMove ends; the cells and the target stay where the last step left them.
  void End();

  bool LiveMove() const { return live_; }
  // A pointer move over the grid takes a step: a live drag, not the keys'
  // placement, whose own message processing lets moves through.
  bool FollowsPointer() const { return live_ && driver_ == Driver::Pointer; }
  // A restore was asked and has not yet taken effect.
  bool Restoring() const { return restoring_; }
  // The visible frame the latest move of this placement asked for; none
  // before its first move. Kept past End, until the next Begin.
  const std::optional<Rect>& Asked() const { return asked_; }

  // The step's first stage: a target that is not in its normal state is
  // asked to take it. Never waits.
  void Restore(WindowHandle target);
  // The step's second stage, on a live placement: the target's visible
  // frame onto `r`. Invisible resize borders (Windows 10 and later) count in
  // the window's rectangle, so it is widened by them; they are asked for
  // here, after the restore.
  void Move(WindowHandle target, const Rect& r);

 private:
  WindowManager& wm_;
  bool live_ = false;
  bool restoring_ = false;
  std::optional<Rect> asked_;
  Driver driver_ = Driver::Pointer;
};

}  // namespace tmy
