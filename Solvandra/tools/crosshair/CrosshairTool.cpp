#include "tools/crosshair/CrosshairTool.h"

#include "SolvandraTool/PlaceholderWindows.h"
#include "platform/Diagnostics.h"

namespace solvandra {

CrosshairTool::~CrosshairTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList CrosshairTool::createWindows() { return placeholderWindows(type()); }

} // namespace solvandra
