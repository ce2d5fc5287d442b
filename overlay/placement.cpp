#include "overlay/placement.h"

namespace tmy {

void Placement::Begin(bool live, Driver driver) {
  live_ = live;
  driver_ = driver;
  restoring_ = false;
  asked_.reset();
  replaced_ = false;
}

void Placement::End() {
  live_ = false;
  restoring_ = false;
}

void Placement::Restore(WindowHandle target) {
  const bool restoring = !wm_.IsRestored(target);
  wm_.ShowWindow(target, kSwShowNormal);
  restoring_ = restoring && !wm_.IsRestored(target);
}

void Placement::Move(WindowHandle target, const Rect& r) {
  if (!asked_) dpiBefore_ = wm_.WindowDpi(target);
  asked_ = r;
  const Margins b = wm_.GetFrameMargins(target);
  wm_.MoveWindow(target, r.left - b.left, r.top - b.top, r.Width() + b.left + b.right,
                 r.Height() + b.top + b.bottom);
}

bool Placement::Replace(WindowHandle target) {
  if (!asked_ || replaced_ || wm_.WindowDpi(target) == dpiBefore_) return false;
  Rect r;
  // A target minimised or maximised by its user meanwhile is left so.
  if (!wm_.GetWindowRect(target, r) || !wm_.IsRestored(target)) return false;
  const Margins b = wm_.GetFrameMargins(target);
  if (r.Width() - b.left - b.right == asked_->Width() &&
      r.Height() - b.top - b.bottom == asked_->Height())
    return false;
  replaced_ = true;
  Move(target, *asked_);
  return true;
}

}  // namespace tmy
