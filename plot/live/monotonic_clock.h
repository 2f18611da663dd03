#pragma once
// The time that acquisition watching is measured in: milliseconds on a clock
// that never goes back, read through a function so that tests can hold it
// still or move it by exact steps instead of sleeping.

#include <chrono>
#include <functional>

namespace qkt {

using Milliseconds = std::chrono::milliseconds;
// Milliseconds since an arbitrary start; only differences mean anything.
using MonotonicClock = std::function<Milliseconds()>;

// The system's steady clock.
inline MonotonicClock SteadyClock() {
  return [] { return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch()); };
}

}  // namespace qkt
