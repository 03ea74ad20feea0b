/*
 * Tests the window that shows a guide group: it spans its screen's frame at the floating level, is
 * not resizable, and can still become key. Key presses sent to one screen's window act on the
 * group of the screen under the pointer, and unbound keys are accepted there rather than passed
 * on.
 */
#include "tools/guide/GuideGroupWindow.h"

#include "platform/ScreenRegistry.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/TestSettings.h"
#include "tools/guide/GuideTesting.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(GuideGroupWindow, IsATransparentBorderlessWindowOverItsScreen)
{
    test::ScopedSettings settings;
    test::GuideGroups fixture;
    fixture.add(Rect(0, 0, 1440, 900));
    const auto& window = *fixture.windows.back();
    EXPECT_EQ(window.frame(), Rect(0, 0, 1440, 900));
    EXPECT_EQ(window.windowLevel(), FloatingWindow::level);
    EXPECT_FALSE(window.styleMask() & WindowStyleMask::resizable);
    EXPECT_TRUE(window.styleMask() & WindowStyleMask::fullSizeContentView);
    EXPECT_TRUE(window.canBecomeKeyWindow());
}

TEST(GuideGroupWindow, BoundKeysActOnTheScreenUnderTheMouseAndOthersEndThere)
{
    test::ScopedSettings settings;
    test::FakeScreens screens({test::FakeScreens::screen(Rect(0, 0, 400, 300), 1, 72, "GuideWindowKeysA"),
                               test::FakeScreens::screen(Rect(400, 0, 400, 300), 1, 72, "GuideWindowKeysB")});
    test::FakePointerSource pointer;
    test::GuideGroups fixture;
    const auto groups = fixture.addEveryScreen();
    auto& firstWindow = *fixture.windows.front();

    // The key reaches the first screen's window; the mouse is over the second screen.
    pointer.location = {400 + 120, 300 - 80};
    QKeyEvent add(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, "v");
    QApplication::sendEvent(&firstWindow, &add);
    EXPECT_TRUE(groups[0]->guides().empty());
    EXPECT_EQ(test::GuideGroups::offsets(*groups[1], GuideType::vertical), std::vector<double>{120});

    QKeyEvent unbound(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    // Cleared first, so isAccepted afterwards can only come from the window taking the key.
    unbound.ignore();
    QApplication::sendEvent(&firstWindow, &unbound);
    EXPECT_TRUE(unbound.isAccepted()) << "an unbound key is not passed on";
    // The unbound key changed nothing on the pointer's screen.
    EXPECT_EQ(groups[1]->guides().size(), 1u);
}
