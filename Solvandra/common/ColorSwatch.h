#pragma once

#include "common/ColorTheme.h"
#include "common/EnvironmentView.h"

#include <QColor>

#include <optional>

namespace solvandra {

// A colour theme's primary colour in the theme's current mode: a 14-point square in a 16-point
// frame. Without a colour type it shows the theme's own.
class ColorSwatch : public EnvironmentView {
public:
    ColorSwatch(const ViewEnvironment& environment, std::optional<ColorType> type, QWidget* parent = nullptr);

    QColor color() const;
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ColorType> type_;
};

} // namespace solvandra
