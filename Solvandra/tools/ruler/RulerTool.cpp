#include "tools/ruler/RulerTool.h"

#include "SolvandraTool/PlaceholderWindows.h"
#include "platform/Diagnostics.h"

namespace solvandra {

RulerTool::~RulerTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList RulerTool::createWindows() { return placeholderWindows(type()); }

} // namespace solvandra
