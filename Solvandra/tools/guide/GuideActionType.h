#pragma once

#include "base/RawValue.h"

#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

class GuideGroupStore;
class GuideToolStore;

// The guide operations of the guide panel (and of the guide windows' Touch Bar item): each acts
// on the tool store's active group, the group of the screen the panel stands on.
enum class GuideActionType {
    addVerticalGuide,
    addHorizontalGuide,
    addCrossGuides,
    deleteGuides,
    distributeHorizontally,
    distributeVertically,
};

template <> struct RawValues<GuideActionType> {
    static constexpr std::array<std::pair<GuideActionType, std::string_view>, 6> table{{
        {GuideActionType::addVerticalGuide, "addVerticalGuide"},
        {GuideActionType::addHorizontalGuide, "addHorizontalGuide"},
        {GuideActionType::addCrossGuides, "addCrossGuides"},
        {GuideActionType::deleteGuides, "deleteGuides"},
        {GuideActionType::distributeHorizontally, "distributeHorizontally"},
        {GuideActionType::distributeVertically, "distributeVertically"},
    }};
};

// Runs the action on the store's active group (read once): the add actions add at the pointer,
// the vertical guide of a cross first; deleting removes every guide, locked ones too;
// distributing horizontally spreads the vertical guides, vertically the horizontal ones.
void perform(GuideActionType action, GuideToolStore& store);
// Whether the action can change the group: deleting needs a guide, distributing two guides of
// its kind; adding always can.
bool isEnabled(GuideActionType action, const GuideGroupStore& group);

// The bundle image the action is shown with ("add-v-guide", ...).
QString imageName(GuideActionType action);
// The panel's tooltip of the action ("Add vertical guide", ...).
QString tooltip(GuideActionType action);

} // namespace solvandra
