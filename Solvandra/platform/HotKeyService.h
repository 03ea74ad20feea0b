#pragma once

#include "platform/KeyEvent.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace solvandra {

// A combination as a hot key takes it: the virtual key code, the modifier flags that must be
// held, and how messages name it.
struct HotKeyCombination {
    std::uint16_t keyCode = 0;
    ModifierFlags modifiers = 0;
    QString description;
};

// System-wide hot keys: a key combination that reaches this application whichever application
// has the keyboard. Each registration has a name; its action runs on the main thread when the
// combination's key is released (once per press and release, however long the key is held).
class HotKeyService {
public:
    virtual ~HotKeyService() = default;
    static HotKeyService& shared();
    static void setShared(HotKeyService* service); // nullptr: the window system's own

    // Replaces any registration under the same name. False when the combination cannot be taken
    // (no window system, or another application holds it); the name is then unregistered.
    virtual bool registerHotKey(const QString& name, const HotKeyCombination& combo, std::function<void()> onKeyUp) = 0;
    virtual void unregisterHotKey(const QString& name) = 0;
};

} // namespace solvandra
