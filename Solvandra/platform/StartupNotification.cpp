#include "platform/StartupNotification.h"

#include "platform/x11/X11StartupNotification.h"

#include <QGuiApplication>

namespace solvandra {

void completeStartupNotification(const QByteArray& startupId)
{
    if (startupId.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    x11::sendStartupRemove(startupId);
}

} // namespace solvandra
