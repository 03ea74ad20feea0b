#pragma once

#include "common/Binding.h"
#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"

class QSlider;

namespace solvandra {

// A continuous slider over a range, bound to a value it writes as it moves (fractions included,
// never snapped), with optional texts at its two ends.
class TouchBarSlider final : public EnvironmentView {
public:
    // Slider positions per unit: fine enough to be continuous.
    static constexpr int stepsPerUnit = 1000;

    TouchBarSlider(const ViewEnvironment& environment, Binding<double> value, double minimum, double maximum, int width,
                   const QString& minimumLabel = {}, const QString& maximumLabel = {}, QWidget* parent = nullptr);

    QSlider* slider() const { return slider_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    // Moves the slider as a drag would, writing the value.
    void slide(double to);
    // Follows the value again.
    void refresh();

protected:
    void environmentDidChange() override;

private:
    Binding<double> value_;
    double minimum_;
    double maximum_;
    QSlider* slider_;
    bool updating_ = false;
    // The binding tells before the value is stored: it is read on the next pass.
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    Cancellable observation_;
};

} // namespace solvandra
