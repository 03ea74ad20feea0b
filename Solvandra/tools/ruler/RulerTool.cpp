#include "tools/ruler/RulerTool.h"

#include "platform/Diagnostics.h"
#include "tools/ruler/RulerWindow.h"

namespace solvandra {

RulerTool::~RulerTool() { printDeinit(typeid(*this)); }

SolvandraTool::WindowList RulerTool::createWindows() { return {FloatingWindow::make<RulerWindow>(store)}; }

} // namespace solvandra
