#include "toolkit/move_order.h"

namespace tmy::tk {

bool MoveOrder::Take(std::uint32_t made, std::uint64_t now) {
  // How long ago the move was made, modulo the wrap; "negative" is a stamp
  // ahead of the clock. No message waits in a queue for 24.9 days.
  const std::uint32_t age = static_cast<std::uint32_t>(now) - made;
  const bool ahead = static_cast<std::int32_t>(age) < 0;
  const std::uint64_t at = ahead ? now : now >= age ? now - age : 0;
  if (seen_ && at < last_) return false;
  seen_ = true;
  last_ = at;
  return true;
}

}  // namespace tmy::tk
