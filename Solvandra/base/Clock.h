#pragma once

#include "base/Cancellable.h"

#include <functional>

namespace solvandra {

// Time and timers on the main run loop. Everything that waits (a re-measure every 0.1 second, a
// hand-over after 0.21 second, an animation) asks the shared clock, so a test can install a clock
// of its own and step time exactly instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    // The run loop's own clock, or the one installed with setShared().
    static Clock& shared();
    static void setShared(Clock* clock); // nullptr: the run loop's own

    // Seconds since a fixed moment; never goes back.
    virtual double now() = 0;

    // Runs fn once, delay seconds from now, on the main run loop. Cancelling the result before
    // then (or destroying it) stops it.
    virtual Cancellable after(double delay, std::function<void()> fn) = 0;

    // Runs fn every interval seconds, the first time one interval from now, until cancelled.
    virtual Cancellable every(double interval, std::function<void()> fn) = 0;

    // Runs fn once, delay seconds from now, whatever becomes of the caller: work put on the main
    // run loop for later that nothing takes back. fn checks itself that what it needs still exists.
    void schedule(double delay, std::function<void()> fn);
};

} // namespace solvandra
