#include "base/Clock.h"

#include "base/RepeatingTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace solvandra {

namespace {

// Qt's timers, to the millisecond; without an application object nothing ever fires.
class RunLoopClock final : public Clock {
public:
    RunLoopClock() { elapsed_.start(); }

    double now() override { return elapsed_.nsecsElapsed() / 1e9; }

    Cancellable after(double delay, std::function<void()> fn) override { return once(delay, std::move(fn)); }

    Cancellable every(double interval, std::function<void()> fn) override
    {
        // On the clock every caller of that interval shares (one wake-up for all).
        if (!std::isfinite(interval))
            return {};
        return repeatingTimer(std::clamp(interval, 0.0, 2e6), std::move(fn));
    }

private:
    static int milliseconds(double seconds)
    {
        if (!std::isfinite(seconds))
            return 0;
        return static_cast<int>(std::lround(std::clamp(seconds, 0.0, 2e6) * 1000));
    }

    static Cancellable once(double seconds, std::function<void()> fn)
    {
        if (!QCoreApplication::instance() || !fn)
            return {};
        // Owned by the application object until cancelled, or until it has fired.
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, fn = std::move(fn)] {
            timer->deleteLater();
            fn();
        });
        timer->start(milliseconds(seconds));
        QPointer<QTimer> guard(timer);
        return Cancellable([guard] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        });
    }

    QElapsedTimer elapsed_;
};

Clock*& installed()
{
    static Clock* clock = nullptr;
    return clock;
}

} // namespace

Clock& Clock::shared()
{
    if (installed())
        return *installed();
    static RunLoopClock* own = new RunLoopClock;
    return *own;
}

void Clock::setShared(Clock* clock) { installed() = clock; }

void Clock::schedule(double delay, std::function<void()> fn)
{
    // The timer's handle lives until the timer has fired, then lets go of itself.
    auto handle = std::make_shared<Cancellable>();
    *handle = after(delay, [handle, fn = std::move(fn)]() mutable {
        auto keep = std::move(fn);
        *handle = Cancellable();
        if (keep)
            keep();
    });
}

} // namespace solvandra
