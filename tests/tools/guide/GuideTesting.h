#pragma once

// Guide groups on real guide windows of chosen frames, without opening the tool, and the stored
// "guide.groups" text. Tests hold a test::ScopedSettings for the settings the groups are saved in.
#include "platform/ScreenRegistry.h"
#include "platform/Screens.h"
#include "base/UserDefaults.h"
#include "tools/guide/GuideGroupWindow.h"
#include "tools/guide/GuideToolStore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace solvandra::test {

class GuideGroups {
public:
    // A group of the tool store with its window at `frame` (screen points, y up).
    std::shared_ptr<GuideGroupStore> add(const Rect& frame, int screenId = 1)
    {
        auto group = std::make_shared<GuideGroupStore>(screenId, toolStore);
        auto window = std::make_shared<GuideGroupWindow>(group, toolStore, frame);
        group->window = window;
        windows.push_back(window);
        toolStore->groups.modify([&](auto& groups) { groups.push_back(group); });
        return group;
    }

    // A group for every screen, in the screens' order, numbered as the registry numbers them.
    std::vector<std::shared_ptr<GuideGroupStore>> addEveryScreen()
    {
        std::vector<std::shared_ptr<GuideGroupStore>> groups;
        for (const auto& screen : Screens::list())
            groups.push_back(add(screen.frame, ScreenRegistry::screenNumber(screen)));
        return groups;
    }

    // Appends guides at these offsets to a group, as adding them does.
    static void append(GuideGroupStore& group, GuideType type, std::initializer_list<double> offsets)
    {
        for (double offset : offsets)
            group.appendGuide(type, offset);
    }

    static std::vector<double> offsets(const GuideGroupStore& group, GuideType type)
    {
        std::vector<double> result;
        for (const auto& guide : group.guides()) {
            if (guide->type == type)
                result.push_back(guide->offset());
        }
        return result;
    }

    std::shared_ptr<GuideToolStore> toolStore = std::make_shared<GuideToolStore>();
    std::vector<std::shared_ptr<GuideGroupWindow>> windows;
};

// The stored "guide.groups" as the JSON it holds; null when nothing is stored.
inline nlohmann::json storedGroups()
{
    const auto stored = UserDefaults::standard().object("guide.groups");
    if (!stored)
        return nullptr;
    return nlohmann::json::parse(stored->toString().toStdString());
}

inline void storeGroupsText(const std::string& json)
{
    UserDefaults::standard().set("guide.groups", QString::fromStdString(json));
}

} // namespace solvandra::test
