#pragma once

#include "common/Binding.h"
#include "touchbar/TouchBarTappable.h"
#include "base/Cancellable.h"

namespace solvandra {

// A two-segment switch: the left label stands for false, the right one for true, the segment of
// the current value on the selected fill. A tap anywhere inverts the value, whichever segment.
class TouchBarSwitch final : public TouchBarTappable {
public:
    static constexpr int segmentPadding = 8;

    TouchBarSwitch(const ViewEnvironment& environment, Binding<bool> isOn, QWidget* falseLabel, QWidget* trueLabel,
                   QWidget* parent = nullptr);

    bool isOn() const { return isOn_.get(); }
    QWidget* falseLabel() const { return falseLabel_; }
    QWidget* trueLabel() const { return trueLabel_; }
    // The fill behind each segment.
    QColor segmentFill(bool standsFor) const;

    void tap() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Binding<bool> isOn_;
    QWidget* falseLabel_;
    QWidget* trueLabel_;
    Cancellable observation_;
};

} // namespace solvandra
