#pragma once

#include "keyboard/KeyCombo.h"
#include "keyboard/QtKeyTranslation.h"
#include "keyboard/ShortcutActionReader.h"
#include "platform/KeyEvent.h"

#include <QKeyEvent>

#include <optional>

namespace solvandra {

// The action a shortcut table binds to a key press; none for an unbound key. A modifier pressed
// alone binds nothing, as a table's entries always name a key.
template <class Action> std::optional<Action> boundAction(const ShortcutTable<Action>& table, const KeyEvent& event)
{
    const auto bound = table.find(KeyCombo::fromEvent(event));
    if (bound == table.end())
        return std::nullopt;
    return bound->second;
}

// The same for a Qt key event, read as the physical key (see translateKeyEvent).
template <class Action> std::optional<Action> boundAction(const ShortcutTable<Action>& table, const QKeyEvent& event)
{
    const auto key = translateKeyEvent(event);
    if (!key)
        return std::nullopt;
    return boundAction(table, *key);
}

} // namespace solvandra
