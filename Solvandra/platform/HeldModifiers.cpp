/*
 * Reads the held modifiers from the backend when it can report them, else from Qt's keyboard
 * query, then turns them into key-event flags.
 */
#include "platform/HeldModifiers.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

#include <QGuiApplication>

namespace solvandra {

HeldModifiers heldModifiers()
{
    if (auto held = backend().heldModifiers())
        return *held;
    // On this path capsLock stays false.
    const Qt::KeyboardModifiers qt = QGuiApplication::queryKeyboardModifiers();
    HeldModifiers held;
    held.shift = qt & Qt::ShiftModifier;
    held.ctrl = qt & Qt::ControlModifier;
    held.alt = qt & Qt::AltModifier;
    held.super = qt & Qt::MetaModifier;
    return held;
}

ModifierFlags heldModifierFlags()
{
    const HeldModifiers held = heldModifiers();
    // Each held key adds its own flag: Ctrl and Shift held give shift | command.
    ModifierFlags flags = 0;
    if (held.shift)
        flags |= modifier::shift;
    if (held.ctrl)
        flags |= modifier::command;
    if (held.alt)
        flags |= modifier::option;
    if (held.super)
        flags |= modifier::control;
    if (held.capsLock)
        flags |= modifier::capsLock;
    return flags;
}

} // namespace solvandra
