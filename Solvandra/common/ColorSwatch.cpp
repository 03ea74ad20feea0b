/*
 * Paints a 14-point square in the primary colour of a colour theme, inside a fixed 16-point frame.
 * The colour is looked up from the current mode's table on each paint, so the swatch follows mode
 * changes.
 */
#include "common/ColorSwatch.h"

#include "common/Theme.h"

#include <QPainter>

namespace solvandra {

ColorSwatch::ColorSwatch(const ViewEnvironment& environment, std::optional<ColorType> type, QWidget* parent)
    : EnvironmentView(environment, parent), type_(type)
{
    setFixedSize(16, 16);
}

QColor ColorSwatch::color() const
{
    const Theme& theme = this->theme();
    const ColorType type = type_.value_or(theme.colorType().get());
    const auto& table = theme.mode().get() == InterfaceMode::dark ? Theme::darkThemes() : Theme::lightThemes();
    return table.at(type).primary;
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(1, 1, 14, 14), color());
}

} // namespace solvandra
