/*
 * Holds the shared appearance as published values and stores the mode and colour type through two
 * defaults keys. Each setter recomputes color_ from the pair, so after any setter the colour
 * matches the latest mode and colour type.
 */
#include "common/Theme.h"

#include "base/DefaultsJson.h"

namespace solvandra {

// The theme's settings stored as JSON.
template struct DefaultsCoding<ColorType>;
template struct DefaultsCoding<InterfaceMode>;

const DefaultsKey<ColorType>& Theme::Keys::color()
{
    static const DefaultsKey<ColorType> key{"theme.color", ColorType::orange};
    return key;
}

const DefaultsKey<InterfaceMode>& Theme::Keys::mode()
{
    static const DefaultsKey<InterfaceMode> key{"theme.mode", InterfaceMode::light};
    return key;
}

Theme& Theme::shared()
{
    // Lives to the end of the process, like every shared object of the application.
    static Theme* theme = new Theme;
    return *theme;
}

// The initial red theme lasts only until load() runs in the body, which replaces it with the
// stored choice or the defaults.
Theme::Theme()
    : color_(lightThemes().at(ColorType::red), &objectWillChange),
      colorType_(ColorType::red, &objectWillChange),
      mode_(InterfaceMode::light, &objectWillChange),
      font_(FontTheme::of(FontThemeType::monospace), &objectWillChange)
{
    load();
}

void Theme::setColorType(ColorType type)
{
    colorType_ = type;
    updateColor();
}

void Theme::setMode(InterfaceMode mode)
{
    mode_ = mode;
    updateColor();
}

void Theme::load()
{
    // The mode is set before the colour type. Each setter recomputes the colour, so the colour is
    // resolved twice, and the final value uses both stored choices.
    setMode(Keys::mode().read());
    setColorType(Keys::color().read());
}

void Theme::save() const
{
    Keys::mode().write(mode_);
    Keys::color().write(colorType_);
}

void Theme::updateColor() { color_ = colorTheme(mode_, colorType_); }

} // namespace solvandra
