#pragma once

#include "keyboard/KeyCombo.h"
#include "platform/HotKeyService.h"

#include <functional>
#include <map>
#include <vector>

namespace solvandra::test {

// Records the registered hot keys and plays the user's key releases; installed for its lifetime.
class FakeHotKeyService final : public HotKeyService {
public:
    struct Registration {
        KeyCombo combo;
        std::function<void()> onKeyUp;
    };

    FakeHotKeyService() { HotKeyService::setShared(this); }
    ~FakeHotKeyService() override { HotKeyService::setShared(nullptr); }

    bool registerHotKey(const QString& name, const HotKeyCombination& taken, std::function<void()> onKeyUp) override
    {
        const KeyCombo combo(taken.modifiers, taken.keyCode);
        registrations.erase(name);
        for (const auto& taken : takenElsewhere) {
            if (taken == combo)
                return false;
        }
        registrations[name] = {combo, std::move(onKeyUp)};
        return true;
    }
    void unregisterHotKey(const QString& name) override { registrations.erase(name); }

    // The user releases this combination anywhere on the desktop; false when nothing holds it.
    bool release(const KeyCombo& combo)
    {
        for (const auto& [name, registration] : registrations) {
            if (registration.combo == combo) {
                auto action = registration.onKeyUp;
                action();
                return true;
            }
        }
        return false;
    }

    std::map<QString, Registration> registrations;
    // Combinations another application already holds.
    std::vector<KeyCombo> takenElsewhere;
};

} // namespace solvandra::test
