#include "platform/Screens.h"

#include "platform/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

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
    if (!std::isfinite(physicalDotsPerInch) || physicalDotsPerInch <= 0 || !std::isfinite(devicePixelRatio)
        || devicePixelRatio <= 0)
        return 72;
    return physicalDotsPerInch / devicePixelRatio;
}

void Screens::useList(std::optional<std::vector<ScreenInfo>> screens) { overrideList() = std::move(screens); }

std::vector<ScreenInfo> Screens::list()
{
    if (overrideList())
        return *overrideList();
    std::vector<ScreenInfo> result;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return result;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return result;
    const ScreenCoordinates coordinates(primary->geometry());
    QList<QScreen*> screens = QGuiApplication::screens();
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
