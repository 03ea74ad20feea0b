#pragma once

#include "touchbar/TouchBarItemView.h"

#include <functional>

namespace solvandra {

class TouchBarButton;
class ToolBoxStore;

// The theme button of the application bar: a square of the theme's primary colour and the mode's
// name ("Light" or "Dark"); pressing it runs the action (opening the theme popover).
class ThemeButtonView final : public TouchBarItemView {
public:
    ThemeButtonView(ToolBoxStore& store, std::function<void()> action, QWidget* parent = nullptr);

    TouchBarButton* button() const { return button_; }
    QString modeText() const;

private:
    TouchBarButton* button_;
};

} // namespace solvandra
