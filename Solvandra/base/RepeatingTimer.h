#pragma once

#include "base/Cancellable.h"

#include <functional>

namespace solvandra {

// Calls fn on the main run loop every `seconds` (to the millisecond, without tolerance), from
// now until the returned cancellable is cancelled or destroyed. Without an application object
// there is no run loop, and nothing is ever called.
//
// Timers of the same interval share one clock: its first call comes within one interval, and
// every caller of that interval runs on the same wake-up of the process, in the order they
// started (a Lens, a Monocle and the pointer's look for warps wake it 15 times a second, not 45).
Cancellable repeatingTimer(double seconds, std::function<void()> fn);

} // namespace solvandra
