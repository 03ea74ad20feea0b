#pragma once

#include "platform/KeyEvent.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace solvandra::x11 {

// Virtual key code of a physical key by its XKB key name ("AC01" is the A key, code 0; "AE01"
// the 1 key, 18; "ESC", 53). Names, unlike X keycode numbers, are the same on every server.
std::optional<std::uint16_t> keyCodeForKeyName(std::string_view xkbKeyName);
// The XKB key name of a virtual key code; none for codes no PC key has.
std::optional<std::string_view> keyNameForKeyCode(std::uint16_t keyCode);

// Modifier flags of an X11 key-event state: Ctrl is command, Alt (Mod1) option, Super (Mod4)
// control, Lock caps lock.
ModifierFlags modifierFlagsForState(std::uint32_t state);

// A key event of the X server (keycode and state as the event reports them), through the key
// names of the server's keymap; none when the key has no virtual key code or the keymap cannot
// be read.
std::optional<KeyEvent> translateKeyEvent(std::uint32_t xKeycode, std::uint32_t state, bool isKeyUp);

} // namespace solvandra::x11
