#pragma once

#include "platform/KeyEvent.h"

namespace solvandra {

// The modifier keys held down at this moment, lock keys included (Qt's own query leaves caps
// lock out, and "exactly option" must fail while caps lock is on).
struct HeldModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool super = false;
    bool capsLock = false;
};

HeldModifiers heldModifiers();

// The held modifiers as key-event flags: Ctrl is command, Alt option and Super control.
ModifierFlags currentModifierFlags();

} // namespace solvandra
