/*
 * Builds the lookup from each tool type to its ToolClass: a factory that makes the tool with a
 * given id, the tool's resetSettings, and the shortcut table for the tool's store type. The table
 * is built once, on the first call, and kept.
 */
#include "tools/ToolClasses.h"

#include "tools/crosshair/CrosshairTool.h"
#include "tools/frame/FrameTool.h"
#include "tools/guide/GuideTool.h"
#include "tools/lens/LensTool.h"
#include "tools/monocle/MonocleTool.h"
#include "tools/ruler/RulerTool.h"

#include <utility>

namespace solvandra {

namespace {

template <class Tool> ToolClass classOf()
{
    using Store = typename decltype(std::declval<Tool&>().store)::element_type;
    // The factory lambda captures nothing, and each call makes a new tool for the id it is given.
    return ToolClass{[](QUuid id) -> std::unique_ptr<SolvandraTool> { return std::make_unique<Tool>(id); },
                     &Tool::resetSettings, toolShortcutsOf<Store>()};
}

} // namespace

const std::map<ToolType, ToolClass>& toolClasses()
{
    static const std::map<ToolType, ToolClass> table{
        {ToolType::lens, classOf<LensTool>()},       {ToolType::ruler, classOf<RulerTool>()},
        {ToolType::frame, classOf<FrameTool>()},     {ToolType::guide, classOf<GuideTool>()},
        {ToolType::monocle, classOf<MonocleTool>()}, {ToolType::crosshair, classOf<CrosshairTool>()},
    };
    return table;
}

} // namespace solvandra
