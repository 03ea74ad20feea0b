#pragma once

#include "common/EnvironmentView.h"

namespace solvandra {

// A 6-point dot that shows whether its window is the active one: primary when active,
// secondaryControl otherwise. It takes 14 by 6 points in a row (4 points on either side).
class Dot : public EnvironmentView {
public:
    static constexpr int diameter = 6;
    static constexpr int sidePadding = 4;

    explicit Dot(const ViewEnvironment& environment, QWidget* parent = nullptr);

    QColor fillColor() const;
    QSize sizeHint() const override { return {diameter + 2 * sidePadding, diameter}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace solvandra
