#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace solvandra {

// How a colour that could not be read (nothing readable lay there) is shown wherever a tool shows
// a colour: never as black, which is a colour the screen may well hold.

// An area: a grey checker, plainly no colour of the screen.
void fillUnknown(QPainter& painter, const QRectF& rect);
// An area in the colour, or the checker where there is none.
void fillColor(QPainter& painter, const QRectF& rect, const std::optional<QColor>& color);
// A text about the colour (its value in any format, its contrast): a dash.
QString unknownColorText();

} // namespace solvandra
