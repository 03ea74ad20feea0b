#include "tools/lens/LensTool.h"

#include "SolvandraTool/PlaceholderWindows.h"
#include "platform/Diagnostics.h"

namespace solvandra {

LensTool::~LensTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList LensTool::createWindows() { return placeholderWindows(type()); }

} // namespace solvandra
