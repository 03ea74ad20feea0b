/*
 * Builds each tool's hot key name with its default shortcut, and reads back the combination
 * currently bound to it through HotKeys.
 */
#include "SolvandraTool/ToolHotKeys.h"

#include <cstdint>

namespace solvandra {

HotKeyName hotkeyName(ToolType type)
{
    static constexpr std::uint16_t digits[] = {HotKeyCode::one,  HotKeyCode::two,  HotKeyCode::three,
                                               HotKeyCode::four, HotKeyCode::five, HotKeyCode::six};
    // The enum's case order picks the digit, so lens gets one and crosshair six; the array needs
    // one entry per ToolType case.
    const auto index = static_cast<std::size_t>(type);
    const HotKeyShortcut defaultShortcut(digits[index], modifier::control | modifier::option | modifier::command);
    return HotKeyName("shortcut." + QString::fromStdString(rawValue(type)), defaultShortcut);
}

std::optional<KeyCombo> hotkeyCombo(ToolType type)
{
    const auto shortcut = HotKeys::getShortcut(hotkeyName(type));
    if (!shortcut)
        return std::nullopt;
    return shortcut->keyCombo();
}

} // namespace solvandra
