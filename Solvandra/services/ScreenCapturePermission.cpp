/*
 * Decides whether other applications' windows are visible, either by asking window capture
 * directly or, given a window list, by finding a window whose name proves that the system reveals
 * names.
 */
#include "services/ScreenCapturePermission.h"

#include "platform/WindowCapture.h"

#include <QFileInfo>

#include <limits>

namespace solvandra {

bool ScreenCapturePermission::isGranted() { return WindowCapture::shared().isAvailable(); }

bool ScreenCapturePermission::isGranted(const std::optional<std::vector<WindowDescription>>& windows,
                                        std::int32_t ownProcessId, const ApplicationLookup& runningApplication)
{
    if (!windows)
        return false;
    for (const WindowDescription& window : *windows) {
        // Owners that are missing or outside the 32-bit range are skipped instead of being
        // truncated into another process's id.
        if (!window.ownerProcessId || *window.ownerProcessId < std::numeric_limits<std::int32_t>::min()
            || *window.ownerProcessId > std::numeric_limits<std::int32_t>::max())
            continue;
        const auto pid = static_cast<std::int32_t>(*window.ownerProcessId);
        if (pid == ownProcessId)
            continue;
        const auto application = runningApplication ? runningApplication(pid) : std::nullopt;
        if (!application || !window.name)
            continue;
        // An application with no known executable path cannot be recognised as the Dock, so its
        // named window counts as proof.
        if (!application->executablePath)
            return true;
        // The Dock's windows are named for everyone.
        if (QFileInfo(*application->executablePath).fileName() == "Dock")
            continue;
        return true;
    }
    return false;
}

} // namespace solvandra
