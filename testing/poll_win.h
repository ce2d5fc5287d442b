// Waiting under Wine: a window, a hotkey or a move arrives when the other
// process gets to it, so every Windows-side test and benchmark waits by
// polling a condition against a deadline, never by a fixed sleep.
#pragma once

#include <windows.h>

#include <chrono>

namespace poll {

using Ms = std::chrono::milliseconds;

// The pause between two looks when the caller needs nothing else: a short
// sleep that leaves the cores to the programs being waited for. It takes
// no message from this thread's queue, so a hotkey's message stays there
// for the condition to find.
inline void Nap() { Sleep(10); }

// Dispatches the messages waiting in this thread's queue.
inline void DispatchMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Handles this thread's messages, then waits for the next one for at most
// 10 ms: for a caller whose own windows or hooks get messages.
inline void HandleMessages() {
  DispatchMessages();
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

// Looks at `condition` until it holds or `limit` has passed, calling
// `pause` between two looks. True when it held; a condition that holds at
// once returns at once.
template <class Condition, class Pause = void (*)()>
bool Until(Condition&& condition, Ms limit, Pause&& pause = Nap) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pause();
  }
}

}  // namespace poll
