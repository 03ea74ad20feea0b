/*
 * Checks the guide panel window on its own: its window traits, how its position chooses the tool
 * store's active group, and that key presses act on the screen under the pointer rather than on
 * that group.
 */
#include "tools/guide/GuidePanelWindow.h"

#include "platform/ScreenRegistry.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/guide/GuideTesting.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(GuidePanelWindow, FloatsAboveTheGuidesAndMovesByItsBackground)
{
    test::ScopedSettings settings;
    test::GuideGroups fixture;
    GuidePanelWindow window(fixture.toolStore);
    // The panel sits one level above the floating guide windows, so it stays over them.
    EXPECT_EQ(window.windowLevel(), FloatingWindow::level + 1);
    EXPECT_TRUE(window.isMovableByWindowBackground());
    EXPECT_TRUE(window.hasShadow());
    EXPECT_FALSE(window.styleMask() & WindowStyleMask::resizable);
    EXPECT_FALSE(window.frame().isEmpty()) << "as large as its content";
}

TEST(GuidePanelWindow, StandingOnAnotherScreenMakesThatScreensGroupActive)
{
    test::ScopedSettings settings;
    // Both within the offscreen platform's own 800 x 600 screen; the panel starts at its centre.
    test::FakeScreens screens({test::FakeScreens::screen(Rect(0, 0, 500, 600), 1, 72, "GuidePanelA"),
                               test::FakeScreens::screen(Rect(500, 0, 300, 600), 1, 72, "GuidePanelB")});
    test::FakePointerSource pointer;
    test::GuideGroups fixture;
    const auto groups = fixture.addEveryScreen();
    GuidePanelWindow window(fixture.toolStore);
    // Before the panel is shown, nothing has made a screen's group active.
    EXPECT_EQ(fixture.toolStore->activeGroup.get(), GuideGroupStore::placeholder());

    window.orderFront();
    // The panel first stands within screen A (x 0 to 500), so A's group becomes active once the
    // run loop has noticed.
    ASSERT_TRUE(test::runUntil([&] { return fixture.toolStore->activeGroup.get() == groups[0]; }));
    // Moving the panel to x 560 places it within B's span of 500 to 800, which hands the active
    // group to B.
    window.move(560, 200);
    ASSERT_TRUE(test::runUntil([&] { return fixture.toolStore->activeGroup.get() == groups[1]; }));

    // Keys run on the screen under the mouse, not on the panel's group.
    pointer.location = {100, 500};
    QKeyEvent add(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
    QApplication::sendEvent(&window, &add);
    EXPECT_EQ(test::GuideGroups::offsets(*groups[0], GuideType::horizontal), std::vector<double>{100});
    EXPECT_TRUE(groups[1]->guides().empty());
}
