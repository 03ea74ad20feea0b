#pragma once

#include "SolvandraTool/ShortcutStore.h"
#include "keyboard/KeyCombo.h"
#include "base/RawValue.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solvandra {

// A tool's keyboard side in plain texts, the raw values of its categories and actions, for those
// that list every tool's keys without knowing the tools' stores (the shortcut viewer, the cheat
// sheet). An identifier that names nothing gives an absent or empty answer.
struct ToolShortcuts {
    // The category identifiers in display order.
    std::vector<std::string> (*categoryIDs)();
    // The action identifiers of a category in display order; none for an unknown category.
    std::optional<std::vector<std::string>> (*actionIDs)(std::string_view category);
    // The combinations the tool's shortcut file binds to an action.
    std::vector<KeyCombo> (*keyCombos)(std::string_view action);
    // The action's text.
    QString (*description)(std::string_view action);
};

template <ShortcutStore Store> ToolShortcuts toolShortcutsOf()
{
    using Action = typename Store::ShortcutAction;
    using Category = typename Store::Category;
    return ToolShortcuts{
        [] {
            std::vector<std::string> ids;
            ids.reserve(std::size(RawValues<Category>::table));
            for (const auto& [category, raw] : RawValues<Category>::table)
                ids.emplace_back(raw);
            return ids;
        },
        [](std::string_view category) -> std::optional<std::vector<std::string>> {
            const auto found = fromRawValue<Category>(category);
            if (!found)
                return std::nullopt;
            std::vector<std::string> ids;
            for (Action action : Store::actions(*found))
                ids.push_back(rawValue(action));
            return ids;
        },
        [](std::string_view action) {
            const auto found = fromRawValue<Action>(action);
            if (!found)
                return std::vector<KeyCombo>{};
            const auto& map = Store::shortcuts().actionShortcutsMap;
            const auto bound = map.find(*found);
            return bound == map.end() ? std::vector<KeyCombo>{} : bound->second;
        },
        [](std::string_view action) {
            const auto found = fromRawValue<Action>(action);
            return found ? Store::description(*found) : QString();
        },
    };
}

} // namespace solvandra
