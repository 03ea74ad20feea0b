#pragma once

#include "SolvandraTool/ShortcutsHelper.h"
#include "base/RawValue.h"

#include <QString>

#include <concepts>
#include <vector>

namespace solvandra {

// The keyboard side every tool store shares, so that the tool's window, its Touch Bar and the
// shortcut viewer reach each tool's actions alike:
// - ShortcutAction and Category: enumerations with raw-value tables (the names the shortcut files
//   and the viewer use);
// - handleShortcut(action): runs an action on the store;
// - static shortcuts(): the key bindings read from the tool's shortcut file at first use;
// - static description(action): the text the viewer shows for an action;
// - static actions(category): a category's actions in the viewer's order.
template <class S>
concept ShortcutStore = requires(S& store, typename S::ShortcutAction action, typename S::Category category)
{
    requires HasRawValues<typename S::ShortcutAction> && HasRawValues<typename S::Category>;
    store.handleShortcut(action);
    {
        S::shortcuts()
        } -> std::same_as<const ShortcutsHelper<typename S::ShortcutAction>&>;
    {
        S::description(action)
        } -> std::same_as<QString>;
    {
        S::actions(category)
        } -> std::same_as<std::vector<typename S::ShortcutAction>>;
};

} // namespace solvandra
