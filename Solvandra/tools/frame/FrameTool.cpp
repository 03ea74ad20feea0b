#include "tools/frame/FrameTool.h"

#include "SolvandraTool/PlaceholderWindows.h"
#include "platform/Diagnostics.h"

namespace solvandra {

FrameTool::~FrameTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList FrameTool::createWindows() { return placeholderWindows(type()); }

} // namespace solvandra
