#pragma once

#include "common/Notifier.h"
#include "common/ColorTheme.h"

namespace solvandra {

// The notices of the theme's two cycle actions (Theme::cycleColorTheme(), Theme::cycleMode()).
class ThemeCycling {
public:
    // "Color theme set to" above a swatch of the theme's primary colour and its name.
    static NoticeContent colorThemeNotice(const BaseColorTheme& theme);
    // "Color mode set to" above "Light" or "Dark" on the theme's background.
    static NoticeContent modeNotice(const BaseColorTheme& theme);
};

} // namespace solvandra
