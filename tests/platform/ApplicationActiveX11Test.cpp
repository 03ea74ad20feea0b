#include "platform/ApplicationActive.h"

#include "common/FloatingWindow.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ApplicationActiveX11, FollowsTheKeyboardFocusBetweenApplications)
{
    test::OtherApplication other(QRect(0, 0, 200, 200));
    std::vector<bool> values;
    Cancellable subscription =
        ApplicationActive::activePublisher().sink([&](bool active) { values.push_back(active); });
    ASSERT_EQ(values.size(), 1u);

    FloatingWindow window(Rect{100, 100, 200, 200});
    window.makeKeyAndOrderFront();
    // The window itself has the keys (the application may still count as active from a window
    // that just had them): only then does the other application take them.
    ASSERT_TRUE(test::runUntil([&] {
        return QGuiApplication::focusWindow() == window.windowHandle() && x11::inputFocusWindow() == window.winId();
    }));
    ASSERT_TRUE(test::runUntil([&] { return !values.empty() && values.back(); }));

    std::vector<bool> cancelled;
    ApplicationActive::activePublisher().sink([&](bool active) { cancelled.push_back(active); }).cancel();

    other.takeFocus();
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == other.window(); }));
    EXPECT_TRUE(test::runUntil([&] { return !values.back(); }));
    EXPECT_FALSE(ApplicationActive::isActive());
    EXPECT_EQ(cancelled, std::vector<bool>{true});

    // The user clicks the window again.
    const QPoint centre = window.mapToGlobal(window.rect().center());
    test::clickAt(centre);
    EXPECT_TRUE(test::runUntil([&] { return values.back(); }));
    EXPECT_TRUE(ApplicationActive::isActive());
}
