#pragma once

#include "common/EnvironmentView.h"

#include <vector>

namespace solvandra {

class SlidePicture;
class ToolNavigationButton;
class TourStore;

// The tour's first slide: its picture, the application's icon at 128 points 150 above the centre,
// and a row of one button per tool 200 below the centre, 20 in from either side, each showing that
// tool's slide.
class StartSlide : public EnvironmentView {
public:
    static constexpr double iconSide = 128;
    static constexpr double iconShiftUp = 150;
    static constexpr int rowInset = 20;
    static constexpr int rowShiftDown = 200;

    StartSlide(const ViewEnvironment& environment, TourStore& store, QWidget* parent = nullptr);

    SlidePicture* picture() const { return picture_; }
    // The buttons in ToolType order.
    const std::vector<ToolNavigationButton*>& buttons() const { return buttons_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SlidePicture* picture_;
    QWidget* row_;
    std::vector<ToolNavigationButton*> buttons_;
};

} // namespace solvandra
