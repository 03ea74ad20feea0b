#pragma once

#include "common/EnvironmentView.h"

#include <QString>

#include <vector>

namespace solvandra {

class CachedShadowEffect;
class ImageToggleButton;
class LensStore;

// The seven small switches in the lens's top-right corner, each bound to one flag of the store:
// mouse tracking, centre crosshair, pixel grid, frozen frame and retina pixels, a dot, then
// pixel selection and contrast checking. A click only inverts the flag: no notice, no new
// mouse location.
class ToggleBar : public EnvironmentView {
public:
    static constexpr int spacing = 4;
    static constexpr int padding = 4;

    ToggleBar(const ViewEnvironment& environment, LensStore& store, QWidget* parent = nullptr);

    struct Switch {
        QString image;
        QString tooltip;
        ImageToggleButton* button;
    };
    const std::vector<Switch>& switches() const { return switches_; }
    CachedShadowEffect* shadow() const { return shadow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    std::vector<Switch> switches_;
    CachedShadowEffect* shadow_ = nullptr;
};

} // namespace solvandra
