#pragma once

// Picks the desktop layer's back end: the only place that names the back ends. The X11 one while
// Qt runs on xcb, unless SOLVANDRA_PLATFORM=null forces the null one; the null one on any other Qt
// platform (offscreen in the tests), which has no X server to talk to.
#include <QString>

#include <optional>
#include <string>

namespace solvandra {

class Backend;

enum class PlatformBackend { null, x11 };

// The back end in use: Qt's platform is asked each time, as it exists only once the application
// object does; the environment is read once.
PlatformBackend platformBackend();
Backend& backend();

// The back end a SOLVANDRA_PLATFORM value asks for: none when it is empty or unset (the default
// applies); a one-line message in *error when it names no back end.
std::optional<PlatformBackend> requestedPlatformBackend(const QString& value, QString* error);
// The one in the environment; an unknown value counts as unset (main stops on it first).
std::optional<PlatformBackend> requestedPlatformBackend();

// Before the application object exists: checks SOLVANDRA_PLATFORM and, unless another Qt platform
// or the null back end was asked for, that the X server (XWayland under Wayland) can be reached,
// and has Qt use it. Not ok with a line for the user when the launch must stop; ok with a note for
// the user, or none.
struct PlatformStart {
    bool ok = true;
    std::string message;
};
PlatformStart preparePlatform();

// Whether a system tray that is missing now may start later: Qt's X11 tray icon docks into any tray
// that takes the desktop's tray selection, also one that starts after it.
bool trayMayStartLater();

// Whether Qt's platform stacks windows at all (the offscreen one of the unit tests does not).
bool windowsCanBeRaised();

} // namespace solvandra
