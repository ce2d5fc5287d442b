/*
 * Keeps calls in a first-in, first-out queue, drained one per posted message.
 */
#include "toolkit/win32/queued_call_win.h"

namespace tmy::win32 {

void QueuedCalls::Post(HWND window, std::function<void()> call) {
  calls_.push_back(std::move(call));
  PostMessageA(window, kMessage, 0, 0);
}

void QueuedCalls::RunNext() {
  if (calls_.empty()) return;
  const std::function<void()> call = std::move(calls_.front());
  // Removed before it runs, so a nested RunNext takes the next call.
  calls_.pop_front();
  call();
}

}  // namespace tmy::win32
