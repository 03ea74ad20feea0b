#include "tools/guide/GuideTool.h"

#include "SolvandraTool/PlaceholderWindows.h"
#include "platform/Diagnostics.h"

namespace solvandra {

GuideTool::~GuideTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList GuideTool::createWindows() { return placeholderWindows(type()); }

} // namespace solvandra
