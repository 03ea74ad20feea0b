/*
 * Lists the application-wide shortcuts for display. Each category maps to a fixed, ordered list of
 * actions. Each action maps to a description, partly built from tool metadata, and to key
 * combinations. Those combinations come either from a tool's current global hot key or from the
 * JSON shortcut table loaded on first use. The raw-value overload of actions lets string-keyed
 * callers walk categories and actions without knowing the enumerations.
 */
#include "shortcuts/EssentialShortcuts.h"

#include "SolvandraTool/ToolMetadata.h"
#include "SolvandraTool/ToolHotKeys.h"

namespace solvandra {

namespace {

using Action = EssentialShortcuts::ShortcutAction;

// The global toggles in tool order.
std::optional<ToolType> toggledTool(Action action)
{
    // Only the six global toggles map to a tool; every other action yields none, which is how
    // keyCombos chooses between the hot key and the file.
    switch (action) {
    case Action::globalToggleLens:
        return ToolType::lens;
    case Action::globalToggleRuler:
        return ToolType::ruler;
    case Action::globalToggleFrame:
        return ToolType::frame;
    case Action::globalToggleGuide:
        return ToolType::guide;
    case Action::globalToggleMonocle:
        return ToolType::monocle;
    case Action::globalToggleCrosshair:
        return ToolType::crosshair;
    default:
        return std::nullopt;
    }
}

QString title(ToolType type) { return ToolMetadata::of(type).title; }

QString upTo(ToolType type)
{
    // Gives text like "Open <title> (up to <n> instances)", with the title and the maximum
    // instance count both read from the tool's metadata.
    return "Open " + title(type) + " (up to " + QString::number(ToolMetadata::of(type).maxInstanceCount)
        + " instances)";
}

} // namespace

const ShortcutsHelper<Action>& EssentialShortcuts::table()
{
    // Function-local static: the JSON file is parsed on the first call only, and C++ makes that
    // first initialisation thread-safe; the helper then lives for the rest of the process.
    static const ShortcutsHelper<Action> helper("essentials.shortcuts.json");
    return helper;
}

std::vector<std::string> EssentialShortcuts::allCategoryRawValues()
{
    std::vector<std::string> values;
    for (auto category : allCases<Category>())
        values.push_back(rawValue(category));
    return values;
}

std::vector<Action> EssentialShortcuts::actions(Category category)
{
    // Each action belongs to exactly one category: 7 + 4 + 2 + 6 = 19, every ShortcutAction case.
    // The display order is set here, so cycleColorTheme comes before cycleMode although the
    // enumeration declares them the other way round.
    switch (category) {
    case Category::tools:
        return {Action::openLens,    Action::openRuler,     Action::openFrame,      Action::openGuide,
                Action::openMonocle, Action::openCrosshair, Action::resetActiveTool};
    case Category::windows:
        return {Action::closeWindow, Action::toggleToolPalette, Action::toggleShortcutViewer, Action::openPreferences};
    case Category::displayBehavior:
        return {Action::cycleColorTheme, Action::cycleMode};
    case Category::globalHotkeys:
        return {Action::globalToggleLens,  Action::globalToggleRuler,   Action::globalToggleFrame,
                Action::globalToggleGuide, Action::globalToggleMonocle, Action::globalToggleCrosshair};
    }
    // Reached only for a value outside the enumeration; the caller then gets an empty list.
    return {};
}

std::optional<std::vector<std::string>> EssentialShortcuts::actions(std::string_view categoryRawValue)
{
    const auto category = fromRawValue<Category>(categoryRawValue);
    // Unknown text yields none rather than an empty list, so callers can tell a wrong category
    // name from a category without actions.
    if (!category)
        return std::nullopt;
    std::vector<std::string> values;
    for (auto action : actions(*category))
        values.push_back(rawValue(action));
    return values;
}

std::vector<KeyCombo> EssentialShortcuts::keyCombos(Action action)
{
    // A global toggle never falls back to the file: with no hot key set, it shows no combination
    // at all.
    if (const auto tool = toggledTool(action)) {
        if (const auto combo = hotkeyCombo(*tool))
            return {*combo};
        return {};
    }
    const auto& map = table().actionShortcutsMap;
    const auto found = map.find(action);
    // An action the file does not bind gets an empty list instead of an error.
    return found == map.end() ? std::vector<KeyCombo>{} : found->second;
}

QString EssentialShortcuts::description(Action action)
{
    // Some descriptions take the tool's title from metadata, while others are fixed text, so
    // renaming a tool changes only the first kind.
    switch (action) {
    case Action::openLens:
        return upTo(ToolType::lens);
    case Action::openRuler:
        return upTo(ToolType::ruler);
    case Action::openFrame:
        return "Open " + title(ToolType::frame);
    case Action::openGuide:
        return "Open Guide";
    case Action::openMonocle:
        return "Open " + title(ToolType::monocle);
    case Action::openCrosshair:
        return "Open Crosshair";
    case Action::closeWindow:
        return "Close the active window";
    case Action::resetActiveTool:
        return "Reset Active Tool";
    case Action::toggleToolPalette:
        return "Toggle Tool Palette";
    case Action::toggleShortcutViewer:
        return "Toggle Shortcut Viewer";
    case Action::openPreferences:
        return "Open Preferences";
    case Action::cycleMode:
        return "Cycle between Light & Dark modes";
    case Action::cycleColorTheme:
        return "Cycle between Color themes";
    case Action::globalToggleLens:
        return "Toggle " + title(ToolType::lens) + " from any application";
    case Action::globalToggleRuler:
        return "Toggle " + title(ToolType::ruler) + " from any application";
    case Action::globalToggleFrame:
        return "Toggle " + title(ToolType::frame) + " from any application";
    case Action::globalToggleGuide:
        return "Toggle Guide";
    case Action::globalToggleMonocle:
        return "Toggle Monocle";
    case Action::globalToggleCrosshair:
        return "Toggle Crosshair";
    }
    // Reached only for a value outside the enumeration.
    return {};
}

} // namespace solvandra
