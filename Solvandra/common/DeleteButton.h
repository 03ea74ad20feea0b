#pragma once

#include "common/FocusableView.h"

#include <functional>

namespace solvandra {

// The close button of palettes and windows: the bundle image "delete" in the theme's icon colour,
// red while the pointer is over it. No container, margin or background. With the keyboard focus
// it shows in the theme's accent colour (no room for a ring around it), and Space and Return press
// it.
class DeleteButton : public FocusableView {
public:
    static inline const QString imageName = QStringLiteral("delete");

    DeleteButton(const ViewEnvironment& environment, std::function<void()> action, QWidget* parent = nullptr);

    bool isHovering() const { return isHovering_; }
    QColor imageColor() const;
    // The platform's standard red.
    static QColor hoverColor() { return QColor::fromRgbF(1.0, 0.231, 0.188); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void activate() override;

private:
    std::function<void()> action_;
    bool isHovering_ = false;
    bool isPressed_ = false;
};

} // namespace solvandra
