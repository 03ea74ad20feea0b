#pragma once

#include "touchbar/TouchBarItemView.h"

#include <memory>

namespace solvandra {

class MonocleStore;
class TouchBarButton;
class TouchBarSlider;
class TouchBarToggle;

// The Monocle's shape button: the current shape, large; a press cycles to the next shape.
class ShapeSelectorView final : public TouchBarItemView {
public:
    explicit ShapeSelectorView(std::shared_ptr<MonocleStore> store, QWidget* parent = nullptr);
    ~ShapeSelectorView() override;

    TouchBarButton* button() const { return button_; }

private:
    std::shared_ptr<MonocleStore> store_;
    TouchBarButton* button_;
};

// The Monocle's bar item: the zoom (1 to 32) and size level (1 to 6) sliders, the shape, and the
// pin and information toggles, all on the store. The sliders keep fractions as they are.
class MonocleTouchBarView final : public TouchBarItemView {
public:
    explicit MonocleTouchBarView(std::shared_ptr<MonocleStore> store, QWidget* parent = nullptr);
    ~MonocleTouchBarView() override;

    TouchBarSlider* zoomSlider() const { return zoom_; }
    TouchBarSlider* sizeSlider() const { return size_; }
    ShapeSelectorView* shapeSelector() const { return shape_; }
    TouchBarToggle* pinToggle() const { return pin_; }
    TouchBarToggle* infoToggle() const { return info_; }

private:
    std::shared_ptr<MonocleStore> store_;
    TouchBarSlider* zoom_;
    TouchBarSlider* size_;
    ShapeSelectorView* shape_;
    TouchBarToggle* pin_;
    TouchBarToggle* info_;
};

} // namespace solvandra
