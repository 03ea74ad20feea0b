#pragma once

#include "SolvandraTool/ShortcutStore.h"
#include "keyboard/BoundAction.h"
#include "keyboard/KeyCombo.h"
#include "keyboard/QtKeyTranslation.h"
#include "platform/KeyEvent.h"

#include <QKeyEvent>

#include <concepts>

namespace solvandra {

// A store with keys of its own that are no shortcut action (the Crosshair's Space).
template <class S>
concept HasOwnKeys = requires(S& store, const KeyCombo& combo)
{
    {
        store.handleOwnKey(combo)
        } -> std::same_as<bool>;
};

// A key pressed in one of a tool's windows: the store's own key first, where it has any, then
// the key bound in the tool's shortcut file runs its action. True when the key did something.
template <ShortcutStore Store> bool handleToolKey(Store& store, const KeyEvent& event)
{
    if constexpr (HasOwnKeys<Store>) {
        if (store.handleOwnKey(KeyCombo::fromEvent(event)))
            return true;
    }
    const auto action = boundAction(Store::shortcuts().shortcuts, event);
    if (!action)
        return false;
    store.handleShortcut(*action);
    return true;
}

// The same for a Qt key event, read as the physical key. Every key ends in the tool's window:
// bound keys act, the others are dropped rather than passed to the window behind.
template <ShortcutStore Store> bool handleToolKey(Store& store, QKeyEvent& event)
{
    event.accept();
    const auto key = translateKeyEvent(event);
    return key && handleToolKey(store, *key);
}

} // namespace solvandra
