#pragma once

namespace solvandra {

class PreferencesStore;
class ToolBoxStore;

// Puts the whole application back to its defaults: the theme, every tool's settings and the
// toolbox (the default tools reopen on a later pass), then the preferences. Hot keys stay.
void resetToDefaultSettings(PreferencesStore& preferences, ToolBoxStore& toolbox);

} // namespace solvandra
