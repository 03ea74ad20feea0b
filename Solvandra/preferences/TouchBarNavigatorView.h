#pragma once

#include "touchbar/TouchBarItemView.h"

#include <QColor>

#include <memory>

namespace solvandra {

class TouchBarButton;
class TourStore;

// The tour's bar item: "Back", one dot per slide with the shown one in the theme's primary colour,
// and "Next". It moves through the tour window's own store, so the bar and the window always show
// the same slide. The dots only show the position.
class TouchBarNavigatorView final : public TouchBarItemView {
public:
    static constexpr int dotDiameter = 8;

    explicit TouchBarNavigatorView(std::shared_ptr<TourStore> store, QWidget* parent = nullptr);
    ~TouchBarNavigatorView() override;

    TouchBarButton* backButton() const { return back_; }
    TouchBarButton* nextButton() const { return next_; }
    QWidget* dots() const { return dots_; }
    // The fill of the dot at a slide's position, as drawn now.
    QColor dotColor(int position) const;

protected:
    void refresh() override;

private:
    std::shared_ptr<TourStore> store_;
    TouchBarButton* back_;
    TouchBarButton* next_;
    QWidget* dots_;
};

} // namespace solvandra
