#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace solvandra {

// Whether the application may look at other applications' windows.
class ScreenCapturePermission {
public:
    // On X11 any client may read the screen: capture is possible when a display with the
    // Composite extension is reachable.
    static bool isGranted();

    // One window of a window list, as far as the rule needs it.
    struct WindowDescription {
        std::optional<std::int64_t> ownerProcessId;
        std::optional<QString> name;
    };
    // A running application: where its executable is, when that is known.
    struct RunningApplication {
        std::optional<QString> executablePath;
    };
    using ApplicationLookup = std::function<std::optional<RunningApplication>(std::int32_t processId)>;

    // The rule for systems that hide other applications' window names without the permission:
    // a named window of another running application (the Dock's excepted) proves it. No list
    // proves nothing.
    static bool isGranted(const std::optional<std::vector<WindowDescription>>& windows, std::int32_t ownProcessId,
                          const ApplicationLookup& runningApplication);
};

} // namespace solvandra
