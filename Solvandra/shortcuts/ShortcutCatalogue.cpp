/*
 * Gives the viewer and cheat sheet one string-keyed interface over two kinds of shortcut source.
 * The essentials are backed by enumerations and EssentialShortcuts' functions; each tool is backed
 * by the tool-class table. Both kinds are built once into function-local statics and returned by
 * reference for the rest of the process. Category titles are parallel lists matched to category
 * IDs by position, so each title list must stay in the same order as the categories it labels.
 */
#include "shortcuts/ShortcutCatalogue.h"

#include "tools/ToolClasses.h"
#include "shortcuts/EssentialShortcuts.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>

namespace solvandra {

namespace {

// The essentials' catalogue over their action and category enumerations; the category titles are
// the viewer's, one per category case in declaration order.
template <class Action, class Category> class EnumCatalogue final : public ShortcutCatalogue {
public:
    // Sized from the raw-value table; a titles list longer than the number of categories does not
    // compile.
    static constexpr std::size_t categoryCount = RawValues<Category>::table.size();
    using Titles = std::array<const char*, categoryCount>;

    // The three functions are stored and called on every query, so results follow current state
    // such as a changed hot key.
    EnumCatalogue(Titles titles, std::function<std::vector<Action>(Category)> actions,
                  std::function<QString(Action)> description, std::function<std::vector<KeyCombo>(Action)> keyCombos)
        : titles_(titles),
          actions_(std::move(actions)),
          description_(std::move(description)),
          keyCombos_(std::move(keyCombos))
    {
    }

    std::vector<std::string> shortcutCategoryIDs() const override
    {
        std::vector<std::string> ids;
        ids.reserve(std::size(RawValues<Category>::table));
        for (const auto& [category, raw] : RawValues<Category>::table)
            ids.emplace_back(raw);
        return ids;
    }

    std::optional<std::vector<std::string>> shortcutActionIDs(std::string_view category) const override
    {
        // Unknown category text gives none; a known one gives its actions' raw values in the order
        // actions_ returns them.
        const auto found = fromRawValue<Category>(category);
        if (!found)
            return std::nullopt;
        std::vector<std::string> ids;
        for (Action action : actions_(*found))
            ids.push_back(rawValue(action));
        return ids;
    }

    std::vector<KeyCombo> keyCombos(std::string_view action) const override
    {
        const auto found = fromRawValue<Action>(action);
        // An unknown action ID gives an empty list, and in actionDescription an empty string,
        // rather than none.
        return found ? keyCombos_(*found) : std::vector<KeyCombo>{};
    }

    QString actionDescription(std::string_view action) const override
    {
        const auto found = fromRawValue<Action>(action);
        return found ? description_(*found) : QString();
    }

    QString categoryTitle(std::string_view category) const override
    {
        // Match by position: title i belongs to raw-value entry i. For example, "displayBehavior"
        // is entry 2 and gets "Display Behavior".
        for (std::size_t i = 0; i < categoryCount; ++i) {
            if (RawValues<Category>::table[i].second == category)
                return QString::fromUtf8(titles_[i]);
        }
        return {};
    }

private:
    Titles titles_;
    std::function<std::vector<Action>(Category)> actions_;
    std::function<QString(Action)> description_;
    std::function<std::vector<KeyCombo>(Action)> keyCombos_;
};

// A tool's catalogue: its shortcut side from the tool-class table, and the viewer's titles of its
// categories, one per category in display order.
class ToolCatalogue final : public ShortcutCatalogue {
public:
    // The tool's shortcut data is copied into the member, so the catalogue keeps its own
    // ToolShortcuts.
    ToolCatalogue(const ToolShortcuts& shortcuts, std::vector<const char*> titles)
        : shortcuts_(shortcuts), titles_(std::move(titles))
    {
    }

    std::vector<std::string> shortcutCategoryIDs() const override { return shortcuts_.categoryIDs(); }
    std::optional<std::vector<std::string>> shortcutActionIDs(std::string_view category) const override
    {
        return shortcuts_.actionIDs(category);
    }
    std::vector<KeyCombo> keyCombos(std::string_view action) const override { return shortcuts_.keyCombos(action); }
    QString actionDescription(std::string_view action) const override { return shortcuts_.description(action); }

    QString categoryTitle(std::string_view category) const override
    {
        // The IDs are fetched afresh on each lookup. The loop stops at the shorter of the two
        // lists, so a category beyond the last title gets an empty title.
        const auto ids = shortcuts_.categoryIDs();
        for (std::size_t i = 0; i < ids.size() && i < titles_.size(); ++i) {
            if (ids[i] == category)
                return QString::fromUtf8(titles_[i]);
        }
        return {};
    }

private:
    ToolShortcuts shortcuts_;
    std::vector<const char*> titles_;
};

// The viewer's category titles of each tool, one per category case in declaration order.
std::vector<const char*> categoryTitles(ToolType type)
{
    // The count and order of each list must match the tool's category IDs, because ToolCatalogue
    // pairs them by index.
    switch (type) {
    case ToolType::lens:
        return {"Color Management", "Copying to Clipboard", "Zooming",      "Display Behavior",
                "Pixel Movement",   "Window Movement",      "Window Sizing"};
    case ToolType::ruler:
        return {"Display Behavior", "Rotation", "Sizing", "Movement"};
    case ToolType::frame:
        return {"Grid Control", "Display Behavior", "Copying Snapshot", "Window Movement", "Window Sizing"};
    case ToolType::guide:
        return {"Guide management", "Display Behavior", "Selected Guide movement"};
    case ToolType::monocle:
        return {"Display Behavior", "Shade Management", "Mouse Movement", "Window Movement"};
    case ToolType::crosshair:
        return {"Display Behavior", "Movement", "Measurement"};
    }
    return {};
}

} // namespace

const ShortcutCatalogue& ShortcutCatalogue::of(ToolType type)
{
    // Built once, on the first call, from every entry of toolClasses(); at() throws
    // std::out_of_range for a type with no entry.
    static const auto catalogues = [] {
        std::map<ToolType, ToolCatalogue> made;
        for (const auto& [tool, toolClass] : toolClasses())
            made.emplace(tool, ToolCatalogue(toolClass.shortcuts, categoryTitles(tool)));
        return made;
    }();
    return catalogues.at(type);
}

const ShortcutCatalogue& ShortcutCatalogue::essentials()
{
    using Action = EssentialShortcuts::ShortcutAction;
    using Category = EssentialShortcuts::Category;
    // The titles follow Category's declaration order: tools, windows, displayBehavior,
    // globalHotkeys. The lambda picks the Category overload of the overloaded actions, which a
    // plain function pointer could not name without a cast.
    static const EnumCatalogue<Action, Category> catalogue(
        {"Tools", "Windows", "Display Behavior", "Global Hotkeys"},
        [](Category category) { return EssentialShortcuts::actions(category); }, &EssentialShortcuts::description,
        &EssentialShortcuts::keyCombos);
    return catalogue;
}

} // namespace solvandra
