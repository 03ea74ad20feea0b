/*
 * Chooses the back end from SOLVANDRA_PLATFORM and Qt's platform name, asking Qt again on each
 * call, and before the application exists checks the X display and pins Qt to xcb.
 */
#include "platform/PlatformLoader.h"

#include "platform/x11/X11DisplayConnection.h"
#include "platform/NullBackend.h"
#include "platform/x11/X11Backend.h"

#include <QGuiApplication>

namespace solvandra {

std::optional<PlatformBackend> requestedPlatformBackend(const QString& value, QString* error)
{
    // Empty is not an error: the default applies and *error stays untouched.
    if (value.isEmpty())
        return std::nullopt;
    if (value == QLatin1String("x11"))
        return PlatformBackend::x11;
    if (value == QLatin1String("null"))
        return PlatformBackend::null;
    if (error)
        *error = QStringLiteral("SOLVANDRA_PLATFORM is \"%1\"; it must be \"x11\" or \"null\"").arg(value);
    return std::nullopt;
}

std::optional<PlatformBackend> requestedPlatformBackend()
{
    return requestedPlatformBackend(qEnvironmentVariable("SOLVANDRA_PLATFORM"), nullptr);
}

PlatformBackend platformBackend()
{
    // Read once for the process; an invalid value counts as unset here.
    static const std::optional<PlatformBackend> requested = requestedPlatformBackend();
    if (requested == PlatformBackend::null)
        return PlatformBackend::null;
    // Example: on Qt's offscreen platform, with no null request, the answer is still the null back
    // end.
    return QGuiApplication::platformName() == QLatin1String("xcb") ? PlatformBackend::x11 : PlatformBackend::null;
}

Backend& backend()
{
    // Both keep no state of their own: which one answers may change once the application object
    // exists.
    static NullBackend null;
    static x11::X11Backend x11;
    if (platformBackend() == PlatformBackend::x11)
        return x11;
    return null;
}

PlatformStart preparePlatform()
{
    QString error;
    const auto requested = requestedPlatformBackend(qEnvironmentVariable("SOLVANDRA_PLATFORM"), &error);
    if (!error.isEmpty())
        return {false, "solvandra: " + error.toStdString()};
    // The tools capture and overlay X11 windows: X11 unless another Qt platform or the null back
    // end was asked for explicitly.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Example: QT_QPA_PLATFORM=wayland gives ok with no message and no X check.
    if (requested == PlatformBackend::null || !(platform.isEmpty() || platform == "xcb"))
        return {};
    const DisplayCheck check = checkX11Display();
    if (!check.usable)
        return {false, check.message};
    // Set only once the X display proved usable.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The check's message is passed on only when the server is XWayland.
    return {true, check.viaXWayland ? check.message : std::string()};
}

bool trayMayStartLater() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool windowsCanBeRaised()
{
    // Cached on the first call, unlike trayMayStartLater(), which asks Qt each time.
    static const bool supported = QGuiApplication::platformName() != QLatin1String("offscreen");
    return supported;
}

} // namespace solvandra
