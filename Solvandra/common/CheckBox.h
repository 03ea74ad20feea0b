#pragma once

#include <QCheckBox>

namespace solvandra {

// A check box whose keyboard focus shows as clearly as on the other controls: a ring in the text
// colour round the box and its title, FocusableView's width, instead of the style's faint one.
class CheckBox : public QCheckBox {
public:
    // The room kept round the box and title for the ring.
    static constexpr int ringMargin = 3;

    explicit CheckBox(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace solvandra
