#include "platform/HeldModifiers.h"

#include "platform/x11/X11HeldModifiers.h"

#include <QGuiApplication>

namespace solvandra {

HeldModifiers heldModifiers()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto held = x11::queryHeldModifiers())
            return *held;
    }
    const Qt::KeyboardModifiers qt = QGuiApplication::queryKeyboardModifiers();
    HeldModifiers held;
    held.shift = qt & Qt::ShiftModifier;
    held.ctrl = qt & Qt::ControlModifier;
    held.alt = qt & Qt::AltModifier;
    held.super = qt & Qt::MetaModifier;
    return held;
}

} // namespace solvandra
