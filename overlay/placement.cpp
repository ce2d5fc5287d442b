/*
 * Carries one placement of a target window through calls to the window manager. Begin or Press
 * clears the state; Restore and Move then act on the target and mark it touched, and that mark
 * decides whether Cancel puts anything back. Replace relies on the frame and scaling that Move
 * recorded.
 */
#include "overlay/placement.h"

namespace tmy {

void Placement::Begin(bool live, Driver driver) {
  live_ = live;
  driver_ = driver;
  restoring_ = false;
  asked_.reset();
  replaced_ = false;
  held_ = false;
  cancelled_ = false;
  touched_ = false;
  found_ = {};
}

void Placement::Press(bool live, WindowHandle target, int history) {
  Begin(live, Driver::Pointer);
  held_ = true;
  pressHistory_ = history;
  if (!live) return;
  Found found;
  found.window = target;
  // Kept only when both queries succeed; otherwise found_.window stays 0 and Cancel moves nothing.
  if (wm_.GetWindowRect(target, found.rect) && wm_.GetPlacement(target, found.placement))
    found_ = found;
}

void Placement::End() {
  live_ = false;
  restoring_ = false;
}

// A maximised or minimised target is put on its normal rectangle first, so
// that it keeps it for its next restore, then given its state again.
int Placement::Cancel() {
  End();
  held_ = false;
  cancelled_ = true;
  const Found found = found_;
  found_ = {};
  if (touched_ && found.window != 0 && wm_.IsWindow(found.window)) {
    const WindowPlacement& was = found.placement;
    const Rect& r = was.maximized || was.minimized ? was.normal : found.rect;
    wm_.MoveWindow(found.window, r.left, r.top, r.Width(), r.Height());
    if (was.maximized) wm_.ShowWindow(found.window, kSwMaximize);
    if (was.minimized) wm_.ShowWindow(found.window, kSwShowMinNoActive);
  }
  touched_ = false;
  return pressHistory_;
}

void Placement::Restore(WindowHandle target) {
  const bool restoring = !wm_.IsRestored(target);
  touched_ = true;
  wm_.ShowWindow(target, kSwShowNoActivate);
  // Asked again after the request: a target that is back to normal at once leaves nothing pending.
  restoring_ = restoring && !wm_.IsRestored(target);
}

void Placement::Move(WindowHandle target, const Rect& r) {
  // asked_ is empty only until the first move, so later moves keep the first scaling for Replace
  // to compare with.
  if (!asked_) dpiBefore_ = wm_.WindowDpi(target);
  touched_ = true;
  asked_ = r;
  const Margins b = wm_.GetFrameMargins(target);
  // With r from 100 to 500 across and borders of 7 left and right, the window goes to x 93 with
  // width 414.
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
