/*
 * Tests for FloatingWindow and the windows built on it. They cover the level and flags set up at
 * construction, frame geometry, parent and child links, the per-kind bookkeeping fields, the
 * deinit line printed on release, the click region handed to the window system, content hosting
 * and sizing, and swipe forwarding. test::FakeInputShape records what each window id is told about
 * clicks. Checks that depend on a repaint or a relayout wait with test::runUntil instead of
 * reading the result at once.
 */
#include "app/PaletteWindow.h"
#include "SolvandraTool/ToolBoxStore.h"
#include "common/AttachedWindow.h"
#include "common/FloatingWindow.h"
#include "common/HostingView.h"
#include "common/Notifier.h"
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "support/FakeInputShape.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QCoreApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(FloatingWindow, IsAFramelessClearWindowAtTheFloatingLevelThatTakesTheFocus)
{
    FloatingWindow window(Rect{100, 100, 200, 150}, WindowStyleMask::titled | WindowStyleMask::closable);
    EXPECT_EQ(window.windowLevel(), 1000);
    EXPECT_TRUE(window.canBecomeKeyWindow());
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(window.frame(), (Rect{100, 100, 200, 150}));
}

TEST(FloatingWindow, SetupRestoresTheLevelAndBehaviourWhateverWasSetBefore)
{
    FloatingWindow window(Rect{0, 0, 10, 10});
    // Both values are changed before setup() so that the checks prove setup overwrites them, not
    // just that the constructor's values survive.
    window.setWindowLevel(3);
    window.setCollectionBehavior(0);
    window.setup();
    EXPECT_EQ(window.windowLevel(), 1000);
    EXPECT_EQ(window.collectionBehavior(), 0x125u);
}

// What each kind of window keeps for the window server's bookkeeping: the style mask, the
// collection behaviour and the shadow. On X11 the collection behaviour's "all spaces" bit has an
// effect (sticky, checked on the server) and the shadow is drawn in the rendered tour pictures;
// the values are checked once, in this table.
TEST(FloatingWindow, BookkeepingFieldsOfEachKindOfWindow)
{
    const FloatingWindow floating(Rect{100, 100, 200, 150}, WindowStyleMask::titled | WindowStyleMask::closable);
    const AttachedWindow attached(Rect{0, 0, 50, 50});
    struct Row {
        const char* kind;
        // AttachedWindow and the tooltip and notice windows are stored through a FloatingWindow
        // pointer, so every row's window is a FloatingWindow.
        const FloatingWindow* window;
        std::uint64_t styleMask;
        std::uint64_t collectionBehavior;
        bool hasShadow;
    };
    const Row rows[] = {
        // The titled mask given to the constructor does not survive the configuration.
        {"floating window", &floating, 0x8, 0x125, false},
        {"attached window", &attached, 0x0, 0x105, false},
        {"tooltip window", &ToolTip::window(), 0x8000, 0x105, true},
        {"notice window", Notifier::shared().window(), 0x8000, 0x105, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Notifier::shared().window() yields a pointer, unlike ToolTip::window(), so a null one
        // must stop the row before it is dereferenced.
        ASSERT_TRUE(row.window);
        EXPECT_EQ(row.window->styleMask(), row.styleMask);
        EXPECT_EQ(row.window->collectionBehavior(), row.collectionBehavior);
        EXPECT_EQ(row.window->hasShadow(), row.hasShadow);
    }
}

TEST(FloatingWindow, FramesAreInScreenPointsWithTheOriginAtTheBottomLeft)
{
    FloatingWindow window(Rect{10, 20, 300, 200});
    // Only the origin moves; the 300 by 200 size from the constructor stays.
    window.setFrameOrigin(Point{50, 60});
    EXPECT_EQ(window.frame(), (Rect{50, 60, 300, 200}));
    window.setFrame(Rect{5, 400, 120, 80});
    EXPECT_EQ(window.frame(), (Rect{5, 400, 120, 80}));
}

TEST(FloatingWindow, ChildWindowsKnowTheirParentAndLeaveWithIt)
{
    // The child lives outside the parent's scope, so the parent's destruction must drop the link
    // without destroying the child; the last check reads the link after that.
    FloatingWindow child(Rect{0, 0, 10, 10});
    {
        FloatingWindow parent(Rect{0, 0, 100, 100});
        parent.addChildWindow(&child);
        EXPECT_EQ(child.parentWindow(), &parent);
        EXPECT_EQ(parent.childWindows(), std::vector<FloatingWindow*>{&child});
    }
    EXPECT_EQ(child.parentWindow(), nullptr);
}

// A window manager may not follow a window unmapped and mapped again at once (openbox then
// leaves it off screen): a shown window attached to another stays shown, and changes its kind
// (a tool window, transient for its parent) when it is hidden next.
TEST(FloatingWindow, AShownWindowAttachedToAnotherIsNeverHiddenOnTheWay)
{
    FloatingWindow parent(Rect{0, 0, 100, 100});
    FloatingWindow child(Rect{0, 0, 10, 10});
    parent.orderFront();
    child.orderFront();
    struct HideWatch : QObject {
        int hides = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Adds one for each Hide event; returning false lets every event through unchanged.
            hides += event->type() == QEvent::Hide;
            return false;
        }
    } watch;
    // The filter is in place only around the attach, so only hides caused by addChildWindow are
    // counted.
    child.installEventFilter(&watch);
    parent.addChildWindow(&child);
    child.removeEventFilter(&watch);
    EXPECT_EQ(watch.hides, 0);
    EXPECT_TRUE(child.isVisible());
    EXPECT_EQ(child.windowHandle()->transientParent(), parent.windowHandle());

    // The new kind is looked at only after a full hide and show.
    child.orderOut();
    child.orderFront();
    EXPECT_EQ(child.windowType(), Qt::Tool);
    EXPECT_EQ(child.windowHandle()->transientParent(), parent.windowHandle());
}

namespace {

// A window class of a later subsystem that writes nothing of its own.
class SampleToolWindow final : public AttachedWindow {
public:
    SampleToolWindow() : AttachedWindow(Rect{0, 0, 50, 50}) {}
};

} // namespace

TEST(FloatingWindow, EachReleaseWritesOneDeinitLineNamingTheMostDerivedClass)
{
    test::ScopedSettings settings;
    ToolBoxStore store;
    struct Case {
        // Each case is built twice, once for each release path, so make returns a fresh widget on
        // every call.
        std::function<QWidget*()> make;
        std::string line;
    };
    const std::vector<Case> cases{
        {[] {
             return new FloatingWindow(Rect{0, 0, 10, 10});
         },
         "deinit: solvandra::FloatingWindow\n"},
        {[&store] { return PaletteWindow::make(store).release(); }, "deinit: solvandra::PaletteWindow\n"},
        {[] { return new SampleToolWindow; }, "deinit: (anonymous namespace)::SampleToolWindow\n"},
    };
    for (const auto& [make, line] : cases) {
        // Released the ways the owners release them: through the base class and through QWidget.
        QWidget* widget = make();
        // Capturing only around the delete leaves the constructor's output out of the comparison.
        testing::internal::CaptureStdout();
        delete widget;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
        auto* window = dynamic_cast<FloatingWindow*>(make());
        testing::internal::CaptureStdout();
        // The shared_ptr deletes through a FloatingWindow pointer, which is the second release
        // path after the QWidget one above.
        std::shared_ptr<FloatingWindow>(window).reset();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    }
}

namespace {

void sendSwipe(QWidget& view, QPointF delta)
{
    // Two fingers, value 0, and the swipe carried in the delta argument; the positions do not
    // matter here, and sendEvent delivers the event before it returns.
    QNativeGestureEvent swipe(Qt::SwipeNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(5, 5),
                              QPointF(5, 5), QPointF(5, 5), 0, delta);
    QCoreApplication::sendEvent(&view, &swipe);
}

} // namespace

TEST(FloatingWindow, IgnoringMouseEventsPassesEveryClickWithoutTakingTheWindowsKeysAway)
{
    test::FakeInputShape shape;
    FloatingWindow window(Rect{0, 0, 400, 300});
    window.makeKeyAndOrderFront();
    const WId id = window.winId();
    // With no region and no ignoring, the whole window takes clicks.
    EXPECT_TRUE(shape.takesAllClicks(id));

    window.setIgnoresMouseEvents(true);
    EXPECT_TRUE(window.ignoresMouseEvents());
    EXPECT_TRUE(shape.takesNoClick(id));
    EXPECT_TRUE(window.isVisible());
    // Ignoring works through the input shape alone: neither flag that would hide input from the
    // window or keep the focus away is set.
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus));

    window.setIgnoresMouseEvents(false);
    EXPECT_TRUE(shape.takesAllClicks(id));
}

TEST(FloatingWindow, TheClickRegionComesFromTheContentAndIgnoringMouseEventsWinsOverIt)
{
    test::FakeInputShape shape;
    FloatingWindow window(Rect{0, 0, 400, 300});
    window.orderFront();
    const WId id = window.winId();
    QRectF badge(10, 20, 30, 40);
    // The lambda captures badge by reference, so a later move is seen the next time the region is
    // asked for.
    window.setClickRegion([&] { return ClickRegion().add(badge); });
    // The point 10,20 is the badge's top-left corner; 50,20 lies past its right edge at x 40.
    EXPECT_TRUE(shape.takesClickAt(id, {10, 20}));
    EXPECT_FALSE(shape.takesClickAt(id, {50, 20}));
    EXPECT_EQ(window.clickRegion(), ClickRegion().add(badge));

    window.setIgnoresMouseEvents(true);
    EXPECT_TRUE(shape.takesNoClick(id));
    EXPECT_TRUE(window.clickRegion().isEmpty());
    window.setIgnoresMouseEvents(false);
    EXPECT_TRUE(shape.takesClickAt(id, {10, 20}));

    // The content moves and repaints: the region follows before it is drawn.
    badge.moveTo(200, 100);
    window.update();
    EXPECT_TRUE(test::runUntil([&] { return shape.takesClickAt(id, {200, 100}); }));
    EXPECT_FALSE(shape.takesClickAt(id, {10, 20}));

    // Clearing the provider brings back the whole-window default.
    window.setClickRegion(nullptr);
    EXPECT_TRUE(shape.takesAllClicks(id));
}

TEST(FloatingWindow, TheWindowSystemHearsOfTheRegionOnlyWhenItChanges)
{
    test::FakeInputShape shape;
    FloatingWindow window(Rect{0, 0, 400, 300});
    window.orderFront();
    int asked = 0;
    window.setClickRegion([&] {
        ++asked;
        return ClickRegion().add(QRectF(0, 0, 10, 10));
    });
    // Baseline taken after the first region was sent. Each repaint asks again, but the rectangle
    // is the same, so no further request may reach the window system.
    const int requests = shape.requests;
    for (int i = 0; i < 3; ++i) {
        const int before = asked;
        window.update();
        ASSERT_TRUE(test::runUntil([&] { return asked > before; }));
    }
    EXPECT_EQ(shape.requests, requests);
}

// A content view with a size of its own, as the panels have.
class SizedContent : public QWidget {
public:
    // Mutable so that the test can change the hint after the window is shown.
    QSize size{120, 80};
    QSize sizeHint() const override { return size; }
};

TEST(FloatingWindow, TheContentViewFillsTheWindowInsideAHostingView)
{
    FloatingWindow window(Rect{0, 0, 300, 200});
    auto* content = new SizedContent;
    // The content is wrapped in a hosting view, which is returned and becomes the window's child.
    auto* hosting = window.setContentView(content);
    ASSERT_NE(hosting, nullptr);
    EXPECT_EQ(content->parentWidget(), hosting);
    EXPECT_EQ(hosting->parentWidget(), &window);
    window.show();
    EXPECT_EQ(hosting->geometry(), window.rect());
    EXPECT_EQ(content->geometry(), hosting->rect());
    // The window keeps its own size.
    EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST(FloatingWindow, AWindowThatFitsItsContentTakesTheContentsSizeAndFollowsIt)
{
    FloatingWindow window(Rect{0, 0, 300, 200});
    auto* content = new SizedContent;
    auto* hosting = window.setContentView(content, FloatingWindow::ContentSizing::windowFitsContent);
    window.show();
    // The window takes the content's 120 by 80 hint, not the 300 by 200 given to its constructor.
    EXPECT_EQ(window.size(), QSize(120, 80));
    EXPECT_EQ(content->geometry(), hosting->rect());

    content->size = {90, 140};
    // updateGeometry only announces the new hint; the window resizes later, hence the wait. The
    // width is streamed to show where a failure stopped.
    content->updateGeometry();
    EXPECT_TRUE(test::runUntil([&] { return window.size() == QSize(90, 140); })) << window.size().width();
}

TEST(ImmediatelyRespondingHostingView, HandsSwipesToItsHandlerHorizontalDeltaFirst)
{
    ImmediatelyRespondingHostingView view;
    sendSwipe(view, QPointF(-1, 0)); // no handler: nothing happens

    std::vector<std::pair<double, double>> swipes;
    view.onSwipe = [&](double dx, double dy) { swipes.emplace_back(dx, dy); };
    // The delta's x then y reach the handler as dx and dy.
    sendSwipe(view, QPointF(-1, 0.5));
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0], std::make_pair(-1.0, 0.5));
}
