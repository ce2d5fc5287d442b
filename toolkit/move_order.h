// Whether a pointer move comes in the order the moves were made. Wine can
// deliver a move it made when a window under a still pointer changed after
// moves made later, at a point the pointer never had; taken, it would put a
// drag on cells the pointer has left. The system's own moves come in order.
//
// A move's time is the message's 32-bit tick, which wraps every 49.7 days;
// it is placed on the 64-bit clock by its age, so a gap of any length
// between two moves compares right. A move stamped ahead of the clock counts
// as made now, so it cannot hold back the moves after it. A press and a
// showing of the grid start the order anew: nothing before them says which
// moves after them are stale.
#pragma once

#include <cstdint>

namespace tmy::tk {

class MoveOrder {
 public:
  // A showing: the next move is taken whatever its time.
  void Forget() { seen_ = false; }
  // A press made at `made`: the moves made before it are stale.
  void Restart(std::uint32_t made, std::uint64_t now) {
    Forget();
    Take(made, now);
  }
  // A move made at `made` (the message's tick), asked at `now` (the 64-bit
  // tick count): true when it is not older than the last one taken, which
  // it then becomes.
  bool Take(std::uint32_t made, std::uint64_t now);

 private:
  bool seen_ = false;
  std::uint64_t last_ = 0;
};

}  // namespace tmy::tk
