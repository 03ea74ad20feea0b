/*
 * Forwards a non-empty startup id to the platform back end; an empty id does nothing.
 */
#include "platform/StartupNotification.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

namespace solvandra {

void completeStartupNotification(const QByteArray& startupId)
{
    if (!startupId.isEmpty())
        backend().completeStartup(startupId);
}

} // namespace solvandra
