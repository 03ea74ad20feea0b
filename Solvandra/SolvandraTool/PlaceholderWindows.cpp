#include "SolvandraTool/PlaceholderWindows.h"

#include "app/FloatingWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace solvandra {

SolvandraTool::WindowList placeholderWindows(ToolType type)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Screen points have their origin at the primary screen's bottom left corner.
    const QSize size = screen->geometry().size();
    const double side = 200;
    const double step = 30 * static_cast<double>(type);
    const Rect frame{size.width() / 2.0 - side / 2 - 75 + step, size.height() / 2.0 - side / 2 + 75 - step, side, side};
    return {std::make_shared<FloatingWindow>(frame)};
}

} // namespace solvandra
