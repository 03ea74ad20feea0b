#pragma once

#include "base/Published.h"

namespace solvandra {

// Whether the application is the active one: one of its windows has the keyboard focus.
class ApplicationActive {
public:
    static bool isActive();

    // The application's active state: the current state at once on subscription, then true
    // each time the application becomes active and false each time it stops being so, on the
    // main thread. Each call makes a new publisher. The Frame lets clicks through while the
    // application is not active; the Guide hides its handles.
    static Publisher<bool> activePublisher();
};

} // namespace solvandra
