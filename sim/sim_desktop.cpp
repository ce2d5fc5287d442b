/*
 * Keeps a pretend desktop in memory: a map of windows by handle, a foreground handle, an
 * activation order with the newest last, a monitor list and the registered hotkeys. Window calls
 * look their handle up with Find and treat an unknown one as a quiet no-op or an empty answer.
 * Changes of focus pass through Activate, which raises the activation callback, or through
 * Deactivate, which hands the foreground on when a window goes away. Lagging restores and DPI
 * changes are only noted by ShowWindow and MoveWindow; they take effect when Elapse is called.
 * Callbacks run synchronously inside the call that causes them.
 */
#include "sim/sim_desktop.h"

#include <algorithm>

namespace tmy::sim {

Monitor MonitorAt(int left, int top, int width, int height, int taskbar) {
  return Monitor{{left, top, left + width, top + height},
                 {left, top, left + width, top + height - taskbar}};
}

Monitor MakeMonitor(int left, int width, int height, int taskbar) {
  return MonitorAt(left, 0, width, height, taskbar);
}

SimDesktop::SimDesktop() : monitors_{MakeMonitor(0, 1920, 1080)} {}

// Handles go up by 4 from 0x10010 and are not reused, so the handle of a destroyed window stays
// unknown. The new window is not activated and does not enter the activation order until Activate
// is called for it.
WindowHandle SimDesktop::AddWindow(const std::string& title, Rect rect, std::uint32_t pid,
                                   bool visible) {
  const WindowHandle h = next_;
  next_ += 4;
  SimWindow w;
  w.title = title;
  w.rect = w.normalRect = rect;
  w.visible = visible;
  w.pid = pid;
  windows_[h] = w;
  return h;
}

SimWindow* SimDesktop::Find(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

void SimDesktop::DestroyWindow(WindowHandle window) {
  Deactivate(window);
  windows_.erase(window);
  for (auto it = hotkeys.begin(); it != hotkeys.end();) {
    if (it->second != window) {
      ++it;
      continue;
    }
    // The key combination goes first, because the id is read through the iterator that the next
    // line's erase invalidates.
    hotkeyKeys.erase(it->first);
    it = hotkeys.erase(it);
  }
}

void SimDesktop::SetTitle(WindowHandle window, const std::string& title) {
  if (SimWindow* w = Find(window)) w->title = title;
}

// An unknown handle acts like 0 and leaves no foreground window, while a disabled window leaves
// the foreground as it was. Activating the window already in front adds no entry to `activations`
// and raises no callback.
void SimDesktop::Activate(WindowHandle window) {
  const SimWindow* w = Find(window);
  if (w != nullptr && !w->enabled) return;
  const WindowHandle before = foreground_;
  foreground_ = w ? window : 0;
  if (foreground_ != before) activations.push_back(foreground_);
  if (foreground_ == 0) return;
  std::erase(activation_, window);
  activation_.push_back(window);
  // Raised last, so that a handler which queries or activates windows finds the foreground and the
  // order already updated.
  if (foreground_ != before && onActivate) onActivate(window);
}

void SimDesktop::ActivateTopmost() {
  if (const WindowHandle next = NextToActivate(); next != 0) Activate(next);
}

// The newest window in the activation order that can take the activation.
WindowHandle SimDesktop::NextToActivate() {
  // Only windows that were activated at some time are in this list; one that was merely added is
  // never a candidate.
  for (auto it = activation_.rbegin(); it != activation_.rend(); ++it) {
    const SimWindow* w = Find(*it);
    if (w && w->visible && w->enabled && w->state != ShowState::Minimized) return *it;
  }
  return 0;
}

// Like the system, hands the activation to the window that had it before.
void SimDesktop::Deactivate(WindowHandle window) {
  // Taken out before the search below, so the window going away cannot be picked again. With the
  // order A, B, C and C in front, deactivating C gives the foreground to B, or to A if B is
  // disabled.
  std::erase(activation_, window);
  if (foreground_ != window) return;
  foreground_ = NextToActivate();
  if (foreground_ != 0) activations.push_back(foreground_);
}

void SimDesktop::Elapse(unsigned ms) {
  for (auto& [h, w] : windows_) {
    if (w.restoreDueMs < 0) continue;
    // The cap of 2^30 keeps the cast and the subtraction within an int however large `ms` is. With
    // a lag of 300, Elapse(200) leaves 100 and Elapse(100) then takes the restore.
    w.restoreDueMs -= static_cast<int>(std::min<unsigned>(ms, 1u << 30));
    if (w.restoreDueMs <= 0) TakeRestore(w);
  }
  for (auto& [h, w] : windows_) {
    if (w.dpiDueMs < 0) continue;
    w.dpiDueMs -= static_cast<int>(std::min<unsigned>(ms, 1u << 30));
    if (w.dpiDueMs > 0) continue;
    w.dpiDueMs = -1;
    // Multiplying before dividing keeps the fraction of the ratio: 800 wide going from 96 to 144
    // gives 800 * 144 / 96 = 1200, where 144 / 96 alone would round to 1. The old `dpi` is needed
    // for the height too, so it is replaced last.
    const int width = w.rect.Width() * w.dpiPending / w.dpi;
    const int height = w.rect.Height() * w.dpiPending / w.dpi;
    w.rect = {w.rect.left, w.rect.top, w.rect.left + width, w.rect.top + height};
    if (w.state == ShowState::Normal) w.normalRect = w.rect;
    w.dpi = w.dpiPending;
  }
}

int SimDesktop::DpiAt(int x, int y) const {
  for (std::size_t i = 0; i < monitors_.size(); ++i)
    if (monitors_[i].bounds.Contains(x, y)) return i < monitorDpi.size() ? monitorDpi[i] : 96;
  // A point outside every monitor also counts as 96.
  return 96;
}

void SimDesktop::TakeRestore(SimWindow& w) {
  w.restoreDueMs = -1;
  w.state = ShowState::Normal;
  w.rect = w.normalRect;
  // The queued move wins over the old normal rectangle and becomes the new one. It is then cleared
  // so that a later restore does not repeat it.
  if (w.moveAfterRestore) w.rect = w.normalRect = *w.moveAfterRestore;
  w.moveAfterRestore.reset();
}

void SimDesktop::Minimize(WindowHandle window) {
  SimWindow* w = Find(window);
  if (!w) return;
  // Saved only from the normal state. A maximised window that is minimised thus keeps the
  // rectangle it had before it was maximised, not the work area.
  if (w->state == ShowState::Normal) w->normalRect = w->rect;
  w->state = ShowState::Minimized;
  Deactivate(window);
}

void SimDesktop::Maximize(WindowHandle window) {
  SimWindow* w = Find(window);
  if (!w) return;
  if (w->state == ShowState::Normal) w->normalRect = w->rect;
  w->state = ShowState::Maximized;
  w->rect = GetWorkArea();
}

void SimDesktop::SetVisible(WindowHandle window, bool visible) {
  SimWindow* w = Find(window);
  if (!w) return;
  w->visible = visible;
  if (!visible) Deactivate(window);
}

// The result says only whether the handle exists: a disabled window gives true although Activate
// leaves the foreground alone.
bool SimDesktop::SetForegroundWindow(WindowHandle window) {
  Log("SetForegroundWindow " + std::to_string(window));
  if (!Find(window)) return false;
  Activate(window);
  return true;
}

// With duplicate titles the lowest handle wins, which is the window added first. Hidden windows
// are found too.
WindowHandle SimDesktop::FindWindowByTitle(const std::string& title) {
  for (const auto& [h, w] : windows_)
    if (w.title == title) return h;
  return 0;
}

std::string SimDesktop::GetWindowText(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w ? w->title : std::string();
}

std::int32_t SimDesktop::GetExStyle(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w ? w->exStyle : 0;
}

void SimDesktop::SetTopmost(WindowHandle window) {
  Log("SetTopmost " + std::to_string(window));
  if (SimWindow* w = Find(window)) {
    w->exStyle |= kWsExTopmost;
    if (w->visible) Activate(window);
  }
}

bool SimDesktop::IsWindowVisible(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w && w->visible;
}

// As the system does: a show command that restores, maximises or shows a
// window activates it, unless it is one of the commands that say not to.
void SimDesktop::ShowWindow(WindowHandle window, int command) {
  Log("ShowWindow " + std::to_string(window) + " " + std::to_string(command));
  SimWindow* w = Find(window);
  if (!w) return;
  // Worked out before the switch, which may overwrite the state. Showing a window that is already
  // normal and visible therefore does not activate it.
  const bool changes = w->state != ShowState::Normal || !w->visible;
  switch (command) {
    case kSwShowNormal:
    case kSwRestore:
    case kSwShowNoActivate:
      if (w->state == ShowState::Normal) break;
      if (w->restoreLagMs > 0) {
        // A second request does not restart the countdown. Until Elapse takes the restore, the
        // window keeps its minimised or maximised state and its rectangle.
        if (w->restoreDueMs < 0) w->restoreDueMs = static_cast<int>(w->restoreLagMs);
      } else {
        w->state = ShowState::Normal;
        w->rect = w->normalRect;
      }
      break;
    case kSwMaximize:
    case kSwShowMinNoActive:
      // Taken in order behind a restore and a move still under way.
      if (w->restoreDueMs >= 0) TakeRestore(*w);
      // After a restore taken just above, this also keeps the position of the move that was queued
      // behind it.
      if (w->state == ShowState::Normal) w->normalRect = w->rect;
      w->state = command == kSwMaximize ? ShowState::Maximized : ShowState::Minimized;
      if (command == kSwMaximize) w->rect = GetWorkArea();
      break;
    // Any other command leaves its entry in `calls` and changes nothing.
    default: return;
  }
  w->visible = true;
  const bool activates = command == kSwShowNormal || command == kSwRestore || command == kSwMaximize;
  if (activates && changes) Activate(window);
  else if (w->state == ShowState::Minimized) Deactivate(window);
}

bool SimDesktop::GetPlacement(WindowHandle window, WindowPlacement& placement) {
  const SimWindow* w = Find(window);
  if (!w) return false;
  placement.normal = w->state == ShowState::Normal ? w->rect : w->normalRect;
  placement.minimized = w->state == ShowState::Minimized;
  placement.maximized = w->state == ShowState::Maximized;
  return true;
}

// A window that no longer exists counts as restored, so a loop waiting on this ends. One with a
// restore still pending does not.
bool SimDesktop::IsRestored(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w == nullptr || w->state == ShowState::Normal;
}

bool SimDesktop::GetWindowRect(WindowHandle window, Rect& rect) {
  const SimWindow* w = Find(window);
  if (!w) return false;
  rect = w->rect;
  return true;
}

void SimDesktop::MoveWindow(WindowHandle window, int x, int y, int width, int height) {
  Log("MoveWindow " + std::to_string(window) + " " + std::to_string(x) + " " +
      std::to_string(y) + " " + std::to_string(width) + " " + std::to_string(height));
  SimWindow* w = Find(window);
  if (!w) return;
  // Runs before the checks below, so a handler can still set the flags that decide whether this
  // move is taken.
  if (onMoveWindow) onMoveWindow(window);
  if (w->refusesMoves || w->elevated || w->hung) return;
  width = std::max(width, w->minWidth);
  height = std::max(height, w->minHeight);
  if (w->restoreDueMs >= 0) {
    // Only the latest move is kept, and the rectangle stays as it is until the restore is taken.
    w->moveAfterRestore = Rect{x, y, x + width, y + height};
    return;
  }
  w->rect = {x, y, x + width, y + height};
  if (w->state == ShowState::Normal) w->normalRect = w->rect;
  if (w->followsDpi) {
    // The centre picks the monitor. With monitors at 0 to 1920 and 1920 to 3840, a window at x
    // 1500 and 1000 wide has its centre at 2000, on the second.
    const int dpi = DpiAt(x + width / 2, y + height / 2);
    if (dpi != w->dpi) {
      w->dpiPending = dpi;
      w->dpiDueMs = static_cast<int>(w->restoreLagMs);
    } else {
      // Moving back to a monitor of the current scaling cancels a change still waiting.
      w->dpiDueMs = -1;
    }
  }
}

Margins SimDesktop::GetFrameMargins(WindowHandle window) {
  ++frameMarginQueries;
  const SimWindow* w = Find(window);
  return w && w->state == ShowState::Normal ? w->border : Margins{};
}

void SimDesktop::SetRoundRegion(WindowHandle window, int width, int height, int ellipse,
                                bool redraw) {
  Log("SetRoundRegion " + std::to_string(window) + " " + std::to_string(width) + " " +
      std::to_string(height) + " " + std::to_string(ellipse) + (redraw ? " redraw" : ""));
  SimWindow* w = Find(window);
  if (!w) return;
  w->region = {0, 0, width, height};
  w->regionEllipse = ellipse;
  ++w->regionSets;
}

void SimDesktop::SetRectRegion(WindowHandle window, const std::vector<Rect>& rects) {
  Log("SetRectRegion " + std::to_string(window) + " " + std::to_string(rects.size()));
  if (SimWindow* w = Find(window)) w->regionRects = rects;
}

std::uint32_t SimDesktop::WindowProcessId(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w ? w->pid : 0;
}

bool SimDesktop::RunsElevated(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w && w->elevated;
}

bool SimDesktop::IsHung(WindowHandle window) {
  const SimWindow* w = Find(window);
  return w && w->hung;
}

void SimDesktop::ChangeDisplay(std::vector<Monitor> monitors) {
  // Stored before the callback, so a handler that asks for the monitors gets the new layout. The
  // list must not be empty, since the work area and the virtual screen read its first entry.
  monitors_ = std::move(monitors);
  if (onDesktopChange) onDesktopChange();
}

void SimDesktop::ChangeWorkArea(Rect workArea) {
  monitors_.front().workArea = workArea;
  if (onDesktopChange) onDesktopChange();
}

void SimDesktop::Broadcast(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (onBroadcast) onBroadcast(msg, wParam, lParam);
}

int SimDesktop::VirtualScreenLeft() {
  int left = monitors_.front().bounds.left;
  for (const Monitor& m : monitors_) left = std::min(left, m.bounds.left);
  return left;
}

// Monitors may lie left of 0: one from -1280 to 0 beside one from 0 to 1920 gives 1920 - (-1280) =
// 3200.
int SimDesktop::VirtualScreenWidth() {
  int left = monitors_.front().bounds.left, right = monitors_.front().bounds.right;
  for (const Monitor& m : monitors_) {
    left = std::min(left, m.bounds.left);
    right = std::max(right, m.bounds.right);
  }
  return right - left;
}

bool SimDesktop::RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) {
  Log("RegisterHotKey " + std::to_string(id) + " " + std::to_string(modifiers) + " " +
      std::to_string(key));
  if (std::find(takenHotkeys.begin(), takenHotkeys.end(), id) != takenHotkeys.end()) return false;
  // The system tells keys apart by their modifiers, not by how they repeat.
  const std::pair<unsigned, unsigned> combination{modifiers & ~kModNoRepeat, key};
  if (std::find(takenKeys.begin(), takenKeys.end(), combination) != takenKeys.end()) return false;
  // The same id may register again, even with the combination it holds; its window and keys are
  // then replaced. Another id asking for that combination is refused.
  for (const auto& [other, held] : hotkeyKeys)
    if (held == combination && other != id) return false;
  hotkeys[id] = window;
  hotkeyKeys[id] = combination;
  return true;
}

void SimDesktop::UnregisterHotKey(WindowHandle window, int id) {
  Log("UnregisterHotKey " + std::to_string(id));
  auto it = hotkeys.find(id);
  // Only the window that registered the id can release it. Both maps are erased together, or the
  // combination would stay blocked for other ids.
  if (it == hotkeys.end() || it->second != window) return;
  hotkeys.erase(it);
  hotkeyKeys.erase(id);
}

// Nothing is launched; the target is only recorded.
void SimDesktop::ShellOpen(const std::string& target, int showCommand) {
  Log("ShellOpen " + target + " " + std::to_string(showCommand));
  shellOpened.push_back(target);
}

}  // namespace tmy::sim
