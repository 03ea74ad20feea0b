#pragma once

#include "SolvandraTool/ToolType.h"
#include "keyboard/HotKeys.h"

#include <optional>

namespace solvandra {

// A tool's hot key: "shortcut." and the tool's raw value, by default control + option +
// command with the digit of the tool's place (1 to 6).
HotKeyName hotkeyName(ToolType type);
// The tool's current hot key; none when the user cleared it.
std::optional<KeyCombo> hotkeyCombo(ToolType type);

} // namespace solvandra
