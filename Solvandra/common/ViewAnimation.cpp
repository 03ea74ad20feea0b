#include "common/ViewAnimation.h"

#include "platform/Clock.h"

#include <QPointF>

#include <algorithm>

namespace solvandra {

namespace {

constexpr double frameInterval = 1.0 / 60;

QEasingCurve bezier(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

} // namespace

ViewAnimation::ViewAnimation(double duration, Curve curve, std::function<void()> onStep)
    : duration_(duration)
    , curve_(curve == Curve::easeOut ? bezier({0, 0}, {0.58, 1}) : bezier({0.42, 0}, {0.58, 1}))
    , onStep_(std::move(onStep))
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
    if (onStep_)
        onStep_();
}

} // namespace solvandra
