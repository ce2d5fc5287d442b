#include "overlay/placement_check.h"

#include "app/program.h"
#include "tray/uStart.h"

namespace tmy {
namespace {

constexpr const char* kBalloonTitle = "Tilemoory";

Rect EntryRect(const Program& p, int i) {
  const auto k = static_cast<std::size_t>(i);
  return {p.UndoLeft[k], p.UndoTop[k], p.UndoLeft[k] + p.UndoWidth[k],
          p.UndoTop[k] + p.UndoHeight[k]};
}

}  // namespace

PlacementCheck::PlacementCheck(Program& program, const tk::Form& grid)
    : p_(program), grid_(grid), timer_(program.widgets, kTickMs, false) {
  timer_.OnTimer = [this] { Tick(); };
}

void PlacementCheck::Watch(const Placement& placing, WindowHandle target) {
  Stop();
  if (!placing.LiveMove() || target == 0) return;
  Watched w;
  w.target = target;
  w.asked = placing.Asked();
  w.undoIndex = p_.UndoIndex;
  // The press pushed the target's rectangle unless the history was full;
  // with a full one the newest entry is an older placement's.
  const int top = p_.UndoIndex - 1;
  if (top >= 0 && p_.UndoIndex < kUndoCapacity &&
      p_.UndoHandle[static_cast<std::size_t>(top)] == target)
    w.before = EntryRect(p_, top);
  // Known before the result: the system refuses the moves of such a window
  // without a word, so its rectangle alone cannot tell why it stayed.
  w.elevated = p_.wm.RunsElevated(target);
  watched_ = w;
  timer_.SetEnabled(true);
}

void PlacementCheck::Stop() {
  watched_.reset();
  timer_.SetEnabled(false);
}

bool PlacementCheck::Overtaken(const Watched& w) {
  return grid_.Showing() || p_.UndoIndex != w.undoIndex || !p_.wm.IsWindow(w.target);
}

void PlacementCheck::Tick() {
  if (!watched_) return Stop();
  Watched& w = *watched_;
  ++w.ticks;
  if (Overtaken(w)) return Stop();
  Rect r;
  if (!p_.wm.GetWindowRect(w.target, r)) return Stop();
  const bool placed = w.asked && VisibleFrame(w.target, r) == *w.asked;
  if (!placed && w.ticks < kTicks) return;
  const Watched done = w;
  Stop();
  Judge(done, !placed);
}

Rect PlacementCheck::VisibleFrame(WindowHandle target, const Rect& r) {
  const Margins b = p_.wm.GetFrameMargins(target);
  return {r.left + b.left, r.top + b.top, r.right - b.right, r.bottom - b.bottom};
}

void PlacementCheck::Judge(const Watched& w, bool deadline) {
  Rect r;
  if (!p_.wm.GetWindowRect(w.target, r)) return;
  const bool unchanged = w.before && r == *w.before;
  const bool hung = deadline && p_.wm.IsHung(w.target);
  if (unchanged && !hung) --p_.UndoIndex;
  // A placement without a move asked of the target (a press and a release
  // on one spot) asked for nothing the target could refuse.
  if (!deadline || !w.asked) return;

  Outcome outcome = Outcome::OwnSize;
  // Without the press's entry, a target whose corner is not where the
  // cells begin is taken as one that did not move.
  const Rect frame = VisibleFrame(w.target, r);
  const bool moved = w.before ? !unchanged
                              : frame.left == w.asked->left && frame.top == w.asked->top;
  if (hung)
    outcome = Outcome::NotMovedHung;
  else if (!moved)
    outcome = w.elevated ? Outcome::NotMovedElevated : Outcome::NotMoved;
  p_.fStart->tic.ShowBalloon(
      kBalloonTitle, Text(outcome, p_.wm.GetWindowText(w.target), frame.Width(), frame.Height()));
}

std::string PlacementCheck::Text(Outcome outcome, const std::string& title, int width,
                                 int height) {
  std::string name = title.size() > kMaxTitle ? title.substr(0, kMaxTitle - 3) + "..." : title;
  name = name.empty() ? "The window" : "\"" + name + "\"";
  switch (outcome) {
    case Outcome::NotMoved:
      return name + " did not move: it would not take the place you chose.";
    case Outcome::NotMovedHung: return name + " did not move: it is not responding.";
    case Outcome::NotMovedElevated:
      return name +
             " did not move: it runs as administrator. Tilemoory can move it only when "
             "Tilemoory runs as administrator too.";
    case Outcome::OwnSize:
      return name + " keeps a size of its own (" + std::to_string(width) + " x " +
             std::to_string(height) + "), so it was placed as close to your cells as it allows.";
  }
  return {};
}

}  // namespace tmy
