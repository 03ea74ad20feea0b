#pragma once

#include "common/EnvironmentView.h"

class QPainter;

namespace solvandra {

// A control of the application's own drawing that the keyboard can use as well as the mouse: in
// a window whose environment lets its controls take the keyboard focus, Tab reaches it, a ring
// in the theme's text colour shows that it has the focus, and Space, Return or Enter activate it.
// While it is disabled it takes no focus and passes the focus on. Keys it does not use go on to
// the views and the window around it.
class FocusableView : public EnvironmentView {
public:
    static constexpr double focusRingWidth = 2;

    explicit FocusableView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    // Whether the control takes the focus now: a keyboard window's control that is enabled.
    bool takesFocus() const;
    // Whether the control stands for the current choice of its group (the selected tab or
    // swatch), where Tab enters a group that is one stop.
    virtual bool isCurrent() const { return false; }
    QColor focusRingColor() const;

protected:
    // What a click does; run by the activation keys while the control has the focus.
    virtual void activate() = 0;
    // The ring around `shape` (in the control's coordinates), drawn when it has the focus.
    void paintFocusRing(QPainter& painter, const QRectF& shape, double radius) const;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void environmentDidChange() override;
};

} // namespace solvandra
