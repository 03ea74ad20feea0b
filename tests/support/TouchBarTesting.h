#pragma once

// Checks on the bars that providers make, and a way to reach the views of their items.
#include "touchbar/TouchBarItem.h"
#include "touchbar/TouchBarProvider.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace solvandra::test {

// Every identifier of every bar in the application, the special ones, and a few near misses.
inline std::vector<QString> everyTouchBarIdentifier()
{
    return {"app.toolbar",
            "app.toolbar.expanded",
            "app.toolbar.theme",
            "app.toolbar.theme.expanded",
            "lens.actions",
            "lens.actions.colorFormat",
            "lens.actions.colorFormat.selection",
            "ruler.actions",
            "frame.actions",
            "guide.actions",
            "guidePanel.actions",
            "monocle.actions",
            "crosshair.actions",
            "tour.move",
            TouchBarItemIdentifier::otherItemsProxy(),
            TouchBarItemIdentifier::fixedSpaceLarge(),
            "",
            "unknown",
            "Ruler.Actions",
            "ruler.actions "};
}

// The provider makes an item, named as asked, for each of its own identifiers and none for any
// other identifier.
inline void expectItemsOnlyFor(TouchBarProvider& provider, const std::vector<QString>& own)
{
    auto bar = provider.makeTouchBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->delegate(), &provider);
    for (const QString& identifier : everyTouchBarIdentifier()) {
        const auto item = provider.makeItemForIdentifier(*bar, identifier);
        if (std::find(own.begin(), own.end(), identifier) != own.end()) {
            ASSERT_NE(item, nullptr) << identifier.toStdString();
            EXPECT_EQ(item->identifier(), identifier);
        } else {
            EXPECT_EQ(item, nullptr) << identifier.toStdString();
        }
    }
}

// The root view of a custom item the provider makes.
template <class View> View* itemView(TouchBarProvider& provider, const QString& identifier)
{
    auto bar = provider.touchBar();
    auto* custom = dynamic_cast<CustomTouchBarItem*>(bar->item(identifier).get());
    return custom ? dynamic_cast<View*>(custom->view()) : nullptr;
}

} // namespace solvandra::test
