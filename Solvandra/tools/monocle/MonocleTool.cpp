#include "tools/monocle/MonocleTool.h"

#include "SolvandraTool/PlaceholderWindows.h"
#include "platform/Diagnostics.h"

namespace solvandra {

MonocleTool::~MonocleTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList MonocleTool::createWindows() { return placeholderWindows(type()); }

} // namespace solvandra
