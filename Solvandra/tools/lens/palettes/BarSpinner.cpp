/*
 * Draws the indeterminate spinner. Painting fills the whole track and then the rectangle InnerBar
 * computes from pct_. A ticker on the shared clock moves pct_ from start_ toward 1 and back along
 * the eased position, and redraws each time. The ticker is started when the view is shown and
 * cancelled when it is hidden. startTime_ doubles as the running flag, so a second show while
 * already animating starts no second ticker.
 */
#include "tools/lens/palettes/BarSpinner.h"

#include "common/Theme.h"
#include "base/Clock.h"

#include <QPainter>

#include <cmath>

namespace solvandra {

QRectF InnerBar::path(const QRectF& in) const
{
    const double p = percent;
    const double lag = lagAmount;
    // Worked with lag 0.35: at p 0.2 the bar spans 0 to 0.2; at p 0.5 it spans 0.15 to 0.5; at p
    // 0.8 it spans 0.6 to 0.8; at p 1 both edges meet at 1.
    double start = 0;
    if (p > 1 - lag)
        start = 2 * p - 1;
    else if (p > lag)
        start = p - lag;
    return QRectF(in.x() + in.width() * start, in.y(), in.width() * (p - start), in.height());
}

BarSpinner::BarSpinner(const ViewEnvironment& environment, double pct, double duration, QWidget* parent)
    : EnvironmentView(environment, parent), start_(pct), pct_(pct), duration_(duration)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

const QEasingCurve& BarSpinner::easing()
{
    // The standard ease-in-out: a cubic Bézier through (0.42, 0) and (0.58, 1).
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

double BarSpinner::position(double seconds, double duration)
{
    // Zero, negative and NaN durations all fail this test and pin the bar at its end.
    if (!(duration > 0))
        return 1;
    const double sweeps = seconds / duration;
    const double whole = std::floor(sweeps);
    // Worked: seconds 1.0 and duration 0.4 give sweeps 2.5, whole 2 and within 0.5. Whole is even,
    // so this is an upward sweep at the curve's midpoint.
    const double within = sweeps - whole;
    // Even sweeps run up, odd ones back down the same curve.
    const bool back = std::fmod(whole, 2) != 0;
    const double eased = easing().valueForProgress(within);
    return back ? 1 - eased : eased;
}

void BarSpinner::showEvent(QShowEvent* event)
{
    EnvironmentView::showEvent(event);
    if (isAnimating())
        return;
    // From the creator's start value to 1 and back, about 60 frames a second.
    pct_ = start_;
    startTime_ = Clock::shared().now();
    frames_ = Clock::shared().every(1.0 / 60, [this] {
        // The position is mapped onto start_ ... 1. With start_ 0.2 and position 0.5, pct_ becomes
        // 0.6.
        pct_ = start_ + (1 - start_) * position(Clock::shared().now() - *startTime_, duration_);
        update();
    });
}

void BarSpinner::hideEvent(QHideEvent* event)
{
    EnvironmentView::hideEvent(event);
    // A spinner shown again starts from its own start again.
    frames_.cancel();
    startTime_.reset();
}

void BarSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area = rect();
    painter.fillRect(area, colors().secondaryControl);
    painter.fillRect(InnerBar{pct_, lagAmount}.path(area), colors().primary);
}

} // namespace solvandra
