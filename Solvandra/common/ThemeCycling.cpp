/*
 * Implements Theme's two cycle actions and the notices they show. Each action steps its value with
 * next(), which recomputes the colour through the setter, and then shows a notice built from the
 * resulting colour theme.
 */
#include "common/ThemeCycling.h"

#include "common/EnumCycling.h"
#include "common/Theme.h"

namespace solvandra {

NoticeContent ThemeCycling::colorThemeNotice(const BaseColorTheme& theme)
{
    return Notifier::iconNotice(QStringLiteral("status-item"),
                                ColorThemeValue{QStringLiteral("Color theme set to"), theme});
}

NoticeContent ThemeCycling::modeNotice(const BaseColorTheme& theme)
{
    return Notifier::iconNotice(QStringLiteral("status-item"),
                                ModeValue{QStringLiteral("Color mode set to"), displayName(theme.mode), theme});
}

// The theme changes in memory only; it is written when the application quits.
void Theme::cycleColorTheme()
{
    // The notice is built after setColorType, so it describes the theme just selected.
    setColorType(next(colorType_.get()));
    Notifier::shared().show(3, ThemeCycling::colorThemeNotice(color_.get()));
}

void Theme::cycleMode()
{
    setMode(next(mode_.get()));
    Notifier::shared().show(3, ThemeCycling::modeNotice(color_.get()));
}

} // namespace solvandra
