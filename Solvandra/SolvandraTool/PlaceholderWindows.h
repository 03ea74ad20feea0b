#pragma once

#include "SolvandraTool/SolvandraTool.h"
#include "SolvandraTool/ToolType.h"

namespace solvandra {

// The one empty window a tool shows until its own windows exist: 200 points square near the
// middle of the primary screen, each tool type a little apart. No window without a screen.
SolvandraTool::WindowList placeholderWindows(ToolType type);

} // namespace solvandra
