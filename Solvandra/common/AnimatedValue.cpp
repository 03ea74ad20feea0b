#include "common/AnimatedValue.h"

#include <QVariantAnimation>

#include <cmath>

namespace solvandra {

AnimatedValue::AnimatedValue(double initial, std::function<void()> changed, QObject* parent)
    : QObject(parent), value_(initial), target_(initial), changed_(std::move(changed))
{
}

QVariantAnimation* AnimatedValue::clock()
{
    // Made for the first animated change only: most values never move that way, and views may
    // hold thousands of them.
    if (clock_)
        return clock_;
    clock_ = new QVariantAnimation(this);
    // The clock runs from 0 to 1 evenly; the animation's curve shapes the way between the values.
    clock_->setStartValue(0.0);
    clock_->setEndValue(1.0);
    connect(clock_, &QVariantAnimation::valueChanged, this, [this](const QVariant& progress) {
        value_ = from_ + (target_ - from_) * animation_.value(progress.toDouble());
        if (changed_)
            changed_();
    });
    connect(clock_, &QVariantAnimation::finished, this, [this] {
        value_ = target_;
        if (changed_)
            changed_();
    });
    return clock_;
}

bool AnimatedValue::isAnimating() const { return clock_ && clock_->state() == QAbstractAnimation::Running; }

void AnimatedValue::setTarget(double target, const std::optional<Animation>& animation)
{
    if (clock_)
        clock_->stop();
    target_ = target;
    const bool animates =
        animation && animation->duration > 0 && std::isfinite(value_) && std::isfinite(target) && value_ != target;
    if (!animates) {
        value_ = target;
        if (changed_)
            changed_();
        return;
    }
    from_ = value_;
    animation_ = *animation;
    clock()->setDuration(static_cast<int>(std::lround(animation->duration * 1000)));
    clock_->start();
}

} // namespace solvandra
