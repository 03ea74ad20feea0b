#pragma once

#include "common/EnvironmentView.h"

#include <functional>

namespace solvandra {

// The look of the presets popup's buttons: the label in the theme's text colour inside a rounded
// outline of the primary colour, filled with it while pressed and half filled while hovered.
// A completed click runs the action.
class PresetButton : public EnvironmentView {
public:
    static constexpr int verticalPadding = 4;
    static constexpr int leadingPadding = 8;
    static constexpr int trailingPadding = 20;
    static constexpr double outlineWidth = 2;

    // Takes ownership of the label.
    PresetButton(const ViewEnvironment& environment, QWidget* label, std::function<void()> action,
                 QWidget* parent = nullptr);

    QWidget* label() const { return label_; }
    bool isHovering() const { return isHovering_; }
    bool isPressed() const { return isPressed_; }
    QColor fillColor() const;
    void runAction();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* label_;
    std::function<void()> action_;
    bool isHovering_ = false;
    bool isPressed_ = false;
};

} // namespace solvandra
