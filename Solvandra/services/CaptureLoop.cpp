/*
 * Runs a repeating capture tick that stops ticking while nothing changes and restarts on a change.
 * captureLoop builds a shared Loop and starts it. ticked either keeps the timer or swaps it for a
 * screen watch plus a store subscription. Either signal calls run, which restarts the timer and
 * drops both watches. stop ends everything for good.
 */
#include "services/CaptureLoop.h"

#include "platform/WindowCapture.h"

#include <memory>
#include <utility>

namespace solvandra {

namespace {

struct Loop : std::enable_shared_from_this<Loop> {
    Loop(std::function<Cancellable(std::function<void()>)> every, Publisher<Void> storeChanges,
         std::function<bool()> tick)
        : every(std::move(every)), storeChanges(std::move(storeChanges)), tick(std::move(tick))
    {
    }

    void run()
    {
        asleep = false;
        // Dropping both watches on waking means a second signal that arrives later finds asleep
        // false and does nothing.
        screenWatch.cancel();
        storeWatch.cancel();
        // Callbacks hold only a weak pointer, so the timer never keeps the loop alive on its own.
        timer = every([weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->ticked();
        });
    }

    void ticked()
    {
        // A true result keeps the timer running. stopped covers a tick that cancelled the loop
        // from inside itself.
        if (tick() || stopped)
            return;
        const auto wake = [weak = weak_from_this()] {
            // asleep ignores a wake after the loop has already restarted or stopped.
            if (auto self = weak.lock(); self && self->asleep)
                self->run();
        };
        Cancellable watch = WindowCapture::shared().watchChanges(wake);
        if (!watch.isActive())
            return; // the back end cannot tell: keep looking
        asleep = true;
        timer.cancel();
        screenWatch = std::move(watch);
        storeWatch = storeChanges.sink([wake](const Void&) { wake(); });
    }

    void stop()
    {
        stopped = true;
        asleep = false;
        timer.cancel();
        screenWatch.cancel();
        storeWatch.cancel();
    }

    std::function<Cancellable(std::function<void()>)> every;
    Publisher<Void> storeChanges;
    std::function<bool()> tick;
    bool asleep = false;
    bool stopped = false; // for good, possibly by its own tick
    Cancellable timer;
    Cancellable screenWatch;
    Cancellable storeWatch;
};

} // namespace

Cancellable captureLoop(std::function<Cancellable(std::function<void()>)> every, Publisher<Void> storeChanges,
                        std::function<bool()> tick)
{
    auto loop = std::make_shared<Loop>(std::move(every), std::move(storeChanges), std::move(tick));
    loop->run();
    // This lambda holds the owning pointer: once the Cancellable is gone, pending callbacks find
    // nothing.
    return Cancellable([loop] { loop->stop(); });
}

} // namespace solvandra
