#pragma once

#include "platform/KeyEvent.h"

#include <QKeyEvent>

#include <optional>

namespace solvandra {

// A Qt key event as our own key event. On X11 the physical key decides (through the server's
// key names), so shortcuts stay on the same keys whatever the layout; elsewhere, and for events
// without a native key, Qt's key is read as a key of the US layout.
std::optional<KeyEvent> translateKeyEvent(const QKeyEvent& event);

// The US-layout reading of a Qt key and modifiers (command = Ctrl, option = Alt,
// control = Meta); none for keys without a virtual key code.
std::optional<KeyEvent> keyEventFromQtKey(int key, Qt::KeyboardModifiers modifiers, bool isKeyUp);

// Qt's modifiers as key-event flags (command = Ctrl, option = Alt, control = Meta), for mouse
// events too.
ModifierFlags flagsOf(Qt::KeyboardModifiers modifiers);

} // namespace solvandra
