#include "common/AttachedWindow.h"
#include "platform/Screens.h"
#include "support/RunLoop.h"
#include "support/TestWindows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace solvandra;

namespace {

void pressKey(QWidget& window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g");
    QCoreApplication::sendEvent(&window, &press);
}

bool fadeEnded(const AttachedWindow& window, double alpha)
{
    return test::runUntil([&] { return window.windowOpacity() == alpha; }, 3000);
}

} // namespace

TEST(AttachedWindow, OriginsBesideEachSideOfTheParent)
{
    const Rect parent{100, 100, 400, 300};
    struct Case {
        AnchorSide side;
        Size panel;
        Point offset;
        Point origin;
    };
    const Case cases[] = {
        {AnchorSide::left, {50, 120}, {-1, 65}, {49, 345}},
        {AnchorSide::top, {400, 40}, {0, 1}, {100, 401}},
        {AnchorSide::right, {50, 120}, {2, -3}, {502, 277}},
        {AnchorSide::bottom, {400, 40}, {5, 0}, {105, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttachedWindow::origin(c.side, parent, c.panel, c.offset), c.origin) << int(c.side);
}

TEST(AttachedWindow, IsAFloatingWindowThatTakesTheFocus)
{
    AttachedWindow panel(Rect{0, 0, 50, 50});
    EXPECT_EQ(panel.windowLevel(), 1000);
    EXPECT_TRUE(panel.canBecomeKeyWindow());
    EXPECT_EQ(panel.side, AnchorSide::left);
    EXPECT_EQ(panel.offset, (Point{0, 0}));
}

// A window manager reads a window's owner as it maps it, and may never take a window mapped as
// the application's for another window's own later (xfwm4 then stacks that window above it): a
// panel shown before it is attached (as a tool opens all its windows) goes on screen only once
// attached, already transient for its parent.
TEST(AttachedWindow, APanelShownBeforeItIsAttachedAppearsOnlyOnceAttachedAsItsParentsOwn)
{
    FloatingWindow parent(Rect{100, 100, 400, 300});
    parent.orderFront();
    AttachedWindow panel(Rect{0, 0, 50, 120});
    struct ShowWatch : QObject {
        std::vector<QWindow*> ownersAtShow;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                ownersAtShow.push_back(static_cast<QWidget*>(watched)->windowHandle()->transientParent());
            return false;
        }
    } watch;
    panel.installEventFilter(&watch);

    panel.orderFront();
    panel.makeKeyAndOrderFront();
    EXPECT_FALSE(panel.isVisible());
    panel.attach(&parent);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(watch.ownersAtShow, std::vector<QWindow*>{parent.windowHandle()});

    // Detached, it leaves the screen and stays off it until attached again.
    panel.detach();
    ASSERT_TRUE(test::runUntil([&] { return !panel.isAttached(); }, 3000));
    panel.orderFront();
    EXPECT_FALSE(panel.isVisible());
    panel.removeEventFilter(&watch);
}

TEST(AttachedWindow, AttachingFadesInBesideTheParentAndFollowsIt)
{
    FloatingWindow parent(Rect{100, 100, 400, 300});
    parent.setWindowLevel(1001);
    parent.orderFront();
    AttachedWindow panel(Rect{0, 0, 50, 120});
    panel.offset = {-1, 65};

    panel.attach(&parent);
    EXPECT_TRUE(panel.isAttached());
    EXPECT_EQ(panel.parentWindow(), &parent);
    EXPECT_EQ(panel.windowLevel(), 1001);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_LT(panel.windowOpacity(), 1.0);
    EXPECT_EQ(panel.frame().origin, (Point{49, 345}));
    EXPECT_TRUE(fadeEnded(panel, 1.0));

    parent.setFrameOrigin(Point{200, 150});
    EXPECT_TRUE(test::runUntil([&] { return panel.frame().origin == Point{149, 395}; }, 2000));
    parent.setFrame(Rect{200, 50, 400, 450});
    EXPECT_TRUE(test::runUntil([&] { return panel.frame().origin == Point{149, 445}; }, 2000));

    // The panel's own content grows: its top edge stays level with the parent's.
    panel.resize(50, 200);
    EXPECT_TRUE(test::runUntil([&] { return panel.frame() == Rect{149, 365, 50, 200}; }, 2000));
}

TEST(AttachedWindow, APanelThatWouldLeaveTheScreenFlipsSidesOrMovesAlong)
{
    const Rect screen{0, 0, 1280, 800};
    struct Case {
        const char* name;
        AnchorSide side;
        Rect parent;
        Size panel;
        Point offset;
        Point origin;
    };
    const Case cases[] = {
        {"fits: the formula", AnchorSide::left, {100, 100, 400, 300}, {50, 120}, {-1, 65}, {49, 345}},
        {"top, parent at the top: below", AnchorSide::top, {100, 500, 400, 280}, {400, 40}, {0, 1}, {100, 459}},
        {"bottom, parent at the bottom: above", AnchorSide::bottom, {100, 20, 400, 300}, {400, 40}, {5, 0}, {105, 320}},
        {"left, parent at the left edge: right",
         AnchorSide::left,
         {20, 100, 400, 300},
         {66, 300},
         {-1, 65},
         {421, 165}},
        {"right, parent at the right edge: left",
         AnchorSide::right,
         {1000, 100, 250, 300},
         {50, 120},
         {2, -3},
         {948, 277}},
        {"top, no room above or below: moved down onto the screen",
         AnchorSide::top,
         {100, 0, 400, 800},
         {400, 40},
         {0, 1},
         {100, 760}},
        {"top, past the right edge: moved left along the parent",
         AnchorSide::top,
         {1000, 100, 200, 300},
         {430, 76},
         {0, 1},
         {850, 401}},
        {"top, in the top right corner: below and moved left",
         AnchorSide::top,
         {1000, 500, 200, 300},
         {430, 76},
         {0, 1},
         {850, 423}},
        {"larger than the screen: its top left corner on it",
         AnchorSide::top,
         {100, 100, 400, 300},
         {1300, 900},
         {0, 1},
         {0, -100}},
    };
    for (const auto& c : cases) {
        const Rect frame = AttachedWindow::frameBeside(c.side, c.parent, c.panel, c.offset, screen);
        EXPECT_EQ(frame, Rect(c.origin, c.panel)) << c.name;
    }
}

TEST(AttachedWindow, APanelAboveAParentMovedToTheTopOfTheScreenGoesBelowItAndBackAgain)
{
    // The Frame's information panel: above its frame, 1 point away.
    const auto screens = Screens::list();
    ASSERT_FALSE(screens.empty());
    const Rect screen = screens.front().frame;
    FloatingWindow parent(Rect{100, 100, 400, 300});
    parent.orderFront();
    AttachedWindow panel(Rect{0, 0, 200, 40});
    panel.side = AnchorSide::top;
    panel.offset = {0, 1};
    panel.attach(&parent);
    EXPECT_EQ(panel.frame().origin, (Point{100, 401}));

    parent.setFrameOrigin(Point{100, screen.maxY() - 320});
    EXPECT_TRUE(test::runUntil(
        [&] {
            return panel.frame().origin == Point{100, screen.maxY() - 361};
        },
        2000))
        << panel.frame().origin.y;
    parent.setFrameOrigin(Point{150, 100});
    EXPECT_TRUE(test::runUntil([&] { return panel.frame().origin == Point{150, 401}; }, 2000));
}

TEST(AttachedWindow, AttachingTwiceOrToNothingChangesNothing)
{
    FloatingWindow first(Rect{100, 100, 400, 300});
    FloatingWindow second(Rect{600, 100, 100, 100});
    AttachedWindow panel(Rect{0, 0, 40, 40});
    panel.attach(nullptr);
    EXPECT_FALSE(panel.isAttached());
    EXPECT_FALSE(panel.isVisible());

    panel.side = AnchorSide::top;
    panel.attach(&first);
    panel.attach(&second);
    EXPECT_EQ(panel.parentWindow(), &first);
    EXPECT_EQ(panel.frame().origin, (Point{100, 400}));
    EXPECT_TRUE(second.childWindows().empty());
}

TEST(AttachedWindow, DetachingFadesOutAndOnlyThenLeavesTheParent)
{
    FloatingWindow parent(Rect{100, 100, 400, 300});
    FloatingWindow other(Rect{600, 100, 100, 100});
    AttachedWindow panel(Rect{0, 0, 40, 40});
    panel.detach(); // not attached: nothing
    panel.positionWindow();
    EXPECT_FALSE(panel.isVisible());

    panel.attach(&parent);
    ASSERT_TRUE(fadeEnded(panel, 1.0));
    panel.detach();
    EXPECT_TRUE(panel.isAttached()); // still a child while it fades
    panel.attach(&other); // ignored: it still has its parent
    EXPECT_EQ(panel.parentWindow(), &parent);
    ASSERT_TRUE(test::runUntil([&] { return !panel.isAttached(); }, 3000));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(parent.childWindows().empty());

    // The same panel can be attached again once the fade has completed.
    panel.attach(&other);
    EXPECT_EQ(panel.parentWindow(), &other);
    EXPECT_TRUE(panel.isVisible());
}

TEST(AttachedWindow, ClosingTheParentDetachesThePanel)
{
    FloatingWindow parent(Rect{100, 100, 400, 300});
    parent.orderFront();
    AttachedWindow panel(Rect{0, 0, 40, 40});
    panel.attach(&parent);
    parent.close();
    EXPECT_TRUE(test::runUntil([&] { return !panel.isAttached() && !panel.isVisible(); }, 3000));
}

// A tool that closes frees its windows at once, while the panel still fades out and follows the
// parent's events. The parent's last events (its children leaving) arrive when it is no longer a
// FloatingWindow; the sanitized build checks that nothing treats it as one then.
TEST(AttachedWindow, AParentClosedAndFreedWhileThePanelFadesTakesThePanelOffTheScreen)
{
    auto parent = std::make_unique<FloatingWindow>(Rect{100, 100, 400, 300});
    new QWidget(parent.get()); // content, which leaves the parent as it is freed
    parent->orderFront();
    AttachedWindow panel(Rect{0, 0, 40, 40});
    panel.attach(parent.get());
    ASSERT_TRUE(fadeEnded(panel, 1));
    parent->close();
    parent.reset();
    EXPECT_FALSE(panel.isVisible());
    test::runUntil([&] { return !panel.isAttached(); }, 1000);
    EXPECT_FALSE(panel.isAttached());
}

TEST(AttachedWindow, KeyPressesReachTheParentExactlyOnce)
{
    test::CountingWindow parent(Rect{100, 100, 400, 300});
    AttachedWindow panel(Rect{0, 0, 40, 40});
    pressKey(panel); // no parent: dropped
    EXPECT_EQ(parent.keys, 0);

    panel.attach(&parent);
    pressKey(panel);
    EXPECT_EQ(parent.keys, 1);
}
