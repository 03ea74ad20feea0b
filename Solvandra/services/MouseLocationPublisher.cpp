/*
 * Feeds pointer locations to subscribers. Each sink call creates a subscription that adds a global
 * and a local monitor to the shared PointerSource. An event on either monitor reads the current
 * mouse location from that source and passes it to the subscriber. Cancelling drops the subscriber
 * and removes both monitors, and destroying a subscription cancels it too.
 */
#include "services/MouseLocationPublisher.h"

#include "platform/PointerSource.h"

#include <atomic>

namespace solvandra {

namespace {

// Atomic, so every subscription gets a distinct identifier, starting at 1.
std::uint64_t nextIdentifier()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

} // namespace

MouseLocationSubscription::MouseLocationSubscription(Subscriber subscriber)
    : subscriber_(std::move(subscriber)), combineIdentifier_(nextIdentifier())
{
}

MouseLocationSubscription::~MouseLocationSubscription() { cancel(); }

std::shared_ptr<MouseLocationSubscription> MouseLocationSubscription::create(Subscriber subscriber)
{
    // The subscription is owned by a shared_ptr before its monitors go in, because
    // weak_from_this() is empty until a shared_ptr owns the object.
    std::shared_ptr<MouseLocationSubscription> subscription(new MouseLocationSubscription(std::move(subscriber)));
    subscription->unsubscription_ = subscription->installMonitors();
    return subscription;
}

std::function<void()> MouseLocationSubscription::installMonitors()
{
    // The monitors hold the subscription weakly: they never keep it alive.
    std::weak_ptr<MouseLocationSubscription> weak = weak_from_this();
    PointerSource& pointer = PointerSource::shared();
    const auto global = pointer.addGlobalMonitor([weak] {
        if (auto self = weak.lock())
            self->handleGlobalEvent();
    });
    const auto local = pointer.addLocalMonitor([weak] {
        if (auto self = weak.lock())
            self->handleLocalEvent();
    });
    // The source that took the monitors removes them (the display's own lives for the process).
    return [&pointer, global, local] {
        pointer.removeMonitor(global);
        pointer.removeMonitor(local);
    };
}

void MouseLocationSubscription::handleGlobalEvent() { deliver(); }

void MouseLocationSubscription::handleLocalEvent() { deliver(); }

void MouseLocationSubscription::deliver()
{
    if (!subscriber_)
        return;
    auto subscriber = *subscriber_; // the subscriber may cancel while it runs
    subscriber(PointerSource::shared().mouseLocation());
}

void MouseLocationSubscription::cancel()
{
    subscriber_.reset();
    // exchange empties the stored removal, so a second cancel, such as the destructor's after an
    // explicit one, removes nothing.
    if (auto unsubscribe = std::exchange(unsubscription_, nullptr))
        unsubscribe();
}

Cancellable MouseLocationPublisher::sink(std::function<void(Point)> receive) const
{
    auto subscription = MouseLocationSubscription::create(std::move(receive));
    // The cancellable holds the shared_ptr, so the subscription lives at least as long as the
    // cancellable does.
    return Cancellable([subscription] { subscription->cancel(); });
}

Publisher<Point> MouseLocationPublisher::publisher() const
{
    return Publisher<Point>([](std::function<void(const Point&)> receive) {
        // Each subscriber to the publisher gets a fresh subscription of its own. The wrapper
        // adapts the Point-by-value callback to the const Point& one.
        return MouseLocationPublisher().sink([receive = std::move(receive)](Point p) { receive(p); });
    });
}

} // namespace solvandra
