#pragma once

// The tools' default global hot keys (control + option + command) and menu shortcuts (command)
// use the digits 1 to 6 in tool order, as key codes of the US layout, where 5 is 23 and 6 is 22.
#include "SolvandraTool/ToolType.h"
#include "platform/KeyEvent.h"

#include <cstdint>
#include <map>

namespace solvandra::test {

inline constexpr ModifierFlags controlOptionCommand = modifier::control | modifier::option | modifier::command;

inline std::uint16_t digitKeyCode(ToolType type)
{
    static const std::map<ToolType, std::uint16_t> codes{
        {ToolType::lens, 18},  {ToolType::ruler, 19},   {ToolType::frame, 20},
        {ToolType::guide, 21}, {ToolType::monocle, 23}, {ToolType::crosshair, 22},
    };
    return codes.at(type);
}

} // namespace solvandra::test
