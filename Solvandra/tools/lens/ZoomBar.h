#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"

#include <memory>
#include <vector>

class QSlider;

namespace solvandra {

class ImageButton;
class LensStore;

// The Lens's zoom control: a minus button, a continuous slider from 1 to 64 and a plus button.
// The buttons step the zoom by one through the Lens actions; the slider writes any value it
// reaches, fractions included. The minus button is off at zoom exactly 1, the plus button at
// exactly 64, and the whole bar while the frame is frozen.
class ZoomBar : public EnvironmentView {
public:
    static constexpr int sliderWidth = 64;
    // Slider positions per unit of zoom: fine enough to be continuous.
    static constexpr int sliderSteps = 1000;

    ZoomBar(const ViewEnvironment& environment, std::shared_ptr<LensStore> store, QWidget* parent = nullptr);

    ImageButton* minusButton() const { return minus_; }
    ImageButton* plusButton() const { return plus_; }
    QSlider* slider() const { return slider_; }

    void zoomOutAction();
    void zoomInAction();
    // Brings the bar in line with the store now (it otherwise happens on the next pass).
    void refresh();

protected:
    void environmentDidChange() override;

private:
    std::shared_ptr<LensStore> store_;
    ImageButton* minus_;
    QSlider* slider_;
    ImageButton* plus_;
    bool updatingSlider_ = false;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
