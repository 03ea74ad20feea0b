#include "platform/RepeatingTimer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace solvandra {

Cancellable repeatingTimer(double seconds, std::function<void()> fn)
{
    if (!QCoreApplication::instance() || !fn)
        return Cancellable();
    auto* timer = new QTimer;
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(std::max(1, static_cast<int>(std::lround(seconds * 1000))));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(fn));
    timer->start();
    // deleteLater: the cancellable may go from inside the timer's own call.
    return Cancellable([timer] {
        timer->stop();
        timer->deleteLater();
    });
}

} // namespace solvandra
