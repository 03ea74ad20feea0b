#pragma once

#include "base/Cancellable.h"
#include "base/Geometry.h"
#include "base/Published.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace solvandra {

// One subscriber's feed of pointer locations, with its own pair of event monitors: a global one
// for motion over other applications' windows and a local one for motion over ours.
class MouseLocationSubscription : public std::enable_shared_from_this<MouseLocationSubscription> {
public:
    using Subscriber = std::function<void(Point)>;

    // Creates the subscription and installs its monitors at once: locations flow from now on.
    static std::shared_ptr<MouseLocationSubscription> create(Subscriber subscriber);

    MouseLocationSubscription(const MouseLocationSubscription&) = delete;
    MouseLocationSubscription& operator=(const MouseLocationSubscription&) = delete;
    ~MouseLocationSubscription();

    // Drops the subscriber first, so an event that still arrives delivers nothing, then
    // removes both monitors.
    void cancel();

    std::uint64_t combineIdentifier() const { return combineIdentifier_; }
    bool isCancelled() const { return !subscriber_; }

private:
    explicit MouseLocationSubscription(Subscriber subscriber);
    std::function<void()> installMonitors();
    void handleGlobalEvent();
    void handleLocalEvent();
    void deliver();

    std::optional<Subscriber> subscriber_;
    std::function<void()> unsubscription_;
    std::uint64_t combineIdentifier_;
};

// The pointer location in screen coordinates on every mouse-moved or left-mouse-dragged event
// anywhere on screen. It never fails and never completes.
class MouseLocationPublisher {
public:
    // Subscribes: the returned cancellable owns the subscription and cancels it when cancelled
    // or destroyed.
    Cancellable sink(std::function<void(Point)> receive) const;

    // The same stream for the publisher operators.
    Publisher<Point> publisher() const;
};

} // namespace solvandra
