#pragma once

#include "common/EnvironmentView.h"

namespace solvandra {

// A bar control that acts on a completed tap: a left press released inside it. Disabled, it takes
// no press, so the press reaches the bar below.
class TouchBarTappable : public EnvironmentView {
public:
    using EnvironmentView::EnvironmentView;

    // What a single touch does.
    virtual void tap() = 0;

protected:
    // True from a press that counts until its release.
    bool isHeld() const { return held_; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool held_ = false;
};

} // namespace solvandra
