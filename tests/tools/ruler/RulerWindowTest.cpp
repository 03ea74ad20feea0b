/*
 * Checks how a ruler window chooses the screen it covers from the pointer, turns bound keys into
 * store changes, feeds pointer motion into the store's offset only while the ruler is unturned,
 * pulls a saved location back inside its frame, and follows screens that resize or go away. Each
 * test builds an Env before any window, so makeLinked reads the fake screens, fake pointer and
 * scoped settings, while the RulerStore it links to is what each check reads back.
 */
#include "tools/ruler/RulerWindow.h"

#include "platform/ScreenChanges.h"
#include "base/UserDefaults.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/ruler/RulerTool.h"
#include "tools/ruler/RulerView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// Holds the fakes for one test. Every test builds it first so that windows made afterwards see
// these screens and this pointer, and settings written during the test stay inside its scope.
struct Env {
    test::ScopedSettings settings;
    test::SharedSettings notices{false};
    // The offscreen platform's one screen, as the window system places windows on it, and a
    // second one to its right.
    test::FakeScreens screens{
        {test::FakeScreens::screen({0, 0, 800, 600}), test::FakeScreens::screen({800, 0, 1024, 768})}};
    test::FakePointerSource pointer;
};

// Sends only a press, with no release, and sendEvent delivers it before returning, so the store
// can be checked on the very next line.
void key(QWidget& window, Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(&window, &press);
}

} // namespace

TEST(RulerWindow, CoversTheScreenUnderTheMouse)
{
    Env env;
    // x 900 falls inside the second screen, which spans 800 to 1824, so the window takes that
    // screen's frame.
    env.pointer.location = {900, 100};
    auto store = std::make_shared<RulerStore>();
    const auto window = RulerWindow::makeLinked(store);
    EXPECT_EQ(window->frame(), (Rect{800, 0, 1024, 768}));
    EXPECT_EQ(store->window.lock(), std::static_pointer_cast<RulerWindowHandle>(window));
    EXPECT_EQ(window->makeTouchBar()->defaultItemIdentifiers, (std::vector<QString>{"ruler.actions"}));

    // No screen under the mouse: the primary one.
    env.pointer.location = {-3000, -3000};
    // -3000, -3000 lies on neither fake screen.
    const auto fallback = RulerWindow::makeLinked(std::make_shared<RulerStore>());
    EXPECT_EQ(fallback->frame(), (Rect{0, 0, 800, 600}));
}

TEST(RulerWindow, BoundKeysActAndOthersAreDropped)
{
    Env env;
    auto store = std::make_shared<RulerStore>();
    const auto window = RulerWindow::makeLinked(store);
    key(*window, Qt::Key_U);
    EXPECT_EQ(store->unit.get(), UnitType::inch);
    key(*window, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(store->location->x, 410);
    key(*window, Qt::Key_Right, Qt::ControlModifier); // command
    EXPECT_EQ(store->length.get(), 301);

    // The event is ignored before sending, so finding it accepted afterwards shows the window took
    // it. The unchanged unit and length show that it did nothing with it.
    QKeyEvent unbound(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    unbound.ignore();
    QApplication::sendEvent(window.get(), &unbound);
    EXPECT_TRUE(unbound.isAccepted()) << "not handed on to any other responder";
    EXPECT_EQ(store->unit.get(), UnitType::inch);
    EXPECT_EQ(store->length.get(), 301);
}

TEST(RulerWindow, PointerMotionFeedsTheReadoutOnlyAlongAnAxis)
{
    Env env;
    auto store = std::make_shared<RulerStore>();
    const auto window = RulerWindow::makeLinked(store);
    window->show();
    EXPECT_TRUE(window->acceptsMouseMovedEvents());
    // The zero tick at x 250 of the window, which is the screen's.
    env.pointer.move({250 + 45.5, 100});
    EXPECT_EQ(store->pointerOffset.get(), 46);
    EXPECT_EQ(RulerInfoView::valueLine(window->view()->badgeLayout()).left(2), "30") << "before the next pass";
    ASSERT_TRUE(
        test::runUntil([&] { return RulerInfoView::valueLine(window->view()->badgeLayout()).startsWith("46px / "); }));

    // A ruler that moves under the still pointer reads it again.
    store->location = Point{410, 300};
    // The ruler moves 10 to the right (x 410) while the pointer stays still, so 45.5 - 10 = 35.5,
    // which reads as 36.
    ASSERT_TRUE(test::runUntil([&] { return store->pointerOffset.get() == 36; }));

    // Turning the ruler stops mouse-moved events and clears the offset. Later motion leaves it
    // empty.
    store->angle = 30;
    EXPECT_FALSE(window->acceptsMouseMovedEvents());
    EXPECT_FALSE(store->pointerOffset.get());
    env.pointer.move({250 + 20, 100});
    EXPECT_FALSE(store->pointerOffset.get());
    store->angle = 0;
    // With the ruler back at angle 0 and still at x 410, the zero tick sits at x 260, so a pointer
    // at x 280 gives 20.
    env.pointer.move({250 + 20 + 10, 100});
    EXPECT_EQ(store->pointerOffset.get(), 20);
}

TEST(RulerWindow, ARulerSavedOnALargerScreenOpensInsideTheWindow)
{
    Env env;
    // The written location lies outside the 800 by 600 frame. The window opens the ruler at 400,
    // 300, the centre of that frame.
    RulerStore::Keys::location().write(Point{2000, 1500});
    auto store = std::make_shared<RulerStore>();
    const auto window = RulerWindow::makeLinked(store);
    EXPECT_EQ(store->location.get(), (Point{400, 300}));
}

TEST(RulerTool, OpensOneRulerWindowAndSavesWhenItCloses)
{
    Env env;
    // Opening makes exactly one visible RulerWindow. Closing drops it, empties the store's weak
    // window link, and writes the angle under "ruler.angle".
    RulerTool tool(QUuid::createUuid());
    tool.open();
    ASSERT_EQ(tool.windows().size(), 1u);
    auto* window = dynamic_cast<RulerWindow*>(tool.windows().front().get());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    tool.store->angle = 45;
    tool.close();
    EXPECT_TRUE(tool.windows().empty());
    EXPECT_FALSE(tool.store->window.lock());
    EXPECT_EQ(UserDefaults::standard().object("ruler.angle")->toDouble(), 45);
}

TEST(RulerWindow, FollowsItsScreenThroughScreenChanges)
{
    Env env;
    const auto left = test::FakeScreens::screen({0, 0, 800, 600}, 1, 72, "left");
    const auto right = test::FakeScreens::screen({800, 0, 1024, 768}, 1, 72, "right");
    env.screens.set({left, right});
    env.pointer.location = {900, 100};
    auto store = std::make_shared<RulerStore>();
    const auto window = RulerWindow::makeLinked(store);
    ASSERT_EQ(window->frame(), right.frame);

    // Its screen changes size: the window takes the new frame.
    auto wider = right;
    wider.frame = {800, 0, 1280, 800};
    env.screens.set({left, wider});
    // followScreens is called directly after the fake list changes, with no notice sent.
    window->followScreens();
    EXPECT_EQ(window->frame(), wider.frame);

    // Its screen is unplugged: the screen under the mouse takes the ruler, inside its window.
    store->location = Point{1100, 700};
    env.screens.set({left});
    env.pointer.location = {100, 100};
    bool noticed = false;
    // The sink stays active while the sentinel lives. The loop runs until the screen-parameters
    // notice has been delivered, and only then are the window's frame and location checked.
    auto sentinel = ScreenChanges::shared().screenParametersChanged().sink([&](const Void&) { noticed = true; });
    ScreenChanges::shared().screensDidChange();
    ASSERT_TRUE(test::runUntil([&] { return noticed; }));
    EXPECT_EQ(window->frame(), left.frame);
    EXPECT_EQ(store->location.get(), (Point{400, 300}));
}
