/*
 * Turns elapsed clock time into eased progress. start records the shared clock's time and
 * schedules step every 1/60 second. step stops the ticks once the duration has passed and calls
 * onStep on every tick. progress() maps elapsed time divided by duration, clamped to 0..1, through
 * the curve built at construction.
 */
#include "common/ViewAnimation.h"

#include "base/Clock.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace solvandra {

namespace {

constexpr double frameInterval = 1.0 / 60;

QEasingCurve bezier(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

// The spring over linear progress from 0 to 1, which spans its settling time.
qreal springCurve(qreal progress) { return ViewAnimation::spring(progress * ViewAnimation::springDuration); }

QEasingCurve makeCurve(ViewAnimation::Curve curve)
{
    switch (curve) {
    case ViewAnimation::Curve::easeOut:
        return bezier({0, 0}, {0.58, 1});
    case ViewAnimation::Curve::easeInOut:
        return bezier({0.42, 0}, {0.58, 1});
    case ViewAnimation::Curve::spring: {
        // Linear progress 0.5 samples the spring at 0.375 seconds, so its whole settling time fits
        // into any duration.
        QEasingCurve spring;
        spring.setCustomType(springCurve);
        return spring;
    }
    }
    // A value outside the enum gets a default-constructed, linear curve.
    return {};
}

} // namespace

double ViewAnimation::spring(double seconds)
{
    constexpr double response = 0.55;
    constexpr double damping = 0.825;
    if (seconds <= 0)
        return 0;
    if (seconds >= springDuration)
        return 1;
    // Underdamped step response with omega about 11.4 and decay about 9.4. It starts at 0 with
    // zero slope. At 0.75 seconds the decaying term is about a thousandth, so the snap to exactly
    // 1 is not visible.
    const double omega = 2 * std::numbers::pi / response;
    const double decay = damping * omega;
    const double omegaD = omega * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-decay * seconds) * (std::cos(omegaD * seconds) + decay / omegaD * std::sin(omegaD * seconds));
}

ViewAnimation::ViewAnimation(double duration, Curve curve, std::function<void()> onStep)
    : duration_(duration), curve_(makeCurve(curve)), onStep_(std::move(onStep))
{
}

void ViewAnimation::start()
{
    startTime_ = Clock::shared().now();
    ticks_ = Clock::shared().every(frameInterval, [this] { step(); });
}

void ViewAnimation::stop()
{
    ticks_.cancel();
    startTime_.reset();
}

double ViewAnimation::progress() const
{
    // An animation that never started, or one with zero or negative duration, reads as finished.
    if (!startTime_ || duration_ <= 0)
        return 1;
    const double linear = std::clamp((Clock::shared().now() - *startTime_) / duration_, 0.0, 1.0);
    return curve_.valueForProgress(linear);
}

void ViewAnimation::step()
{
    // Frames add up in floating point: the one that lands on the end ends it.
    if (startTime_ && Clock::shared().now() - *startTime_ >= duration_ - 1e-6)
        stop();
    // onStep runs after stop, so the last redraw sees progress 1.
    if (onStep_)
        onStep_();
}

} // namespace solvandra
