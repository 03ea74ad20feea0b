/*
 * Builds a converter from the primary screen's Qt geometry. It falls back to an empty frame when
 * there is no GUI application or no primary screen.
 */
#include "platform/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

namespace solvandra {

ScreenCoordinates ScreenCoordinates::current()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (auto* screen = QGuiApplication::primaryScreen())
            return ScreenCoordinates(screen->geometry());
    }
    return ScreenCoordinates(QRectF());
}

} // namespace solvandra
