/*
 * Checks the notifier's window, where a notice stands and how it is drawn. TwoScreens puts in two
 * fake screens and a fake pointer, so the screen under the pointer decides where the notice goes.
 * Placement is read from the window frame. Rendering is checked by grabbing the content view and
 * counting pixels of theme colours inside label areas, found with labelWithText or by object name,
 * in both interface modes.
 */
#include "common/Notifier.h"
#include "common/NotifierView.h"
#include "common/ToolTipWindow.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;
using test::FakeScreens;

namespace {

// Two screens side by side, the second one narrower and lower; both inside the offscreen
// platform's own screen, where its windows can go.
const Rect leftScreen{0, 0, 420, 600};
// The right screen begins where the left one ends, at x = 420, so a pointer with x below 420 is on
// the left screen, as the placement test assumes.
const Rect rightScreen{420, 50, 380, 500};

// Bundles the two fake screens and the fake pointer, so that one local object sets both up for a
// test.
struct TwoScreens {
    FakeScreens screens{{FakeScreens::screen(leftScreen), FakeScreens::screen(rightScreen)}};
    test::FakePointerSource pointer;
};

// Returns the first descendant label whose text matches exactly, or null if none does.
QLabel* labelWithText(QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace

TEST(NotifierWindow, IsATooltipWindowAboveTheToolWindows)
{
    ToolTipWindow* window = Notifier::shared().window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowLevel(), 1002);
    // The window may never become key and lets mouse events through, so a notice never takes
    // input.
    EXPECT_FALSE(window->canBecomeKeyWindow());
    EXPECT_TRUE(window->ignoresMouseEvents());
}

TEST(NotifierWindow, ANoticeStandsCentredFortyPointsAboveTheBottomOfTheScreenUnderTheMouse)
{
    test::SharedSettings settings;
    TwoScreens setup;
    auto& notifier = Notifier::shared();
    ToolTipWindow* window = notifier.window();

    // One pointer on each screen: x 300 is on the left screen, and x 700 is on the right one,
    // which runs from 420 to 800.
    for (Point mouse : {Point{300, 500}, Point{700, 300}}) {
        setup.pointer.location = mouse;
        notifier.show(3, Notifier::iconNotice("ruler-tool", QString("Unit set")));
        ASSERT_TRUE(window->isVisible());
        const Rect frame = window->frame();
        // A narrow content still makes a box of at least 200 x 200 points.
        EXPECT_GE(frame.width(), 200);
        EXPECT_GE(frame.height(), 200);
        // The left screen's midX is 210; the right screen's is 420 + 190 = 610.
        const Rect screen = mouse.x < 420 ? leftScreen : rightScreen;
        EXPECT_NEAR(frame.midX(), screen.midX(), 0.5);
        // minY must be the screen's minY plus 40; for the right screen that is 50 + 40 = 90.
        EXPECT_EQ(frame.minY(), screen.minY() + 40);
    }
}

TEST(NotifierWindow, WithNoScreenUnderTheMouseTheContentChangesButNothingShows)
{
    test::SharedSettings settings;
    TwoScreens setup;
    auto& notifier = Notifier::shared();
    // This point lies on neither fake screen.
    setup.pointer.location = {-5000, -5000};
    const int shown = notifier.shownCount();
    notifier.show(3, Notifier::iconNotice("frame-tool", QString("off screen")));
    EXPECT_FALSE(notifier.isShowing());
    EXPECT_FALSE(notifier.window()->isVisible());
    // The content view is still rebuilt with the new message, yet the window stays hidden and the
    // shown count does not rise.
    EXPECT_EQ(notifier.shownCount(), shown);
    ASSERT_TRUE(notifier.window()->contentView());
    EXPECT_TRUE(labelWithText(notifier.window()->contentView(), "off screen"));
}

TEST(NotifierWindow, ARenderedNoticeShowsTheIconInTheThemesIconColourAndTheMessage)
{
    for (InterfaceMode mode : {InterfaceMode::light, InterfaceMode::dark}) {
        test::SharedSettings settings;
        TwoScreens setup;
        setup.pointer.location = {300, 300};
        Theme::shared().setMode(mode);
        const BaseColorTheme colors = Theme::shared().color().get();
        auto& notifier = Notifier::shared();
        notifier.show(3, Notifier::iconNotice("lens-tool", QString("Color copied to Clipboard")));

        QWidget* root = notifier.window()->contentView();
        ASSERT_TRUE(root);
        auto* container = dynamic_cast<ContainerView*>(root);
        ASSERT_TRUE(container);
        // The container's background reports dark exactly when the theme is in dark mode.
        EXPECT_EQ(container->background()->isDark(), mode == InterfaceMode::dark);
        const QImage picture = root->grab().toImage();
        auto* icon = root->findChild<QLabel*>("icon");
        ASSERT_TRUE(icon);
        const QRect iconArea = test::rectIn(icon, root);
        // The icon label is found by its object name and must be 24 x 24.
        EXPECT_EQ(iconArea.size(), QSize(24, 24));
        EXPECT_GT(test::countPixels(picture, colors.icon, iconArea), 20);

        QLabel* message = labelWithText(root, "Color copied to Clipboard");
        ASSERT_TRUE(message);
        EXPECT_GT(test::countPixels(picture, colors.text, test::rectIn(message, root)), 20);
        EXPECT_EQ(message->font().pixelSize(), 12);
    }
}

TEST(NotifierWindow, ALabelledValueShowsItsValueOnAControlColouredBadge)
{
    test::SharedSettings settings;
    TwoScreens setup;
    setup.pointer.location = {300, 300};
    const BaseColorTheme colors = Theme::shared().color().get();
    auto& notifier = Notifier::shared();
    notifier.show(3, Notifier::iconNotice("status-item", Notifier::labelledValue("Notifications are", "ON")));
    QWidget* root = notifier.window()->contentView();
    QLabel* badge = labelWithText(root, "ON");
    ASSERT_TRUE(badge);
    ASSERT_TRUE(labelWithText(root, "Notifications are"));
    const QImage picture = root->grab().toImage();
    const QRect area = test::rectIn(badge, root);
    // With a tolerance of 4, more than half of the badge area must be the control colour, and a
    // few pixels of control text must lie on it.
    EXPECT_GT(test::countPixels(picture, colors.control, area, 4), area.width() * area.height() / 2);
    EXPECT_GT(test::countPixels(picture, colors.controlText, area), 5);
}

TEST(NotifierWindow, AMessageOfSeveralLinesMakesTheBoxTaller)
{
    test::SharedSettings settings;
    TwoScreens setup;
    setup.pointer.location = {300, 300};
    auto& notifier = Notifier::shared();
    QString lines;
    for (int i = 0; i < 16; ++i)
        lines += QString("line %1\n").arg(i);
    // Sixteen lines, with the trailing newline trimmed, must push the box past the 200-point
    // minimum height.
    notifier.show(3, Notifier::iconNotice("warning", lines.trimmed()));
    EXPECT_GT(notifier.window()->frame().height(), 200);
    // The pointer is on the left screen, whose minY is 0, so the box still stands at minY 40
    // however tall it grows.
    EXPECT_EQ(notifier.window()->frame().minY(), 40);
}
