#pragma once

#include "common/ColorTheme.h"
#include "base/Cancellable.h"

#include <QPalette>

namespace solvandra {

class Theme;

// The palette of the desktop's own controls (lists, pop-up buttons, sliders) in the theme's
// light or dark colour scheme, with the theme's text and accent colours, so they follow the
// application's theme rather than the desktop's.
QPalette colorSchemePalette(const BaseColorTheme& color);

// Keeps the stock dialogs (alerts, file panels) in the theme's colours, light or dark, from now
// until the returned subscription ends.
Cancellable dialogsFollowTheme(const Theme& theme);

} // namespace solvandra
