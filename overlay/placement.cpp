#include "overlay/placement.h"

namespace tmy {

void Placement::Begin(bool live, Driver driver) {
  live_ = live;
  driver_ = driver;
  restoring_ = false;
  asked_.reset();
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
  asked_ = r;
  const Margins b = wm_.GetFrameMargins(target);
  wm_.MoveWindow(target, r.left - b.left, r.top - b.top, r.Width() + b.left + b.right,
                 r.Height() + b.top + b.bottom);
}

}  // namespace tmy
