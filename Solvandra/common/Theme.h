#pragma once

#include "common/ColorTheme.h"
#include "common/FontTheme.h"
#include "base/DefaultsKey.h"
#include "base/Published.h"

namespace solvandra {

// The appearance every window draws with: colour theme, light or dark mode, fonts and the corner
// radius of rounded shapes. Views read it and redraw when it announces a change.
class Theme {
public:
    struct Keys {
        static const DefaultsKey<ColorType>& color();
        static const DefaultsKey<InterfaceMode>& mode();
    };

    static Theme& shared();
    static const ColorThemeTable& lightThemes() { return solvandra::lightThemes(); }
    static const ColorThemeTable& darkThemes() { return solvandra::darkThemes(); }

    // Starts red and light, then loads the stored choice (orange and light when none).
    Theme();
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    ObjectWillChange objectWillChange;

    const Published<BaseColorTheme>& color() const { return color_; }
    const Published<ColorType>& colorType() const { return colorType_; }
    const Published<InterfaceMode>& mode() const { return mode_; }
    const Published<FontTheme>& font() const { return font_; }
    static constexpr double cornerRadius = 6;

    // Every write recomputes color, also when the value is the one already held.
    void setColorType(ColorType type);
    void setMode(InterfaceMode mode);

    void load();
    void save() const;
    // Step to the next colour theme or mode and confirm it in a notice (ThemeCycling.cpp).
    void cycleColorTheme();
    void cycleMode();
    void updateColor();

private:
    Published<BaseColorTheme> color_;
    Published<ColorType> colorType_;
    Published<InterfaceMode> mode_;
    Published<FontTheme> font_;
};

} // namespace solvandra
