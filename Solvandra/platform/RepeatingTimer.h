#pragma once

#include "platform/Cancellable.h"

#include <functional>

namespace solvandra {

// Calls fn on the main run loop every `seconds` (to the millisecond, without tolerance), from
// now until the returned cancellable is cancelled or destroyed. Without an application object
// there is no run loop, and nothing is ever called.
Cancellable repeatingTimer(double seconds, std::function<void()> fn);

} // namespace solvandra
