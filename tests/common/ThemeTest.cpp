/*
 * Checks the colour theme tables and the Theme object's choices. Every colour type has a light and
 * a dark table whose roles apart from primary are fixed per mode, and the tests here compare those
 * tables and a few primaries with a small tolerance. Theme starts as light orange with nothing
 * stored. It reads JSON-string choices from UserDefaults on construction or load(), and writes
 * them only when save() is called. Every write to a published property is republished even when
 * the value is unchanged, and theme equality looks only at name and mode.
 */
#include "common/Theme.h"
#include "support/TestSettings.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;

namespace {

// Channels run from 0 to 1. Alpha defaults to opaque, so table rows for opaque colours can leave
// it out.
struct Rgba {
    double r, g, b, a = 1.0;
};

// Converts to RGB before reading channels, so a colour specified in another colour model still
// compares by red, green and blue. The 0.002 tolerance is about half of one 8-bit step (1/255 ≈
// 0.0039), so only rounding differences pass.
void expectColor(const QColor& actual, Rgba expected, const char* role)
{
    SCOPED_TRACE(role);
    const QColor c = actual.toRgb();
    EXPECT_NEAR(c.redF(), expected.r, 0.002);
    EXPECT_NEAR(c.greenF(), expected.g, 0.002);
    EXPECT_NEAR(c.blueF(), expected.b, 0.002);
    EXPECT_NEAR(c.alphaF(), expected.a, 0.002);
}

// The member pointer lets one table drive the check of every role against both the light and the
// dark theme.
struct RoleCase {
    const char* role;
    QColor BaseColorTheme::*field;
    Rgba light;
    Rgba dark;
};

} // namespace

TEST(Theme, TheModeRolesMatchTheirTableInEveryColourTheme)
{
    // Each role is expected to hold the same values in every colour type; only primary differs
    // between colour themes.
    const std::vector<RoleCase> roles{
        {"background", &BaseColorTheme::background, {0.9, 0.9, 0.9, 0.95}, {0.25, 0.25, 0.25, 0.9}},
        {"control", &BaseColorTheme::control, {0.45, 0.45, 0.45}, {0.2, 0.2, 0.2}},
        {"secondaryControl", &BaseColorTheme::secondaryControl, {0.7, 0.7, 0.7}, {0.8, 0.8, 0.8}},
        {"controlText", &BaseColorTheme::controlText, {1, 1, 1}, {1, 1, 1}},
        {"text", &BaseColorTheme::text, {0, 0, 0}, {1, 1, 1}},
        {"inactiveText", &BaseColorTheme::inactiveText, {0.5, 0.5, 0.5}, {0.75, 0.75, 0.75}},
        {"link", &BaseColorTheme::link, {0, 0.425, 0.85}, {0, 1, 1}},
        {"icon", &BaseColorTheme::icon, {0, 0, 0}, {1, 1, 1}},
        {"badge", &BaseColorTheme::badge, {0, 0, 0}, {1, 1, 1}},
        {"badgeText", &BaseColorTheme::badgeText, {1, 1, 1}, {0, 0, 0}},
        {"gridLine", &BaseColorTheme::gridLine, {0, 0, 0, 0.2}, {0, 0, 0, 0.1}},
    };
    for (auto type : allCases<ColorType>()) {
        const auto& light = Theme::lightThemes().at(type);
        const auto& dark = Theme::darkThemes().at(type);
        EXPECT_EQ(light.mode, InterfaceMode::light);
        EXPECT_EQ(dark.mode, InterfaceMode::dark);
        // A colour type has one display name shared by its light and dark variants.
        EXPECT_EQ(light.name, dark.name);
        for (const auto& role : roles) {
            expectColor(light.*role.field, role.light, role.role);
            expectColor(dark.*role.field, role.dark, role.role);
        }
    }
}

TEST(Theme, PrimariesCarryTheHueOfEachColourTheme)
{
    struct Case {
        ColorType type;
        const char* name;
        Rgba dark;
    };
    const std::vector<Case> cases{
        {ColorType::red, "Red", {0.9, 0, 0}},
        {ColorType::orange, "Orange", {0.9, 0.45, 0}},
        {ColorType::yellow, "Yellow", {0.75, 0.675, 0}},
        {ColorType::green, "Green", {0.125, 0.75, 0}},
        {ColorType::blue, "Blue", {0.2016, 0.5126, 0.72}},
        {ColorType::purple, "Purple", {0.69, 0.1932, 0.69}},
        {ColorType::pink, "Pink", {0.9, 0.18, 0.564}},
    };
    // Dark primaries are checked channel by channel for all seven colour types.
    for (const auto& c : cases) {
        EXPECT_EQ(Theme::darkThemes().at(c.type).name, c.name);
        expectColor(Theme::darkThemes().at(c.type).primary, c.dark, c.name);
    }
    expectColor(Theme::lightThemes().at(ColorType::red).primary, {0.99, 0.35, 0.29}, "light red");
    expectColor(Theme::lightThemes().at(ColorType::blue).primary, {0.5, 0.6833, 1}, "light blue");
    expectColor(Theme::lightThemes().at(ColorType::purple).primary, {0.8917, 0.35, 1}, "light purple");
    expectColor(Theme::lightThemes().at(ColorType::pink).primary, {1, 0.5, 0.75}, "light pink");
    // The named system hues: an orange, a yellow and a green, opaque.
    const QColor orange = Theme::lightThemes().at(ColorType::orange).primary;
    // hueF is a fraction of the colour wheel, so multiplying by 360 gives degrees. Orange must lie
    // between 25 and 45 degrees, yellow between 38 and 58, and green between 113 and 143.
    EXPECT_NEAR(orange.hueF() * 360, 35, 10);
    EXPECT_EQ(orange.alphaF(), 1.0);
    EXPECT_NEAR(Theme::lightThemes().at(ColorType::yellow).primary.hueF() * 360, 48, 10);
    EXPECT_NEAR(Theme::lightThemes().at(ColorType::green).primary.hueF() * 360, 128, 15);
}

TEST(Theme, FirstLaunchIsLightOrange)
{
    // With nothing stored under the theme keys, a freshly built Theme must fall back to its
    // defaults.
    test::ScopedSettings settings;
    Theme theme;
    EXPECT_EQ(theme.colorType().get(), ColorType::orange);
    EXPECT_EQ(theme.mode().get(), InterfaceMode::light);
    EXPECT_EQ(theme.color()->name, "Orange");
    EXPECT_EQ(theme.color()->primary, Theme::lightThemes().at(ColorType::orange).primary);
    EXPECT_EQ(theme.color()->text, QColor(Qt::black));
    EXPECT_EQ(theme.font()->name, "Monospace");
    EXPECT_EQ(Theme::cornerRadius, 6);
}

TEST(Theme, StoredChoicesLoadAndUnreadableOnesGiveTheDefaults)
{
    test::ScopedSettings settings;
    // Stored values are JSON strings, hence the inner quotes. Violet is not a colour type, so the
    // colour falls back to orange, while the valid dark mode is still honoured on its own.
    UserDefaults::standard().set("theme.color", "\"violet\"");
    UserDefaults::standard().set("theme.mode", "\"dark\"");
    Theme theme;
    EXPECT_EQ(theme.colorType().get(), ColorType::orange);
    EXPECT_EQ(theme.color().get(), Theme::darkThemes().at(ColorType::orange));
    expectColor(theme.color()->primary, {0.9, 0.45, 0}, "dark orange");

    UserDefaults::standard().set("theme.color", "\"pink\"");
    UserDefaults::standard().set("theme.mode", "light"); // not JSON: reads as the default
    // load() rereads both keys. The unquoted mode is unreadable, so the mode drops from dark back
    // to the light default instead of keeping its previous value.
    theme.load();
    EXPECT_EQ(theme.color()->name, "Pink");
    EXPECT_EQ(theme.mode().get(), InterfaceMode::light);
}

TEST(Theme, ChangingTheModeKeepsTheColourThemeAndEveryWriteRepublishesTheColour)
{
    test::ScopedSettings settings;
    Theme theme;
    std::vector<BaseColorTheme> published;
    int announcements = 0;
    // A new subscription delivers the current value at once, so published already holds one entry
    // before any write.
    auto colors = theme.color().publisher().sink([&](const BaseColorTheme& c) { published.push_back(c); });
    auto changes = theme.objectWillChange.sink([&](Void) { ++announcements; });

    theme.setMode(InterfaceMode::dark);
    // Two entries: the initial delivery plus the colour republished because the mode changed.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published.back().name, "Orange");
    EXPECT_EQ(published.back().mode, InterfaceMode::dark);
    EXPECT_EQ(theme.color()->text, QColor(Qt::white));

    theme.setColorType(ColorType::orange); // the same value again
    // Writing the colour type it already has still republishes the colour, so no equality check
    // suppresses the write.
    EXPECT_EQ(published.size(), 3u);
    EXPECT_EQ(announcements, 4); // mode, colour, colour type, colour
}

TEST(Theme, SaveWritesModeAndColourAsJsonStrings)
{
    test::ScopedSettings settings;
    Theme theme;
    theme.setColorType(ColorType::purple);
    theme.setMode(InterfaceMode::dark);
    // Setters change only the in-memory state; nothing reaches UserDefaults until save().
    EXPECT_FALSE(UserDefaults::standard().contains("theme.color")); // only at quit
    theme.save();
    EXPECT_EQ(UserDefaults::standard().object("theme.color")->toString(), "\"purple\"");
    EXPECT_EQ(UserDefaults::standard().object("theme.mode")->toString(), "\"dark\"");
    // A second Theme built afterwards reads back exactly the dark purple table, which closes the
    // round trip.
    Theme reloaded;
    EXPECT_EQ(reloaded.color().get(), Theme::darkThemes().at(ColorType::purple));
}

TEST(Theme, ThemesCompareByNameAndModeAndFontThemesByName)
{
    // Changing the primary leaves the theme equal to the original, because equality looks only at
    // name and mode.
    BaseColorTheme recoloured = Theme::lightThemes().at(ColorType::blue);
    recoloured.primary = Qt::red;
    EXPECT_EQ(recoloured, Theme::lightThemes().at(ColorType::blue));
    EXPECT_NE(Theme::lightThemes().at(ColorType::blue), Theme::darkThemes().at(ColorType::blue));

    const auto& mono = FontTheme::of(FontThemeType::monospace);
    EXPECT_EQ(mono.caption1FontSize, 11);
    EXPECT_EQ(mono.caption2Font.pixelSize(), 12);
    EXPECT_EQ(mono.titleFont.pixelSize(), 16);
    // The monospace caption font uses the platform's fixed-width system family.
    EXPECT_EQ(mono.caption1Font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_NE(mono, FontTheme::of(FontThemeType::serif));
}
