/*
 * Marks a window with a boolean dynamic property and reads it back; a null window is never marked
 * and reads as not keeping Escape.
 */
#include "keyboard/EscapeKey.h"

#include <QObject>
#include <QVariant>

namespace solvandra {

namespace {
constexpr const char* keepsEscapeProperty = "solvandra.keepsOwnEscape";
}

void keepOwnEscape(QObject* window, bool keep)
{
    if (window)
        window->setProperty(keepsEscapeProperty, keep);
}

bool keepsOwnEscape(const QObject* window) { return window && window->property(keepsEscapeProperty).toBool(); }

} // namespace solvandra
