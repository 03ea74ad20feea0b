#pragma once

#include <cstdint>

namespace solvandra {

// Modifier flags in the key-event convention the shortcut files, hot keys and key tables are
// written in (one bit per modifier; the values are part of stored hot keys, never change them).
using ModifierFlags = std::uint32_t;

namespace modifier {
inline constexpr ModifierFlags capsLock = 0x10000;
inline constexpr ModifierFlags shift = 0x20000;
inline constexpr ModifierFlags control = 0x40000;
inline constexpr ModifierFlags option = 0x80000;
inline constexpr ModifierFlags command = 0x100000;
inline constexpr ModifierFlags numericPad = 0x200000;
} // namespace modifier

// One key event, whatever window system it came from: the virtual key code of the physical key
// (US-layout positions: A = 0, Return = 36, Escape = 53, 1 = 18), the modifiers held, and whether
// it is a press or release of a modifier key alone (a flags change).
struct KeyEvent {
    std::uint16_t keyCode = 0;
    ModifierFlags modifierFlags = 0;
    bool isModifierChange = false;
    bool isKeyUp = false;

    bool operator==(const KeyEvent&) const = default;
};

// Whether a virtual key code is a key of the numeric keypad.
constexpr bool isKeypadKeyCode(std::uint16_t keyCode)
{
    return (keyCode >= 82 && keyCode <= 92 && keyCode != 90) || keyCode == 65 || keyCode == 67 || keyCode == 69
        || keyCode == 71 || keyCode == 75 || keyCode == 76 || keyCode == 78;
}

} // namespace solvandra
