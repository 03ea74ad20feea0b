#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace solvandra::test {

// One pass of the main run loop: the work queued so far runs, the work it queues waits.
inline void runOnePass() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

// Runs the event loop until done() or the time is up; says whether done() became true.
inline bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace solvandra::test
