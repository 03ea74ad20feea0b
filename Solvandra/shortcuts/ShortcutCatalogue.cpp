#include "shortcuts/ShortcutCatalogue.h"

#include "SolvandraTool/ShortcutStore.h"
#include "shortcuts/EssentialShortcuts.h"
#include "tools/crosshair/CrosshairStore.h"
#include "tools/frame/FrameStore.h"
#include "tools/guide/GuideToolStore.h"
#include "tools/lens/LensStore.h"
#include "tools/monocle/MonocleStore.h"
#include "tools/ruler/RulerStore.h"

#include <array>
#include <cstddef>
#include <functional>

namespace solvandra {

namespace {

// One catalogue over a tool's action and category enumerations. The tool owns the enumerations,
// the display order, the descriptions and its shortcut table; the category titles are the
// viewer's and are given here, one per category case in declaration order.
template <class Action, class Category>
class EnumCatalogue final : public ShortcutCatalogue {
public:
    static constexpr std::size_t categoryCount = RawValues<Category>::table.size();
    using Titles = std::array<const char*, categoryCount>;

    EnumCatalogue(Titles titles, std::function<std::vector<Action>(Category)> actions,
                  std::function<QString(Action)> description, std::function<std::vector<KeyCombo>(Action)> keyCombos)
        : titles_(titles), actions_(std::move(actions)), description_(std::move(description)), keyCombos_(std::move(keyCombos))
    {
    }

    std::vector<std::string> shortcutCategoryIDs() const override
    {
        std::vector<std::string> ids;
        for (const auto& [category, raw] : RawValues<Category>::table)
            ids.emplace_back(raw);
        return ids;
    }

    std::optional<std::vector<std::string>> shortcutActionIDs(std::string_view category) const override
    {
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
        return found ? keyCombos_(*found) : std::vector<KeyCombo>{};
    }

    QString actionDescription(std::string_view action) const override
    {
        const auto found = fromRawValue<Action>(action);
        return found ? description_(*found) : QString();
    }

    QString categoryTitle(std::string_view category) const override
    {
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

// The combinations a tool's shortcut table binds to an action, made into the table at first use.
template <class Action>
std::function<std::vector<KeyCombo>(Action)> boundIn(const ShortcutsHelper<Action>& (*helper)())
{
    return [helper](Action action) {
        const auto& map = helper().actionShortcutsMap;
        const auto found = map.find(action);
        return found == map.end() ? std::vector<KeyCombo>{} : found->second;
    };
}

// A tool's catalogue, from the tool store's own shortcut side; made at first use and kept.
template <ShortcutStore Store>
const ShortcutCatalogue& catalogueOf(
    typename EnumCatalogue<typename Store::ShortcutAction, typename Store::Category>::Titles titles)
{
    static const EnumCatalogue<typename Store::ShortcutAction, typename Store::Category> catalogue(
        titles, &Store::actions, &Store::description, boundIn(&Store::shortcuts));
    return catalogue;
}

} // namespace

const ShortcutCatalogue& ShortcutCatalogue::of(ToolType type)
{
    // The category titles are the viewer's, one per category case in declaration order.
    switch (type) {
    case ToolType::lens:
        return catalogueOf<LensStore>({"Color Management", "Copying to Clipboard", "Zooming", "Display Behavior",
                                       "Pixel Movement", "Window Movement", "Window Sizing"});
    case ToolType::ruler: return catalogueOf<RulerStore>({"Display Behavior", "Rotation", "Sizing", "Movement"});
    case ToolType::frame:
        return catalogueOf<FrameStore>(
            {"Grid Control", "Display Behavior", "Copying Snapshot", "Window Movement", "Window Sizing"});
    case ToolType::guide:
        return catalogueOf<GuideToolStore>({"Guide management", "Display Behavior", "Selected Guide movement"});
    case ToolType::monocle:
        return catalogueOf<MonocleStore>({"Display Behavior", "Shade Management", "Mouse Movement", "Window Movement"});
    case ToolType::crosshair: return catalogueOf<CrosshairStore>({"Display Behavior", "Movement", "Measurement"});
    }
    return of(ToolType::lens); // every type is listed above
}

const ShortcutCatalogue& ShortcutCatalogue::essentials()
{
    using Action = EssentialShortcuts::ShortcutAction;
    using Category = EssentialShortcuts::Category;
    static const EnumCatalogue<Action, Category> catalogue(
        {"Tools", "Windows", "Display Behavior", "Global Hotkeys"},
        [](Category category) { return EssentialShortcuts::actions(category); },
        &EssentialShortcuts::description, &EssentialShortcuts::keyCombos);
    return catalogue;
}

} // namespace solvandra
