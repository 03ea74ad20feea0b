#pragma once

#include "common/FocusableView.h"

#include <functional>

class QLabel;

namespace solvandra {

// One tab label of the tour's title row: the title at its natural size, inset by 8 beside and 4
// above and below, on a rounded fill while selected (primary in the active window,
// secondaryControl otherwise). The whole rectangle takes the click; the pointer shows a hand over
// it, and Space or Return while it has the keyboard focus.
class TabItem : public FocusableView {
public:
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 4;

    TabItem(const ViewEnvironment& environment, const QString& title, std::function<void()> action,
            QWidget* parent = nullptr);

    QString title() const;
    bool isSelected() const { return selected_; }
    bool isCurrent() const override { return selected_; }
    void setSelected(bool selected);
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void activate() override;

private:
    QLabel* label_;
    std::function<void()> action_;
    bool selected_ = false;
    bool pressed_ = false;
};

} // namespace solvandra
