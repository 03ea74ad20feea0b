#pragma once

#include "keyboard/KeyCombo.h"
#include "base/RawValue.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace solvandra {

template <class Action> using ShortcutTable = std::unordered_map<KeyCombo, Action>;

template <class Action> using ActionShortcutsMap = std::unordered_map<Action, std::vector<KeyCombo>>;

// Reads a shortcut file of the bundle: a JSON object from shortcut text ("Cmd+Shift+A") to the
// raw value of an action.
class ShortcutActionReader {
public:
    ShortcutActionReader() = delete;

    // The file's object; none when the resource is missing, unreadable, not JSON, not an object
    // or holds a value that is no text. "name" and "name.json" name the same resource.
    static std::optional<std::map<std::string, std::string>> readMap(const QString& file);

    // The table from key combination to action; empty when the file cannot be read. An entry
    // whose action or shortcut does not parse is reported on standard output and skipped.
    template <HasRawValues Action> static ShortcutTable<Action> read(const QString& file)
    {
        ShortcutTable<Action> table;
        const auto entries = readMap(file);
        if (!entries)
            return table;
        for (const auto& [shortcut, actionText] : *entries) {
            const auto action = fromRawValue<Action>(actionText);
            const auto combo = action ? KeyCombo::fromString(QString::fromStdString(shortcut)) : std::nullopt;
            if (!combo) {
                reportInvalidEntry(shortcut, actionText);
                continue;
            }
            table.insert_or_assign(*combo, *action);
        }
        return table;
    }

private:
    static void reportInvalidEntry(const std::string& shortcut, const std::string& action);
};

// Each action's key combinations, for the shortcut viewer; actions bound to nothing are absent.
template <class Action> ActionShortcutsMap<Action> makeActionShortcutsMap(const ShortcutTable<Action>& table)
{
    ActionShortcutsMap<Action> map;
    for (const auto& [combo, action] : table)
        map[action].push_back(combo);
    return map;
}

} // namespace solvandra
