#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace solvandra {

// The content view of every window that hosts the application's views. It acts on the first
// click even while the application is not active, and turns a two-finger swipe into onSwipe.
// X11 has no swipe gestures: there a burst of horizontal scrolling (a flick on a touchpad, a few
// clicks of a tilting wheel) that no view below took is one swipe, delivered at its first event;
// scrolling that is mostly vertical never swipes.
class ImmediatelyRespondingHostingView : public QWidget {
public:
    explicit ImmediatelyRespondingHostingView(QWidget* parent = nullptr);

    // Receives the horizontal and the vertical swipe delta, in that order; none by default.
    std::function<void(double dx, double dy)> onSwipe;

    // Scroll events less than this many seconds apart belong to one burst.
    static constexpr double scrollBurstGap = 0.3;

    // Hands the swipe to onSwipe; without one it is ignored. Answers whether it was handled.
    bool swipe(double dx, double dy);
    // A scroll by angle deltas as Qt gives them (positive x: the view's content moves right). The
    // first horizontal one of a burst swipes as a scroll view would move: scrolling right (a
    // negative x) swipes with dx 1, towards what lies to the right. Answers whether it was taken.
    bool scroll(QPoint angleDelta);

protected:
    bool event(QEvent* event) override;

private:
    std::optional<double> lastHorizontalScroll_;
};

} // namespace solvandra
