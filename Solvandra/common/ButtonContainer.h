#pragma once

#include "common/FocusableView.h"

#include <QColor>

#include <functional>

class QGraphicsOpacityEffect;

namespace solvandra {

// The one clickable look of icons, tool buttons, toolbar items and list rows: the content on a
// rounded fill (the selection colour while selected, the base colour otherwise), a rounded outline
// while the pointer is over it in an enabled control of the active window, half opacity while
// disabled. A completed single click runs the action, and so do Space and Return while it has the
// keyboard focus in a window used with the keyboard.
class ButtonContainer : public FocusableView {
public:
    static constexpr int contentPadding = 2;
    static constexpr int outlinePadding = 1;
    static constexpr double outlineWidth = 2;

    ButtonContainer(const ViewEnvironment& environment, QWidget* content, std::function<void()> action,
                    bool isSelected = false, QColor baseColor = Qt::transparent, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    bool isSelected() const { return isSelected_; }
    bool isCurrent() const override { return isSelected_; }
    void setSelected(bool selected);
    QColor baseColor() const { return baseColor_; }
    void setBaseColor(QColor color);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    bool isHovering() const { return isHovering_; }
    // Brings the hover state in line with where the pointer is now. A menu or popover that had
    // the pointer meanwhile may have kept the leave from arriving.
    void updateHover();

    // The colours of the look in the current state.
    QColor selectionColor() const; // primary in the active window, secondaryControl otherwise
    QColor hoverColor() const; // the selection colour when enabled and active, else clear
    QColor fillColor() const;
    QColor outlineColor() const;
    double opacity() const { return environment().isEnabled ? 1.0 : 0.5; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void environmentDidChange() override;
    void activate() override;

private:
    bool hits(QPointF position) const;

    QWidget* content_;
    std::function<void()> action_;
    bool isSelected_;
    QColor baseColor_;
    bool isHovering_ = false;
    bool isPressed_ = false;
    QGraphicsOpacityEffect* opacityEffect_ = nullptr;
};

} // namespace solvandra
