#pragma once

#include "base/RawValue.h"

#include <QColor>
#include <QString>

#include <array>
#include <map>
#include <string_view>
#include <utility>

namespace solvandra {

// The seven colour themes.
enum class ColorType { red, orange, yellow, green, blue, purple, pink };

template <> struct RawValues<ColorType> {
    static constexpr std::array<std::pair<ColorType, std::string_view>, 7> table{{
        {ColorType::red, "red"},
        {ColorType::orange, "orange"},
        {ColorType::yellow, "yellow"},
        {ColorType::green, "green"},
        {ColorType::blue, "blue"},
        {ColorType::purple, "purple"},
        {ColorType::pink, "pink"},
    }};
};

enum class InterfaceMode { light, dark };

template <> struct RawValues<InterfaceMode> {
    static constexpr std::array<std::pair<InterfaceMode, std::string_view>, 2> table{{
        {InterfaceMode::light, "light"},
        {InterfaceMode::dark, "dark"},
    }};
};

// "Light" or "Dark", as notices show the mode.
QString displayName(InterfaceMode mode);
// The display name of the colour theme ("Red", "Orange", ...).
QString displayName(ColorType type);

// One colour theme: sixteen roles. Only primary depends on the colour type; every other role
// depends on the mode alone.
struct BaseColorTheme {
    QString name;
    InterfaceMode mode = InterfaceMode::light;
    QColor primary;
    QColor background;
    QColor control;
    QColor secondaryControl;
    QColor controlText;
    QColor text;
    QColor inactiveText;
    QColor link;
    QColor icon;
    QColor badge;
    QColor badgeText;
    QColor gridLine;
    QColor touchBarControl;
    QColor touchBarSelectedControl;

    // Themes are told apart by name and mode; the colours take no part.
    bool operator==(const BaseColorTheme& other) const { return name == other.name && mode == other.mode; }
};

// The one implementation of a colour theme; views read roles through this name.
using ColorTheme = BaseColorTheme;

using ColorThemeTable = std::map<ColorType, BaseColorTheme>;

// The tables of the light and the dark themes, built once at first use. Every table holds all
// seven colour types.
const ColorThemeTable& lightThemes();
const ColorThemeTable& darkThemes();
const ColorThemeTable& themes(InterfaceMode mode);
const BaseColorTheme& colorTheme(InterfaceMode mode, ColorType type);

// The fill of the palette, the tool panels, popovers, tooltips and content windows: the
// background role made opaque. Nothing on X11 blurs what lies behind a window, so a translucent
// fill would show the windows behind sharply through the text; only overlays over the screen's
// content and notices keep the translucent role.
QColor panelBackground(const BaseColorTheme& theme);

} // namespace solvandra
