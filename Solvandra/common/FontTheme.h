#pragma once

#include "base/RawValue.h"

#include <QFont>
#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

enum class FontThemeType { monospace, serif, rounded };

template <> struct RawValues<FontThemeType> {
    static constexpr std::array<std::pair<FontThemeType, std::string_view>, 3> table{{
        {FontThemeType::monospace, "monospace"},
        {FontThemeType::serif, "serif"},
        {FontThemeType::rounded, "rounded"},
    }};
};

// The fonts of the captions, labels and titles. Sizes are in screen points (Qt's
// device-independent pixels), so text is as large as the rest of the interface on every display.
struct FontTheme {
    QString name;
    double caption1FontSize = 11;
    QFont caption1Font;
    double caption2FontSize = 12;
    QFont caption2Font;
    QFont labelFont;
    QFont titleFont;
    double titleFontSize = 16;

    bool operator==(const FontTheme& other) const { return name == other.name; }

    // The entry of the font table, built once at first use (needs the application object).
    static const FontTheme& of(FontThemeType type);
};

} // namespace solvandra
