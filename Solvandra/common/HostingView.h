#pragma once

#include <QWidget>

#include <functional>

namespace solvandra {

// The content view of every window that hosts the application's views. It acts on the first
// click even while the application is not active, and turns a two-finger swipe into onSwipe.
class ImmediatelyRespondingHostingView : public QWidget {
public:
    explicit ImmediatelyRespondingHostingView(QWidget* parent = nullptr);

    // Receives the horizontal and the vertical swipe delta, in that order; none by default.
    std::function<void(double dx, double dy)> onSwipe;

    // The first mouse-down into the window of an inactive application reaches the content.
    bool acceptsFirstMouse() const { return true; }
    bool acceptsFirstResponder() const { return true; }

    // Hands the swipe to onSwipe; without one it is ignored. Answers whether it was handled.
    bool swipe(double dx, double dy);

protected:
    bool event(QEvent* event) override;
};

} // namespace solvandra
