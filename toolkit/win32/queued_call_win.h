// The queued call: Application::QueueAsyncCall's work, run from the message
// loop after the messages queued before it. Each call is one private message
// posted to the backend's message window, so the calls keep their place
// among the messages posted around them; the window runs the oldest call
// when the loop dispatches that message.
#pragma once

#include <deque>
#include <functional>

#include <windows.h>

#include "toolkit/win32/app_messages_win.h"

namespace tmy::win32 {

class QueuedCalls {
 public:
  // The private message, posted to the message window once per call.
  static constexpr UINT kMessage = kWmAppQueuedCall;

  // Queues the call and posts its message to `window`.
  void Post(HWND window, std::function<void()> call);
  // On kMessage: runs the oldest call queued.
  void RunNext();

 private:
  std::deque<std::function<void()>> calls_;
};

}  // namespace tmy::win32
