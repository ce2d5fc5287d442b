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
//
// A target moved onto a monitor of another scaling may resize itself after
// the move (WM_DPICHANGED), when its thread gets to it. After a placement
// that moved it, the session watches it for a few tracking ticks: once its
// scaling is not the one it had before the placement's first move, a frame
// of another size is put on the cells once more. Counted in ticks, not
// time, so no clock and no wrap of one come into it; a target that keeps
// its scaling is never moved after the placement.
#pragma once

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
  // As End, for a placement the user meant to keep (a release, Enter): a
  // target it moved is watched for a resize of its own.
  void Finish();
  // Something else moves the target now (an undo): it is not put back.
  void StopSettling() { settleTicks_ = 0; }

  bool LiveMove() const { return live_; }
  // A pointer move over the grid takes a step: a live drag, not the keys'
  // placement, whose own message processing lets moves through.
  bool FollowsPointer() const { return live_ && driver_ == Driver::Pointer; }
  // A restore was asked and has not yet taken effect.
  bool Restoring() const { return restoring_; }

  // The step's first stage: a target that is not in its normal state is
  // asked to take it. Never waits.
  void Restore(WindowHandle target);
  // The step's second stage, on a live placement: the target's visible
  // frame onto `r`. Invisible resize borders (Windows 10 and later) count in
  // the window's rectangle, so it is widened by them; they are asked for
  // here, after the restore.
  void Move(WindowHandle target, const Rect& r);

  // The placed target is watched.
  bool Settling() const { return settleTicks_ > 0; }
  // One tick of the watch; it ends at the target's new scaling, after
  // putting a resized frame back on the cells.
  void Settle();

  // About a second of tracking ticks.
  static constexpr int kSettleTicks = 4;

 private:
  WindowManager& wm_;
  bool live_ = false;
  bool restoring_ = false;
  Driver driver_ = Driver::Pointer;
  // The last move of this placement: its target and visible frame.
  bool moved_ = false;
  WindowHandle placedTarget_ = 0;
  Rect placed_;
  int dpiBefore_ = 0;
  int settleTicks_ = 0;
};

}  // namespace tmy
