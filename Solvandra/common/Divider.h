#pragma once

#include "common/EnvironmentView.h"

namespace solvandra {

// A one-point rule across the width (horizontal) or the height (vertical) it is given, in the
// theme's text colour at low opacity, like the hairline under a window's title row.
class Divider : public EnvironmentView {
public:
    explicit Divider(const ViewEnvironment& environment, QWidget* parent = nullptr);
    Divider(const ViewEnvironment& environment, Qt::Orientation orientation, QWidget* parent = nullptr);

    QColor lineColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace solvandra
