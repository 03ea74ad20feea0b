/*
 * Reads the screen list from Qt, or from a test override once one is set. Each frame is converted
 * to y-up points relative to the primary screen, and its scale and points per inch are derived.
 * The largest window size is computed from that same list.
 */
#include "platform/Screens.h"

#include "platform/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

std::optional<std::vector<ScreenInfo>>& overrideList()
{
    static std::optional<std::vector<ScreenInfo>> screens;
    return screens;
}

} // namespace

double Screens::pointsPerInch(double physicalDotsPerInch, double devicePixelRatio)
{
    // NaN, infinite and non-positive values fall back to 72; for example, 144 dpi at ratio 2 gives
    // 72.
    if (!std::isfinite(physicalDotsPerInch) || physicalDotsPerInch <= 0 || !std::isfinite(devicePixelRatio)
        || devicePixelRatio <= 0)
        return 72;
    return physicalDotsPerInch / devicePixelRatio;
}

Size Screens::largestWindowSize()
{
    const auto screens = list();
    if (screens.empty())
        return {32767, 32767};
    const Rect& first = screens.front().frame;
    double minX = first.minX(), minY = first.minY(), maxX = first.maxX(), maxY = first.maxY();
    for (const auto& screen : screens) {
        minX = std::min(minX, screen.frame.minX());
        minY = std::min(minY, screen.frame.minY());
        maxX = std::max(maxX, screen.frame.maxX());
        maxY = std::max(maxY, screen.frame.maxY());
    }
    // For example, screens spanning x 0..3840 and y 0..1080 give 7680 x 2160.
    return {2 * (maxX - minX), 2 * (maxY - minY)};
}

void Screens::useList(std::optional<std::vector<ScreenInfo>> screens) { overrideList() = std::move(screens); }

std::vector<ScreenInfo> Screens::list()
{
    // An override, even an empty list, wins over Qt until useList(std::nullopt) is called.
    if (overrideList())
        return *overrideList();
    std::vector<ScreenInfo> result;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return result;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return result;
    // Every frame is measured against the primary's geometry, so the primary's frame starts at 0,
    // 0.
    const ScreenCoordinates coordinates(primary->geometry());
    QList<QScreen*> screens = QGuiApplication::screens();
    // Moving the primary to the front keeps the list primary first.
    screens.removeAll(primary);
    screens.prepend(primary);
    for (QScreen* screen : screens) {
        ScreenInfo info;
        info.frame = coordinates.fromQt(QRectF(screen->geometry()));
        info.backingScaleFactor = screen->devicePixelRatio();
        info.pointsPerInch = pointsPerInch(screen->physicalDotsPerInch(), screen->devicePixelRatio());
        info.name = screen->name();
        result.push_back(info);
    }
    return result;
}

} // namespace solvandra
