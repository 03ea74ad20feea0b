#include "base/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace solvandra::mainqueue {

void async(std::function<void()> fn)
{
    auto* app = QCoreApplication::instance();
    if (!app || !fn)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void drainOnePass()
{
    // Queued calls are posted meta-call events; events posted while these run wait for the next pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace solvandra::mainqueue
