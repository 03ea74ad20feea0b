#include "platform/WindowSystem.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace solvandra;

// The server's order, bottom to top, of the windows asked about, as raising them changes it.
TEST(WindowSystemX11, StackingOrderFollowsTheServer)
{
    ASSERT_EQ(platformBackend(), PlatformBackend::x11);
    QWidget first;
    QWidget second;
    for (QWidget* window : {&first, &second}) {
        window->setGeometry(100, 100, 120, 80);
        window->show();
        ASSERT_TRUE(test::exposed(*window));
    }
    const std::vector<QWidget*> asked{&first, &second};
    const auto topIs = [&](QWidget* top) {
        const auto order = windowsystem::stackingOrder(asked);
        return order && order->size() == 2 && order->back() == top;
    };
    first.raise();
    EXPECT_TRUE(test::runUntil([&] { return topIs(&first); }));
    second.raise();
    EXPECT_TRUE(test::runUntil([&] { return topIs(&second); }));
}
