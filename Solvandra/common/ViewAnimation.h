#pragma once

#include "base/Cancellable.h"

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
        easeOut, // fast, then slowing down (cubic Bezier 0, 0, 0.58, 1)
        easeInOut, // slow at both ends (cubic Bezier 0.42, 0, 0.58, 1)
        spring, // a damped spring (response 0.55 s, damping fraction 0.825) that overshoots a
                // little; its settling time is springDuration, shorter durations run it faster
    };
    // The animation views use when nothing else is asked for.
    static constexpr double defaultDuration = 0.35;
    static constexpr Curve defaultCurve = Curve::easeInOut;
    // How long the spring takes to come to rest at its own speed, in seconds.
    static constexpr double springDuration = 0.75;

    // The spring's progress towards its target `seconds` after it starts at its own speed: 0 at
    // the start, a little beyond 1 on its overshoot, exactly 1 from springDuration on.
    static double spring(double seconds);

    ViewAnimation(double duration, Curve curve, std::function<void()> onStep);
    ViewAnimation(const ViewAnimation&) = delete;
    ViewAnimation& operator=(const ViewAnimation&) = delete;

    // Starts again from 0.
    void start();
    // Jumps to the end: progress() is 1 from now on.
    void stop();
    bool isRunning() const { return startTime_.has_value(); }
    // The eased progress now, from 0 to 1 (the spring passes 1 briefly); 1 when not running.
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
