#include "common/ColorScheme.h"

namespace solvandra {

QPalette colorSchemePalette(const BaseColorTheme& color)
{
    const bool dark = color.mode == InterfaceMode::dark;
    QPalette palette = dark ? QPalette(QColor::fromRgbF(0.3, 0.3, 0.3), QColor::fromRgbF(0.2, 0.2, 0.2))
                            : QPalette(QColor::fromRgbF(0.92, 0.92, 0.92), QColor::fromRgbF(0.9, 0.9, 0.9));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color.text);
    palette.setColor(QPalette::Base, dark ? QColor::fromRgbF(0.15, 0.15, 0.15) : QColor(Qt::white));
    palette.setColor(QPalette::Highlight, color.primary);
    palette.setColor(QPalette::Link, color.link);
    return palette;
}

} // namespace solvandra
