#pragma once

#include "platform/HotKeyService.h"

#include <memory>

namespace solvandra::x11 {

// Global hot keys on X11: passive key grabs on the root window of the display's screen through
// Qt's own connection, read back in a native event filter. Each combination is grabbed once per
// state of the lock keys (every combination of the modifier bits that the keymap gives Caps Lock,
// Num Lock, Scroll Lock and the level-3 and level-5 locks), so the keys work whatever the lock
// lights show. The action runs on key release; a held key's auto-repeat does not run it again.
// The grabs follow keyboard-mapping changes. A combination another client holds, or that the
// server refuses, gives one line on standard error.
class X11HotKeyService final : public HotKeyService {
public:
    // None when the application does not run on an X11 display.
    static std::unique_ptr<X11HotKeyService> create();
    ~X11HotKeyService() override;

    bool registerHotKey(const QString& name, const HotKeyCombination& combo, std::function<void()> onKeyUp) override;
    void unregisterHotKey(const QString& name) override;

    // Grabs every registered combination anew from the current keyboard mapping.
    void regrabAll();

    struct Impl;

private:
    explicit X11HotKeyService(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace solvandra::x11
