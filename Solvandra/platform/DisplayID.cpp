#include "platform/DisplayID.h"

#include "platform/x11/X11Displays.h"

#include <QGuiApplication>

namespace solvandra {

namespace {

std::function<std::optional<std::uint32_t>(const ScreenInfo&)>& installed()
{
    static std::function<std::optional<std::uint32_t>(const ScreenInfo&)> lookup;
    return lookup;
}

} // namespace

std::optional<std::uint32_t> displayID(const ScreenInfo& screen)
{
    if (installed())
        return installed()(screen);
    if (QGuiApplication::platformName() != "xcb")
        return std::nullopt;
    return x11DisplayID(screen.name);
}

void useDisplayIDLookup(std::function<std::optional<std::uint32_t>(const ScreenInfo&)> lookup)
{
    installed() = std::move(lookup);
}

} // namespace solvandra
