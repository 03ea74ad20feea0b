#pragma once

#include "keyboard/ShortcutActionReader.h"

#include <QString>

namespace solvandra {

// A tool's shortcut table read from its shortcut file, and its inversion for the shortcut viewer.
// Each tool store keeps one, made at its first use and fixed from then on.
template <class Action> class ShortcutsHelper {
public:
    explicit ShortcutsHelper(const QString& file)
        : shortcuts(ShortcutActionReader::read<Action>(file)), actionShortcutsMap(makeActionShortcutsMap(shortcuts))
    {
    }

    const ShortcutTable<Action> shortcuts;
    const ActionShortcutsMap<Action> actionShortcutsMap;
};

} // namespace solvandra
