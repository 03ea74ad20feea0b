#include "platform/PlatformLoader.h"
#include "platform/WindowSystem.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace solvandra;

// The server's order, bottom to top, of the windows asked about, as bringing them to the front
// changes it.
TEST(WindowSystemX11, StackingOrderFollowsTheServer)
{
    ASSERT_EQ(platformBackend(), PlatformBackend::x11);
    QWidget first;
    QWidget second;
    for (QWidget* window : {&first, &second}) {
        // Of a fixed size, so that a tiling window manager (i3) floats them one over the other.
        window->setGeometry(100, 100, 120, 80);
        window->setFixedSize(120, 80);
        window->show();
        ASSERT_TRUE(test::exposed(*window));
    }
    // Raised, and activated too: i3 never raises a window for a client's request, only the one it
    // focuses.
    const auto bringToFront = [](QWidget& window) {
        window.raise();
        window.activateWindow();
    };
    const std::vector<QWidget*> asked{&first, &second};
    const auto topIs = [&](QWidget* top) {
        const auto order = windowsystem::stackingOrder(asked);
        return order && order->size() == 2 && order->back() == top;
    };
    bringToFront(first);
    EXPECT_TRUE(test::runUntil([&] { return topIs(&first); }));
    bringToFront(second);
    EXPECT_TRUE(test::runUntil([&] { return topIs(&second); }));
}
