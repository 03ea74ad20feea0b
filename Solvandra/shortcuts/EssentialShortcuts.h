#pragma once

#include "SolvandraTool/ShortcutsHelper.h"
#include "keyboard/KeyCombo.h"
#include "base/RawValue.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

// The application-wide shortcuts as the shortcut viewer and the cheat sheet list them: nineteen
// actions in four categories, each with its description and key combinations. For display only:
// the menus and the global hot keys carry the actions out.
class EssentialShortcuts {
public:
    EssentialShortcuts() = delete;

    enum class ShortcutAction {
        openLens,
        openRuler,
        openFrame,
        openGuide,
        openMonocle,
        openCrosshair,
        closeWindow,
        resetActiveTool,
        toggleToolPalette,
        toggleShortcutViewer,
        openPreferences,
        cycleMode,
        cycleColorTheme,
        globalToggleLens,
        globalToggleRuler,
        globalToggleFrame,
        globalToggleGuide,
        globalToggleMonocle,
        globalToggleCrosshair,
    };

    enum class Category { tools, windows, displayBehavior, globalHotkeys };

    // The menu-level combinations, read from "essentials.shortcuts" at first use.
    static const ShortcutsHelper<ShortcutAction>& table();

    static std::vector<std::string> allCategoryRawValues();
    // A category's actions in display order.
    static std::vector<ShortcutAction> actions(Category category);
    // The raw values of a category's actions; nothing for a text that names no category.
    static std::optional<std::vector<std::string>> actions(std::string_view categoryRawValue);

    // A global toggle shows its tool's current hot key (none once cleared); every other action
    // the combinations the file binds to it.
    static std::vector<KeyCombo> keyCombos(ShortcutAction action);
    static QString description(ShortcutAction action);
};

template <> struct RawValues<EssentialShortcuts::ShortcutAction> {
    using A = EssentialShortcuts::ShortcutAction;
    static constexpr std::array<std::pair<A, std::string_view>, 19> table{{
        {A::openLens, "openLens"},
        {A::openRuler, "openRuler"},
        {A::openFrame, "openFrame"},
        {A::openGuide, "openGuide"},
        {A::openMonocle, "openMonocle"},
        {A::openCrosshair, "openCrosshair"},
        {A::closeWindow, "closeWindow"},
        {A::resetActiveTool, "resetActiveTool"},
        {A::toggleToolPalette, "toggleToolPalette"},
        {A::toggleShortcutViewer, "toggleShortcutViewer"},
        {A::openPreferences, "openPreferences"},
        {A::cycleMode, "cycleMode"},
        {A::cycleColorTheme, "cycleColorTheme"},
        {A::globalToggleLens, "globalToggleLens"},
        {A::globalToggleRuler, "globalToggleRuler"},
        {A::globalToggleFrame, "globalToggleFrame"},
        {A::globalToggleGuide, "globalToggleGuide"},
        {A::globalToggleMonocle, "globalToggleMonocle"},
        {A::globalToggleCrosshair, "globalToggleCrosshair"},
    }};
};

template <> struct RawValues<EssentialShortcuts::Category> {
    using C = EssentialShortcuts::Category;
    static constexpr std::array<std::pair<C, std::string_view>, 4> table{{
        {C::tools, "tools"},
        {C::windows, "windows"},
        {C::displayBehavior, "displayBehavior"},
        {C::globalHotkeys, "globalHotkeys"},
    }};
};

} // namespace solvandra
