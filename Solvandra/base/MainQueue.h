#pragma once

#include <functional>

namespace solvandra::mainqueue {

// Runs fn on a later pass of the main run loop (the work "scheduled on the main queue").
// Without an application object there is no run loop, and the work is dropped.
void async(std::function<void()> fn);

// Runs every piece of work already scheduled, but not the work it schedules in turn.
// Tests use it to step the run loop by one pass.
void drainOnePass();

} // namespace solvandra::mainqueue
