/*
 * Builds the three font themes once, each from the system font in one design, and hands them out
 * by type. Caption and title sizes come from the struct's defaults. The label font is the standard
 * design at 11 in every theme.
 */
#include "common/FontTheme.h"

#include <QFontDatabase>

#include <map>

namespace solvandra {

namespace {

enum class Design { monospaced, serif, rounded, standard };

QFont systemFont(Design design, double size)
{
    QFont font;
    switch (design) {
    case Design::monospaced:
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        break;
    case Design::serif:
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        // A generic family name with a serif style hint lets font matching pick the platform's
        // serif face.
        font.setFamily(QStringLiteral("serif"));
        font.setStyleHint(QFont::Serif);
        break;
    case Design::rounded: // desktops have no rounded design of their system font
    case Design::standard:
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        break;
    }
    // Resets whatever weight the system font carries, so every theme starts from normal weight.
    font.setWeight(QFont::Normal);
    // The cast truncates fractional sizes: 11.5 would become 11.
    font.setPixelSize(static_cast<int>(size));
    return font;
}

FontTheme makeTheme(const QString& name, Design design)
{
    FontTheme theme;
    theme.name = name;
    theme.caption1Font = systemFont(design, theme.caption1FontSize);
    theme.caption2Font = systemFont(design, theme.caption2FontSize);
    theme.labelFont = systemFont(Design::standard, 11);
    theme.titleFont = systemFont(design, theme.titleFontSize);
    return theme;
}

} // namespace

const FontTheme& FontTheme::of(FontThemeType type)
{
    // The static local is built on the first call only; at() throws std::out_of_range for a type
    // missing from the table.
    static const std::map<FontThemeType, FontTheme> table{
        {FontThemeType::monospace, makeTheme("Monospace", Design::monospaced)},
        {FontThemeType::serif, makeTheme("Serif", Design::serif)},
        {FontThemeType::rounded, makeTheme("Rounded", Design::rounded)},
    };
    return table.at(type);
}

} // namespace solvandra
