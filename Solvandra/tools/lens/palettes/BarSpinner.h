#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"

#include <QEasingCurve>
#include <QRectF>

#include <optional>

namespace solvandra {

// The moving part of the spinner: a bar whose right edge is at `percent` of the width; its left
// edge stays at 0 until percent passes lagAmount, then trails by lagAmount, and from 1 - lagAmount
// catches up at twice the speed, so at percent 1 it has shrunk to nothing at the right end.
struct InnerBar {
    double percent = 0;
    double lagAmount = 0.35;

    QRectF path(const QRectF& in) const;
};

// The thin indeterminate progress bar shown while an automatic palette is being extracted: a
// track in the theme's secondaryControl colour and the inner bar in primary, swinging 0 -> 1 ->
// 0 ... with one ease-in-out sweep per `duration`, from the moment it is shown until it is hidden.
class BarSpinner : public EnvironmentView {
public:
    static constexpr double lagAmount = 0.35;

    BarSpinner(const ViewEnvironment& environment, double pct = 0, double duration = 0.4, QWidget* parent = nullptr);

    double pct() const { return pct_; }
    double duration() const { return duration_; }
    bool isAnimating() const { return startTime_.has_value(); }

    // The eased position after `seconds` of animation: a sweep up, then one back, and so on.
    static double position(double seconds, double duration);
    // The ease-in-out curve of one sweep.
    static const QEasingCurve& easing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double start_;
    double pct_;
    double duration_;
    // While shown: when the animation began on the shared clock, and its frames.
    std::optional<double> startTime_;
    Cancellable frames_;
};

} // namespace solvandra
