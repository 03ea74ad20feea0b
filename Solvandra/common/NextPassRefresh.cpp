/*
 * Coalesces refresh requests: the first schedule() queues one call through the owner's event
 * queue, and later ones are dropped until it runs.
 */
#include "common/NextPassRefresh.h"

#include <utility>

namespace solvandra {

NextPassRefresh::NextPassRefresh(QObject* owner, std::function<void()> refresh)
    : owner_(owner), refresh_(std::move(refresh))
{
}

void NextPassRefresh::schedule()
{
    if (std::exchange(pending_, true))
        return;
    QMetaObject::invokeMethod(
        owner_,
        [this] {
            // Cleared before the refresh runs, so a schedule() made from inside refresh_ queues a
            // further pass.
            pending_ = false;
            refresh_();
        },
        Qt::QueuedConnection);
}

} // namespace solvandra
