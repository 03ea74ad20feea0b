#include "common/ColorScheme.h"

#include "common/Theme.h"
#include "platform/DialogAppearance.h"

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
    // A disabled control reads as such in both modes.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, color.inactiveText);
    return palette;
}

Cancellable dialogsFollowTheme(const Theme& theme)
{
    // The colours arrive before the theme holds them: the palette is made from the ones delivered.
    return theme.color().publisher().sink(
        [](const BaseColorTheme& color) { DialogAppearance::setPalette(colorSchemePalette(color)); });
}

} // namespace solvandra
