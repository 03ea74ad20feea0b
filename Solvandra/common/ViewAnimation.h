#pragma once

#include "platform/Cancellable.h"

#include <QEasingCurve>

#include <functional>
#include <optional>

namespace solvandra {

// A view's transition from 0 to 1 over a duration along a timing curve. It steps on the shared
// clock about 60 times a second and calls onStep after every step, the last one included, so the
// view redraws with progress() each time.
class ViewAnimation {
public:
    enum class Curve {
        easeOut,   // fast, then slowing down (cubic Bezier 0, 0, 0.58, 1)
        easeInOut, // slow at both ends (cubic Bezier 0.42, 0, 0.58, 1)
    };
    // The animation views use when nothing else is asked for.
    static constexpr double defaultDuration = 0.35;
    static constexpr Curve defaultCurve = Curve::easeInOut;

    ViewAnimation(double duration, Curve curve, std::function<void()> onStep);
    ViewAnimation(const ViewAnimation&) = delete;
    ViewAnimation& operator=(const ViewAnimation&) = delete;

    // Starts again from 0.
    void start();
    // Jumps to the end: progress() is 1 from now on.
    void stop();
    bool isRunning() const { return startTime_.has_value(); }
    // The eased progress now, from 0 to 1; 1 when not running.
    double progress() const;

private:
    void step();

    double duration_;
    QEasingCurve curve_;
    std::function<void()> onStep_;
    std::optional<double> startTime_;
    Cancellable ticks_;
};

} // namespace solvandra
