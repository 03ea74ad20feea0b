#pragma once

#include "base/Cancellable.h"
#include "base/Published.h"

#include <functional>

namespace solvandra {

// The loop of a tool that shows the live screen: `tick` on the repeating timer that `every`
// starts (the tool's interval on its clock). A tick that returns false found nothing new to read
// (the screen below unchanged since its last capture, the request the same); the loop then sleeps,
// without waking the process, until the screen may have changed (WindowCapture::watchChanges())
// or the store announces a change of its own (which may change the next request), and ticks
// again from the next interval. Where the capture back end cannot tell changes it never sleeps.
// Cancelling the result stops the loop.
Cancellable captureLoop(std::function<Cancellable(std::function<void()>)> every, Publisher<Void> storeChanges,
                        std::function<bool()> tick);

} // namespace solvandra
