/*
 * Gives each FrameMode its title; any mode but grid reads as "Golden Grid".
 */
#include "tools/frame/FrameMode.h"

namespace solvandra {

QString title(FrameMode mode)
{
    return mode == FrameMode::grid ? QStringLiteral("Grid") : QStringLiteral("Golden Grid");
}

} // namespace solvandra
