#include "overlay/placement.h"

namespace tmy {

void Placement::Begin(bool live, Driver driver) {
  live_ = live;
  driver_ = driver;
  restoring_ = false;
  moved_ = false;
  settleTicks_ = 0;
}

void Placement::End() {
  live_ = false;
  restoring_ = false;
  settleTicks_ = 0;
}

void Placement::Finish() {
  // A target still taking its restore has not reached the cells yet; it is
  // not watched, as its own move is still to come.
  const bool watch = moved_ && !restoring_;
  End();
  if (watch) settleTicks_ = kSettleTicks;
}

void Placement::Settle() {
  if (settleTicks_ <= 0) return;
  --settleTicks_;
  Rect r;
  // A target gone, or minimised or maximised by its user meanwhile, is left.
  if (!wm_.GetWindowRect(placedTarget_, r) || !wm_.IsRestored(placedTarget_)) {
    settleTicks_ = 0;
    return;
  }
  // Only a new scaling, not its user, makes the target leave the cells here.
  if (wm_.WindowDpi(placedTarget_) == dpiBefore_) return;
  const Margins b = wm_.GetFrameMargins(placedTarget_);
  const Rect frame{r.left + b.left, r.top + b.top, r.right - b.right, r.bottom - b.bottom};
  settleTicks_ = 0;
  if (frame.Width() == placed_.Width() && frame.Height() == placed_.Height()) return;
  Move(placedTarget_, placed_);
}

void Placement::Restore(WindowHandle target) {
  const bool restoring = !wm_.IsRestored(target);
  wm_.ShowWindow(target, kSwShowNormal);
  restoring_ = restoring && !wm_.IsRestored(target);
}

void Placement::Move(WindowHandle target, const Rect& r) {
  if (!moved_ || target != placedTarget_) dpiBefore_ = wm_.WindowDpi(target);
  moved_ = true;
  placedTarget_ = target;
  placed_ = r;
  const Margins b = wm_.GetFrameMargins(target);
  wm_.MoveWindow(target, r.left - b.left, r.top - b.top, r.Width() + b.left + b.right,
                 r.Height() + b.top + b.bottom);
}

}  // namespace tmy
