// Pointer motion sent through XTEST on the test's X server reaches subscribers. What must not
// arrive is checked once a later move (the sentinel) has arrived: a subscriber sees moves in the
// order they were made, so nothing made before the sentinel can still be on its way.
#include "services/MouseLocationPublisher.h"

#include "platform/PointerSource.h"

#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace solvandra;

namespace {

class MouseLocationPublisherX11Test : public ::testing::Test {
protected:
    // Where a point of the root window is in screen points (origin bottom left, y up).
    Point screenPoint(QPoint root) const { return {double(root.x()), double(height - root.y())}; }

    // Moves the pointer and waits until `seen` ends with the move.
    ::testing::AssertionResult moveAndWait(QPoint to, const std::vector<Point>& seen)
    {
        input.moveTo(to);
        const Point expected = screenPoint(to);
        if (test::runUntil([&] { return !seen.empty() && seen.back() == expected; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the move to " << to.x() << "," << to.y() << " never arrived";
    }

    // A new subscription asks for motion on a connection of its own, which the server may not have
    // read when the test's first move comes: move until a location arrives, then once more to a
    // known point (after which no earlier move is on its way), and start from an empty list.
    ::testing::AssertionResult listening(std::vector<Point>& seen)
    {
        for (int attempt = 0; attempt < 100 && seen.empty(); ++attempt) {
            input.moveTo(attempt % 2 ? QPoint(2, 2) : QPoint(3, 3));
            test::runUntil([&] { return !seen.empty(); }, 50);
        }
        auto result = moveAndWait({4, 4}, seen);
        seen.clear();
        return result;
    }

    const int height = QGuiApplication::primaryScreen()->geometry().height();
    test::XTestInput input;
};

} // namespace

TEST_F(MouseLocationPublisherX11Test, EveryMoveArrivesOnceInScreenPoints)
{
    std::vector<Point> seen;
    MouseLocationPublisher publisher;
    auto subscription = publisher.sink([&](Point p) { seen.push_back(p); });
    ASSERT_TRUE(listening(seen));

    const QPoint moves[] = {{100, 100}, {200, 150}, {640, 400}, {650, 410}};
    for (const QPoint& to : moves)
        ASSERT_TRUE(moveAndWait(to, seen));
    // The last move is the sentinel of the ones before it: each arrived exactly once.
    std::vector<Point> expected;
    for (const QPoint& to : moves)
        expected.push_back(screenPoint(to));
    EXPECT_EQ(seen, expected);
}

TEST_F(MouseLocationPublisherX11Test, MovesOverOurOwnWindowArriveOnceToo)
{
    QWidget ours;
    ours.setGeometry(300, 300, 200, 200);
    ours.show();
    ASSERT_TRUE(test::exposed(ours));
    std::vector<Point> seen;
    MouseLocationPublisher publisher;
    auto subscription = publisher.sink([&](Point p) { seen.push_back(p); });
    ASSERT_TRUE(listening(seen));

    // Into the window, within it, and a sentinel move within it again.
    const QPoint moves[] = {{350, 350}, {360, 370}, {380, 390}};
    for (const QPoint& to : moves)
        ASSERT_TRUE(moveAndWait(to, seen));
    EXPECT_EQ(seen, (std::vector<Point>{screenPoint(moves[0]), screenPoint(moves[1]), screenPoint(moves[2])}));
}

TEST_F(MouseLocationPublisherX11Test, ARightButtonDragDeliversNothingAndALeftButtonDragDoes)
{
    std::vector<Point> seen;
    MouseLocationPublisher publisher;
    auto subscription = publisher.sink([&](Point p) { seen.push_back(p); });
    ASSERT_TRUE(listening(seen));
    ASSERT_TRUE(moveAndWait({700, 500}, seen));
    seen.clear();

    input.press(3);
    input.moveTo({720, 520});
    // The publisher reads the buttons when it handles a move: let it handle this one while the
    // right button is still down.
    QCoreApplication::processEvents();
    input.release(3);
    // The sentinel: a plain move, which is delivered.
    ASSERT_TRUE(moveAndWait({730, 530}, seen));
    EXPECT_EQ(seen, std::vector<Point>{screenPoint({730, 530})}) << "the right-button drag was delivered";

    input.press(1);
    ASSERT_TRUE(moveAndWait({740, 540}, seen));
    input.release(1);
    ASSERT_TRUE(moveAndWait({750, 550}, seen));
    EXPECT_EQ(seen, (std::vector<Point>{screenPoint({730, 530}), screenPoint({740, 540}), screenPoint({750, 550})}));
}

TEST_F(MouseLocationPublisherX11Test, NothingArrivesAfterCancel)
{
    std::vector<Point> seen;
    std::vector<Point> sentinel;
    MouseLocationPublisher publisher;
    auto subscription = publisher.sink([&](Point p) { seen.push_back(p); });
    // A second subscriber hears the same moves: once it has the last one, so would the first.
    auto watching = publisher.sink([&](Point p) { sentinel.push_back(p); });
    ASSERT_TRUE(listening(seen));

    subscription.cancel();
    seen.clear();
    input.moveTo({10, 10});
    ASSERT_TRUE(moveAndWait({20, 20}, sentinel));
    EXPECT_TRUE(seen.empty());
}

// Tooltips, notices and the publisher itself ask where the pointer is while motion events may be
// waiting on the connection: no move may get lost in that reply.
TEST_F(MouseLocationPublisherX11Test, MovesArriveWhenThePointerIsAskedForRightAfterEach)
{
    std::vector<Point> seen;
    MouseLocationPublisher publisher;
    auto subscription = publisher.sink([&](Point p) { seen.push_back(p); });
    for (int i = 0; i < 20; ++i) {
        const int x = 40 + 10 * i, y = 60 + 5 * i;
        input.moveTo({x, y});
        EXPECT_EQ(PointerSource::shared().mouseLocation(), (Point{double(x), double(height - y)}));
        ASSERT_TRUE(test::runUntil([&] { return seen.size() == size_t(i + 1); }, 2000)) << "move " << i << " lost";
        EXPECT_EQ(seen.back(), (Point{double(x), double(height - y)}));
    }
}
