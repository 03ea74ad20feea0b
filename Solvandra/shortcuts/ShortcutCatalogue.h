#pragma once

#include "SolvandraTool/ToolType.h"
#include "keyboard/KeyCombo.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solvandra {

// What the shortcut viewer and the cheat sheet ask about one tab's shortcuts, in plain texts: the
// raw values of a tool's categories and actions. The same five questions are answered for each of
// the six tools and for the application-wide essentials, so the viewer and the sheet walk them all
// alike. Identifiers are compared exactly (case-sensitively); one that names nothing gives an
// absent or empty answer, never an error.
class ShortcutCatalogue {
public:
    virtual ~ShortcutCatalogue() = default;

    // The category identifiers in display order; never empty.
    virtual std::vector<std::string> shortcutCategoryIDs() const = 0;
    // The action identifiers of a category in display order; none for an unknown category.
    virtual std::optional<std::vector<std::string>> shortcutActionIDs(std::string_view category) const = 0;
    // The combinations bound to an action, as its shortcut table holds them; empty for an unknown
    // or unbound action. The essentials' global toggles read the stored hot key at every call.
    virtual std::vector<KeyCombo> keyCombos(std::string_view action) const = 0;
    // The action's text; empty for an unknown action.
    virtual QString actionDescription(std::string_view action) const = 0;
    // The category's title; empty for an unknown category.
    virtual QString categoryTitle(std::string_view category) const = 0;

    // The catalogue of a tool, made at first use and kept.
    static const ShortcutCatalogue& of(ToolType type);
    // The application-wide essentials (the viewer's first tab, the sheet's first section).
    static const ShortcutCatalogue& essentials();
};

} // namespace solvandra
