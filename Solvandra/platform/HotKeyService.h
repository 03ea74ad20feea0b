#pragma once

#include "keyboard/KeyCombo.h"

#include <QString>

#include <functional>

namespace solvandra {

// System-wide hot keys: a key combination that reaches this application whichever application
// has the keyboard. Each registration has a name; its action runs on the main thread when the
// combination's key is released (once per press and release, however long the key is held).
class HotKeyService {
public:
    virtual ~HotKeyService() = default;
    static HotKeyService& shared();
    static void setShared(HotKeyService* service); // nullptr: the window system's own

    // Replaces any registration under the same name. False when the combination cannot be taken
    // (no key, no window system, or another application holds it); the name is then unregistered.
    virtual bool registerHotKey(const QString& name, const KeyCombo& combo, std::function<void()> onKeyUp) = 0;
    virtual void unregisterHotKey(const QString& name) = 0;
};

} // namespace solvandra
