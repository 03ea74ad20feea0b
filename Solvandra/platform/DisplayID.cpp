/*
 * Resolves a screen's display identifier and placement, asking a lookup installed through the
 * setters before the backend. Each installed lookup lives in its own function-local static, and an
 * empty function counts as none installed.
 */
#include "platform/DisplayID.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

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
    return backend().displayID(screen);
}

std::optional<DisplayPlacement> displayPlacement(const ScreenInfo& screen)
{
    // A placement lookup wins over an ID lookup, so when both are installed the ID lookup is never
    // asked here.
    if (installedPlacement())
        return installedPlacement()(screen);
    // With only an ID lookup installed, the screen is taken as its display's whole picture: an ID
    // of 7 gives placement {7, (0, 0)}, and no ID gives nothing.
    if (installed()) {
        const auto id = installed()(screen);
        return id ? std::optional<DisplayPlacement>(DisplayPlacement{*id, {0, 0}}) : std::nullopt;
    }
    return backend().displayPlacement(screen);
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
