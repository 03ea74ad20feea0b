/*
 * Reports whether the application is active, either once or as a stream of changes. Both treat a
 * process without a QGuiApplication as inactive, and the stream sends the current state first,
 * then each change until it is cancelled.
 */
#include "platform/ApplicationActive.h"

#include <QGuiApplication>

#include <memory>

namespace solvandra {

bool ApplicationActive::isActive()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

Publisher<bool> ApplicationActive::activePublisher()
{
    return Publisher<bool>([](std::function<void(const bool&)> fn) {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        fn(isActive());
        // Without a GUI application, no change can arrive: the subscriber has had its one false,
        // and nothing is connected.
        if (!app)
            return Cancellable();
        // Every change of state reaches the subscriber, hidden and suspended counting as inactive.
        auto connection = std::make_shared<QMetaObject::Connection>(
            QObject::connect(app, &QGuiApplication::applicationStateChanged,
                             [fn = std::move(fn)](Qt::ApplicationState state) { fn(state == Qt::ApplicationActive); }));
        return Cancellable([connection] { QObject::disconnect(*connection); });
    });
}

} // namespace solvandra
