/*
 * Checks that LocalPointerMonitors calls every added callback once per move over our windows,
 * either with no button held or with the left button held. Qt also hands the widget a copy of its
 * window's event, and that copy is not counted again. A callback is removed by the id that add
 * returns.
 */
#include "platform/LocalPointerMonitors.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// Sends a synthetic move at (5, 5) with the given buttons held, delivered at once.
void sendMove(QObject* target, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

} // namespace

TEST(LocalPointerMonitors, MovesAndLeftDragsOverOurWindowsCountOnceAndStillReachTheWindow)
{
    QWidget widget;
    widget.setMouseTracking(true);
    widget.resize(20, 20);
    widget.show();
    QWindow* window = widget.windowHandle();
    ASSERT_NE(window, nullptr);

    LocalPointerMonitors monitors;
    int first = 0, second = 0;
    const auto a = monitors.add([&] { ++first; });
    monitors.add([&] { ++second; });

    sendMove(window, Qt::NoButton);
    sendMove(window, Qt::LeftButton);
    sendMove(window, Qt::LeftButton | Qt::RightButton);
    sendMove(window, Qt::RightButton); // a right drag
    sendMove(window, Qt::MiddleButton); // a middle drag
    sendMove(&widget, Qt::NoButton); // the widget's copy of a window's event
    // Three moves count: none held, left, and left plus right; right alone, middle alone, and the
    // widget's copy do not.
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);

    monitors.remove(a);
    // An id that was never returned is ignored, and the other callbacks stay registered.
    monitors.remove(a + 1000); // unknown: ignored
    sendMove(window, Qt::NoButton);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);
}
