#include "platform/StartupNotification.h"

#include "platform/WindowSystem.h"
#include "platform/x11/X11StartupNotification.h"

#include <QGuiApplication>

namespace solvandra {

void completeStartupNotification(const QByteArray& startupId)
{
    if (startupId.isEmpty() || platformBackend() != PlatformBackend::x11)
        return;
    x11::sendStartupRemove(startupId);
}

} // namespace solvandra
