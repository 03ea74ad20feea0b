#pragma once

#include "base/Published.h"

#include <concepts>

namespace solvandra {

// What a tool's state and settings object provides:
// - isActive: whether the tool's window has the keyboard focus (its views draw the active state);
// - a parameterless constructor (what it loads then is the store's own business);
// - teardown(): stops timers and subscriptions and drops window references;
// - reset(): every persisted setting back to its default, in memory only;
// - save(): writes every persisted setting;
// - static resetSettings(): writes every setting's default, without an instance.
template <class S>
concept ToolStore = std::default_initializable<S> && requires(S& store)
{
    {
        store.isActive
        } -> std::same_as<Published<bool>&>;
    store.teardown();
    store.reset();
    store.save();
    S::resetSettings();
};

} // namespace solvandra
