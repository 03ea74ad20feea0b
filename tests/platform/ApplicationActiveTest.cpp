#include "platform/ApplicationActive.h"

#include "common/FloatingWindow.h"
#include "support/RunLoop.h"

#include <gtest/gtest.h>

using namespace solvandra;

// Losing the focus to another application is checked on a real X server (ApplicationActiveX11).
TEST(ApplicationActive, PublishesTheCurrentStateFirstThenTheChanges)
{
    ASSERT_FALSE(ApplicationActive::isActive());
    std::vector<bool> values;
    Cancellable subscription =
        ApplicationActive::activePublisher().sink([&](bool active) { values.push_back(active); });
    EXPECT_EQ(values, std::vector<bool>{false});

    FloatingWindow window(Rect{0, 0, 100, 100});
    window.makeKeyAndOrderFront();
    ASSERT_TRUE(test::runUntil([&] { return values.size() == 2; }));
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ApplicationActive::isActive());

    // A second subscriber starts from the state of the moment.
    std::vector<bool> later;
    Cancellable second = ApplicationActive::activePublisher().sink([&](bool active) { later.push_back(active); });
    EXPECT_EQ(later, std::vector<bool>{true});
}
