/*
 * Builds the light and dark tables of colour themes. Each table copies one set of mode-dependent
 * roles into all seven colour types and sets only the primary colour per type. Each table is built
 * on its first call into a function-local static and then returned by reference. themes() and
 * colorTheme() pick a table by mode and look a type up in it. The touch-bar roles read the
 * application palette only at the moment a table is built.
 */
#include "common/ColorTheme.h"

#include <QGuiApplication>
#include <QPalette>

namespace solvandra {

namespace {

QColor grey(double white, double opacity = 1.0) { return QColor::fromRgbF(white, white, white, opacity); }
QColor rgb(double r, double g, double b) { return QColor::fromRgbF(r, g, b); }
QColor hsb(int degrees, double saturation, double brightness)
{
    // The hue is given in degrees and divided by 360 because fromHsvF takes it in the 0–1 range:
    // 210° becomes 0.583.
    return QColor::fromHsvF(degrees / 360.0, saturation, brightness).toRgb();
}

// The desktop's named colours. Linux has no system palette of hues, so these are the common
// interface-guideline values of those names.
const QColor systemOrange = QColor(0xFF, 0x95, 0x00);
const QColor systemYellow = QColor(0xFF, 0xCC, 0x00);
const QColor systemGreen = QColor(0x28, 0xCD, 0x41);

// The desktop's control colours come from the application palette when there is one.
QColor controlColor()
{
    // Without a QGuiApplication there is no palette to ask, so a table built before the
    // application exists gets plain white here.
    return QGuiApplication::instance() ? QGuiApplication::palette().color(QPalette::Button) : grey(1.0);
}
QColor selectedControlColor()
{
    return QGuiApplication::instance() ? QGuiApplication::palette().color(QPalette::Highlight) : rgb(0.7, 0.84, 1.0);
}

BaseColorTheme lightRoles()
{
    BaseColorTheme theme;
    theme.mode = InterfaceMode::light;
    theme.background = grey(0.9, 0.95);
    theme.control = grey(0.45);
    theme.secondaryControl = grey(0.7);
    theme.controlText = Qt::white;
    theme.text = Qt::black;
    theme.inactiveText = grey(0.5);
    theme.link = hsb(210, 1.0, 0.85);
    theme.icon = Qt::black;
    theme.badge = Qt::black;
    theme.badgeText = Qt::white;
    theme.gridLine = QColor::fromRgbF(0, 0, 0, 0.2);
    theme.touchBarControl = controlColor();
    theme.touchBarSelectedControl = selectedControlColor();
    return theme;
}

BaseColorTheme darkRoles()
{
    BaseColorTheme theme;
    theme.mode = InterfaceMode::dark;
    theme.background = grey(0.25, 0.9);
    theme.control = grey(0.2);
    theme.secondaryControl = grey(0.8);
    theme.controlText = Qt::white;
    theme.text = Qt::white;
    theme.inactiveText = grey(0.75);
    theme.link = hsb(180, 1.0, 1.0);
    theme.icon = Qt::white;
    theme.badge = Qt::white;
    theme.badgeText = Qt::black;
    theme.gridLine = grey(0, 0.1);
    theme.touchBarControl = controlColor();
    theme.touchBarSelectedControl = selectedControlColor();
    return theme;
}

ColorThemeTable makeTable(const BaseColorTheme& roles, const std::array<QColor, 7>& primaries)
{
    ColorThemeTable table;
    // Walking the RawValues table visits all seven types in declaration order, so each one gets an
    // entry.
    for (const auto& [type, raw] : RawValues<ColorType>::table) {
        BaseColorTheme theme = roles;
        theme.name = displayName(type);
        // The enum's value indexes the primaries array, so the colours must be listed in
        // declaration order: blue (value 4) takes primaries[4].
        theme.primary = primaries[static_cast<std::size_t>(type)];
        table.emplace(type, theme);
    }
    return table;
}

} // namespace

QString displayName(InterfaceMode mode) { return mode == InterfaceMode::dark ? "Dark" : "Light"; }

QString displayName(ColorType type)
{
    switch (type) {
    case ColorType::red:
        return "Red";
    case ColorType::orange:
        return "Orange";
    case ColorType::yellow:
        return "Yellow";
    case ColorType::green:
        return "Green";
    case ColorType::blue:
        return "Blue";
    case ColorType::purple:
        return "Purple";
    case ColorType::pink:
        return "Pink";
    }
    // Reached only for a value outside the seven cases, which gets an empty name.
    return {};
}

const ColorThemeTable& lightThemes()
{
    static const ColorThemeTable table = makeTable(lightRoles(),
                                                   {rgb(0.99, 0.35, 0.29), systemOrange, systemYellow, systemGreen,
                                                    hsb(218, 0.5, 1.0), hsb(290, 0.65, 1.0), hsb(330, 0.5, 1.0)});
    return table;
}

const ColorThemeTable& darkThemes()
{
    static const ColorThemeTable table =
        makeTable(darkRoles(),
                  {hsb(0, 1.0, 0.9), hsb(30, 1.0, 0.9), hsb(54, 1.0, 0.75), hsb(110, 1.0, 0.75), hsb(204, 0.72, 0.72),
                   hsb(300, 0.72, 0.69), hsb(328, 0.8, 0.9)});
    return table;
}

const ColorThemeTable& themes(InterfaceMode mode) { return mode == InterfaceMode::dark ? darkThemes() : lightThemes(); }

// at() throws std::out_of_range for a missing key; both tables hold every declared type.
const BaseColorTheme& colorTheme(InterfaceMode mode, ColorType type) { return themes(mode).at(type); }

QColor panelBackground(const BaseColorTheme& theme)
{
    // Only alpha changes: the light background grey(0.9, 0.95) comes back as grey 0.9 at full
    // opacity.
    QColor opaque = theme.background;
    opaque.setAlphaF(1.0);
    return opaque;
}

} // namespace solvandra
