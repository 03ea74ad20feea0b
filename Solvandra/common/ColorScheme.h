#pragma once

#include "common/ColorTheme.h"

#include <QPalette>

namespace solvandra {

// The palette of the desktop's own controls (lists, pop-up buttons, sliders) in the theme's
// light or dark colour scheme, with the theme's text and accent colours, so they follow the
// application's theme rather than the desktop's.
QPalette colorSchemePalette(const BaseColorTheme& color);

} // namespace solvandra
