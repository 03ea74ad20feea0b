#pragma once

#include "base/Animation.h"

#include <QObject>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace solvandra {

// A number a view draws that follows a model value: it jumps to a new target, or moves there
// over time when the change came with an animation. `changed` runs at every step.
class AnimatedValue : public QObject {
public:
    AnimatedValue(double initial, std::function<void()> changed, QObject* parent = nullptr);

    // A new target; an animation starts from where the value is drawn now, so a change in the
    // middle of a move carries on smoothly from there.
    void setTarget(double target, const std::optional<Animation>& animation);

    double value() const { return value_; }
    double target() const { return target_; }
    bool isAnimating() const;

private:
    QVariantAnimation* clock();

    double value_;
    double target_;
    double from_ = 0;
    Animation animation_;
    QVariantAnimation* clock_ = nullptr;
    std::function<void()> changed_;
};

} // namespace solvandra
