#include "platform/DisplayID.h"

#include "platform/WindowSystem.h"
#include "platform/x11/X11Displays.h"

#include <QGuiApplication>

namespace solvandra {

namespace {

std::function<std::optional<std::uint32_t>(const ScreenInfo&)>& installed()
{
    static std::function<std::optional<std::uint32_t>(const ScreenInfo&)> lookup;
    return lookup;
}

std::function<std::optional<DisplayPlacement>(const ScreenInfo&)>& installedPlacement()
{
    static std::function<std::optional<DisplayPlacement>(const ScreenInfo&)> lookup;
    return lookup;
}

} // namespace

std::optional<std::uint32_t> displayID(const ScreenInfo& screen)
{
    if (installed())
        return installed()(screen);
    if (platformBackend() != PlatformBackend::x11)
        return std::nullopt;
    return x11DisplayID(screen.name);
}

std::optional<DisplayPlacement> displayPlacement(const ScreenInfo& screen)
{
    if (installedPlacement())
        return installedPlacement()(screen);
    if (installed()) {
        const auto id = installed()(screen);
        return id ? std::optional<DisplayPlacement>(DisplayPlacement{*id, {0, 0}}) : std::nullopt;
    }
    if (platformBackend() != PlatformBackend::x11)
        return std::nullopt;
    const auto placement = x11DisplayPlacement(screen.name);
    if (!placement)
        return std::nullopt;
    // Pixels of the root window (y down) to points from the display's lower-left corner.
    const double scale = screen.backingScaleFactor > 0 ? screen.backingScaleFactor : 1;
    const X11DisplayArea& display = placement->display;
    const X11DisplayArea& shown = placement->screen;
    return DisplayPlacement{
        placement->displayID,
        {(shown.x - display.x) / scale, ((display.y + display.height) - (shown.y + shown.height)) / scale}};
}

void useDisplayPlacementLookup(std::function<std::optional<DisplayPlacement>(const ScreenInfo&)> lookup)
{
    installedPlacement() = std::move(lookup);
}

void useDisplayIDLookup(std::function<std::optional<std::uint32_t>(const ScreenInfo&)> lookup)
{
    installed() = std::move(lookup);
}

} // namespace solvandra
