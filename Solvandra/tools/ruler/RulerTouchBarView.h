#pragma once

#include "touchbar/TouchBarItemView.h"

#include <memory>

namespace solvandra {

class RulerStore;
class TouchBarPicker;
class TouchBarSlider;
class TouchBarSwitch;

// The Ruler's bar item: the angle as a slider read counter-clockwise, degrees or radians, and
// the unit. Every control writes the store directly; the slider never snaps.
class RulerTouchBarView final : public TouchBarItemView {
public:
    explicit RulerTouchBarView(std::shared_ptr<RulerStore> store, QWidget* parent = nullptr);
    ~RulerTouchBarView() override;

    // The slider shows the stored (clockwise) angle counter-clockwise, from 0 up to but not
    // including 360: angle 90 shows 270, 0 and 360 show 0.
    static double sliderValue(double angle);
    // The stored angle for a slider position: 360 minus it.
    static double angle(double sliderValue);

    TouchBarSlider* angleSlider() const { return slider_; }
    TouchBarSwitch* radiansSwitch() const { return radians_; }
    TouchBarPicker* unitPicker() const { return units_; }

private:
    std::shared_ptr<RulerStore> store_;
    TouchBarSlider* slider_;
    TouchBarSwitch* radians_;
    TouchBarPicker* units_;
};

} // namespace solvandra
