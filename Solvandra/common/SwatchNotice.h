#pragma once

#include "common/Notifier.h"
#include "services/Color.h"

#include <QString>

namespace solvandra {

// Which role of the theme outlines the swatch.
enum class SwatchOutline { control, gridLine };

// A notice message about one colour: a row of a 16-point square filled with the colour (outlined
// with one point in the theme's role) and a text, above a caption line; the whole in the theme's
// caption font. Its record text is the text, a blank and the caption.
NoticeMessage swatchMessage(const Color& color, const QString& text, const QString& caption, SwatchOutline outline);

} // namespace solvandra
