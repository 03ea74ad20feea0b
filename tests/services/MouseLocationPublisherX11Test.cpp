// Pointer motion sent through XTEST on the test's X server reaches subscribers.
#include "services/MouseLocationPublisher.h"

#include "platform/PointerSource.h"

#include "support/RunLoop.h"
#include "support/XTestPointer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;

namespace {

using test::XTestPointer;

// Lets the events of the last move arrive, and a little longer for any duplicate.
void settle() { test::runUntil([] { return false; }, 150); }

} // namespace

TEST(MouseLocationPublisherX11Test, EveryMoveArrivesOnceInScreenPointsAndNothingAfterCancel)
{
    const int height = QGuiApplication::primaryScreen()->geometry().height();
    XTestPointer pointer;
    pointer.moveTo(5, 5);
    settle();

    std::vector<Point> seen;
    MouseLocationPublisher publisher;
    auto subscription = publisher.sink([&](Point p) { seen.push_back(p); });

    const QPoint moves[] = {{100, 100}, {200, 150}, {640, 400}};
    for (const QPoint& to : moves) {
        const size_t before = seen.size();
        pointer.moveTo(to.x(), to.y());
        ASSERT_TRUE(test::runUntil([&] { return seen.size() > before; })) << to.x() << "," << to.y();
        settle();
        ASSERT_EQ(seen.size(), before + 1) << "more than one location for one move";
        EXPECT_EQ(seen.back(), (Point{static_cast<double>(to.x()), static_cast<double>(height - to.y())}));
    }

    // Over one of our own windows: still once per move.
    QWidget ours;
    ours.setGeometry(300, 300, 200, 200);
    ours.show();
    ASSERT_TRUE(test::runUntil([&] { return ours.windowHandle() && ours.windowHandle()->isExposed(); }));
    settle();
    seen.clear();
    pointer.moveTo(350, 350);
    ASSERT_TRUE(test::runUntil([&] { return !seen.empty(); }));
    pointer.moveTo(360, 370);
    ASSERT_TRUE(test::runUntil([&] { return seen.size() >= 2; }));
    settle();
    EXPECT_EQ(seen, (std::vector<Point>{{350, static_cast<double>(height - 350)}, {360, static_cast<double>(height - 370)}}));
    ours.hide();
    settle();

    // Dragging with the right button delivers nothing; with the left button it does.
    pointer.moveTo(700, 500);
    settle();
    seen.clear();
    pointer.press(3);
    pointer.moveTo(720, 520);
    settle();
    pointer.release(3);
    EXPECT_TRUE(seen.empty());
    pointer.press(1);
    pointer.moveTo(740, 540);
    EXPECT_TRUE(test::runUntil([&] { return !seen.empty(); }));
    pointer.release(1);
    settle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.back(), (Point{740, static_cast<double>(height - 540)}));

    subscription.cancel();
    seen.clear();
    pointer.moveTo(10, 10);
    pointer.moveTo(20, 20);
    settle();
    EXPECT_TRUE(seen.empty());
}

// Tooltips, notices and the publisher itself ask where the pointer is while motion events may be
// waiting on the connection: no move may get lost in that reply.
TEST(MouseLocationPublisherX11Test, MovesArriveWhenThePointerIsAskedForRightAfterEach)
{
    const int height = QGuiApplication::primaryScreen()->geometry().height();
    XTestPointer pointer;
    std::vector<Point> seen;
    MouseLocationPublisher publisher;
    auto subscription = publisher.sink([&](Point p) { seen.push_back(p); });
    for (int i = 0; i < 20; ++i) {
        const int x = 40 + 10 * i, y = 60 + 5 * i;
        pointer.moveTo(x, y);
        EXPECT_EQ(PointerSource::shared().mouseLocation(), (Point{double(x), double(height - y)}));
        ASSERT_TRUE(test::runUntil([&] { return seen.size() == size_t(i + 1); }, 2000)) << "move " << i << " lost";
        EXPECT_EQ(seen.back(), (Point{double(x), double(height - y)}));
    }
}
