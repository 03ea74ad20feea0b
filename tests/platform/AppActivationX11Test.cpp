#include "platform/AppActivation.h"

#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(AppActivationX11, WithoutAFocusWindowTheLastWindowThatCanTakeTheFocusGetsIt)
{
    QWidget ordinary;
    ordinary.setGeometry(100, 100, 200, 150);
    ordinary.show();
    ASSERT_TRUE(test::exposed(ordinary));
    ordinary.activateWindow();
    ASSERT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == ordinary.windowHandle(); }));

    test::OtherApplication other(QRect(0, 0, 200, 200));
    other.takeFocus();
    ASSERT_TRUE(test::runUntil([] { return QGuiApplication::focusWindow() == nullptr; }));

    // Shown later, but never to be focused (the Touch Bar strip is one): activation passes it by.
    QWidget strip(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    strip.setAttribute(Qt::WA_ShowWithoutActivating);
    strip.setGeometry(100, 400, 300, 30);
    strip.show();
    ASSERT_TRUE(test::exposed(strip));

    AppActivation::shared().activate();
    EXPECT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == ordinary.windowHandle(); }));
}

TEST(AppActivationX11, AnActivationRightAfterAWindowAskedForTheFocusLeavesItToThatWindow)
{
    // The first launch shows the tour and then activates the application, before the window
    // system has moved the focus: the activation must not hand it back to the palette.
    QWidget palette;
    palette.setGeometry(100, 100, 200, 150);
    palette.show();
    ASSERT_TRUE(test::exposed(palette));
    palette.activateWindow();
    ASSERT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == palette.windowHandle(); }));

    QWidget tour;
    tour.setAttribute(Qt::WA_ShowWithoutActivating);
    tour.setGeometry(400, 100, 300, 200);
    tour.show();
    ASSERT_TRUE(test::exposed(tour));
    AppActivation::focusRequested(tour.windowHandle());
    AppActivation::activateWindow(tour.windowHandle());
    AppActivation::shared().activate();
    EXPECT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == tour.windowHandle(); }));
    test::runUntil([] { return false; }, 300);
    EXPECT_EQ(QGuiApplication::focusWindow(), tour.windowHandle());
}
