#pragma once

#include "SolvandraTool/NudgeActions.h"
#include "SolvandraTool/ShortcutsHelper.h"
#include "base/DefaultsKey.h"
#include "base/Published.h"
#include "base/RawValue.h"
#include "platform/Screens.h"
#include "tools/guide/GuideGroup.h"
#include "tools/guide/GuideGroupStore.h"

#include <QString>

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

class GuidePanelWindow;

// The state of the Guide tool: one guide group per screen, whether the tool and the application
// are active, the group the panel acts on, and the saving and restoring of every group's guides
// under "guide.groups", matched to the screens by size.
class GuideToolStore : public std::enable_shared_from_this<GuideToolStore> {
public:
    // The tool's keyboard actions; the raw values are the names the shortcut file uses.
    enum class ShortcutAction {
        addHorizontalGuide,
        addVerticalGuide,
        addCrossGuides,
        removeSelectedGuides,
        removeAllGuides,
        distributeHorizontalGuides,
        distributeVerticalGuides,
        toggleLockGuides,
        toggleSelectAllHorizontalGuides,
        toggleSelectAllVerticalGuides,
        toggleShowDistances,
        moveLeftBy1,
        moveLeftBy10,
        moveRightBy1,
        moveRightBy10,
        moveUpBy1,
        moveUpBy10,
        moveDownBy1,
        moveDownBy10,
    };
    // The groups the shortcut viewer lists the actions in.
    enum class Category { guideManagement, displayBehavior, guideMovement };
    // The arrow keys' moves of the selected guides.
    static constexpr NudgeActions<ShortcutAction, "move"> moves{ShortcutAction::moveLeftBy1, "Move"};

    struct Keys {
        static const DefaultsKey<std::vector<GuideGroup>>& groups();
    };

    GuideToolStore();
    ~GuideToolStore();
    GuideToolStore(const GuideToolStore&) = delete;
    GuideToolStore& operator=(const GuideToolStore&) = delete;

    ObjectWillChange objectWillChange;
    // One group per screen, in the order the tool made them.
    Published<std::vector<std::shared_ptr<GuideGroupStore>>> groups{{}, &objectWillChange};
    // Whether one of the tool's windows is the key window.
    Published<bool> isActive{false, &objectWillChange};
    // Whether the application is active; the guide views show their handles and bands only then.
    Published<bool> isAppActive{false, &objectWillChange};
    // The group the panel acts on: the one of the screen the panel stands on.
    Published<std::shared_ptr<GuideGroupStore>> activeGroup{GuideGroupStore::placeholder(), &objectWillChange};
    std::weak_ptr<GuidePanelWindow> panelWindow;

    // Gives each group the first stored group of its window's exact size (in stored order, each
    // stored group taken once); the others stay as they are.
    void restore();
    // Stores the live groups, each in place of the stored group it would restore from, and keeps
    // the stored groups that no attached screen takes.
    void save() const;
    // Makes the group of the screen active; nothing when no group belongs to it.
    void activateGroup(const ScreenInfo& screen);

    void teardown() {}
    // The tool's own reset removes the guides; the store keeps no other settings.
    void reset() {}
    static void resetSettings();

    // The tool's shortcut table, read from "guide.shortcuts" once.
    static const ShortcutsHelper<ShortcutAction>& shortcuts();
    // Runs an action on the group of the screen under the mouse, whatever window has the focus.
    void handleShortcut(ShortcutAction action);
    // The title the shortcut viewer shows ("Add horizontal guide", "Move left by 1px", ...).
    static QString description(ShortcutAction action);
    // The actions of a category in the order the shortcut viewer lists them.
    static std::vector<ShortcutAction> actions(Category category);
};

template <> struct RawValues<GuideToolStore::ShortcutAction> {
    using A = GuideToolStore::ShortcutAction;
    // The nudge actions' names come from their blocks.
    static constexpr std::array<std::pair<A, std::string_view>, 11> others{{
        {A::addHorizontalGuide, "addHorizontalGuide"},
        {A::addVerticalGuide, "addVerticalGuide"},
        {A::addCrossGuides, "addCrossGuides"},
        {A::removeSelectedGuides, "removeSelectedGuides"},
        {A::removeAllGuides, "removeAllGuides"},
        {A::distributeHorizontalGuides, "distributeHorizontalGuides"},
        {A::distributeVerticalGuides, "distributeVerticalGuides"},
        {A::toggleLockGuides, "toggleLockGuides"},
        {A::toggleSelectAllHorizontalGuides, "toggleSelectAllHorizontalGuides"},
        {A::toggleSelectAllVerticalGuides, "toggleSelectAllVerticalGuides"},
        {A::toggleShowDistances, "toggleShowDistances"},
    }};
    static constexpr auto table = withNudgeActions(others, GuideToolStore::moves);
};

template <> struct RawValues<GuideToolStore::Category> {
    using C = GuideToolStore::Category;
    static constexpr std::array<std::pair<C, std::string_view>, 3> table{{
        {C::guideManagement, "guideManagement"},
        {C::displayBehavior, "displayBehavior"},
        {C::guideMovement, "guideMovement"},
    }};
};

} // namespace solvandra
