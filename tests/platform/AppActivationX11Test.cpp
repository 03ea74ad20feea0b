#include "platform/AppActivation.h"

#include "common/FloatingWindow.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// Shows the window where given and waits until it has the keyboard focus.
bool shownWithTheFocus(QWidget& window, QRect geometry)
{
    window.setGeometry(geometry);
    window.show();
    if (!test::exposed(window))
        return false;
    window.activateWindow();
    return test::runUntil([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

} // namespace

TEST(AppActivationX11, WithoutAFocusWindowTheLastWindowThatCanTakeTheFocusGetsIt)
{
    QWidget ordinary;
    ASSERT_TRUE(shownWithTheFocus(ordinary, QRect(100, 100, 200, 150)));

    test::OtherApplication other(QRect(0, 0, 200, 200));
    other.takeFocus();
    ASSERT_TRUE(test::runUntil([] { return QGuiApplication::focusWindow() == nullptr; }));

    // Shown later, but never to be focused (the Touch Bar strip is one): activation passes it by.
    // An ordinary window: KWin keeps an inactive application's tool windows off the screen.
    QWidget strip(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    strip.setAttribute(Qt::WA_ShowWithoutActivating);
    strip.setGeometry(100, 400, 300, 30);
    strip.show();
    ASSERT_TRUE(test::exposed(strip));

    // The user's click (on the strip, which takes no focus) asks for the activation, as a click on
    // the tray icon does: its time lets focus-stealing prevention (KWin's) give the focus.
    test::clickAt(strip.mapToGlobal(QPoint(150, 15)));
    test::syncWithServer();
    AppActivation::shared().activate();
    EXPECT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == ordinary.windowHandle(); }));
}

TEST(AppActivationX11, AnActivationRightAfterAWindowAskedForTheFocusLeavesItToThatWindow)
{
    // The first launch shows the tour and then activates the application, before the window
    // system has moved the focus: the activation must not hand it back to the palette.
    QWidget palette;
    ASSERT_TRUE(shownWithTheFocus(palette, QRect(100, 100, 200, 150)));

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

TEST(AppActivationX11, AnOverlayThatClosesGivesTheKeysBackWhereTheyWere)
{
    // An overlay (out of the window manager's hands, as the Ruler, Guide, Monocle and Crosshair
    // are) takes the keys; once it closes they go back to another application's window or to our
    // own, whichever had them.
    for (const bool anotherApplication : {true, false}) {
        SCOPED_TRACE(anotherApplication ? "another application had the keys" : "our window had the keys");
        // The other application first: some window managers (xfwm4) focus a window as it maps.
        test::OtherApplication other(QRect(900, 100, 200, 200));
        QWidget ordinary;
        ASSERT_TRUE(shownWithTheFocus(ordinary, QRect(100, 100, 200, 150)));
        if (anotherApplication) {
            other.takeFocus();
            ASSERT_TRUE(test::runUntil([] { return QGuiApplication::focusWindow() == nullptr; }));
        }
        const WId before = anotherApplication ? other.window() : ordinary.winId();

        FloatingWindow overlay(Rect{300, 300, 400, 300});
        overlay.setOverlay(true);
        overlay.makeKeyAndOrderFront();
        ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == overlay.winId(); }))
            << "the overlay did not get the keys";
        overlay.orderOut();
        EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == before; }))
            << "the keys went to " << x11::inputFocusWindow() << ", not " << before;
    }
}

TEST(AppActivationX11, AFocusDroppedToNowhereJustBeforeAnOverlayOpensGoesBackToTheOtherApplication)
{
    // Without a window manager another client may drop the focus to nowhere just before an overlay
    // notes where the user was (Tk does, as a global hot key's grab passes over it): the keys go
    // back to the other application's window they were in when we last looked, not to the root.
    if (test::windowManager() != "none")
        GTEST_SKIP() << "a window manager always names its active window";
    test::OtherApplication other(QRect(900, 100, 200, 200));
    other.takeFocus();
    const auto openAndClose = [](const char* which) {
        FloatingWindow overlay(Rect{300, 300, 400, 300});
        overlay.setOverlay(true);
        overlay.makeKeyAndOrderFront();
        EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == overlay.winId(); }))
            << "the " << which << " overlay did not get the keys";
        overlay.orderOut();
    };
    openAndClose("first");
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == other.window(); }));

    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    openAndClose("second");
    EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == other.window(); }))
        << "the keys went to " << x11::inputFocusWindow() << ", not " << other.window();
}

TEST(AppActivationX11, AManagedWindowTakesBackTheKeysAnotherClientDroppedToNowhere)
{
    // A tool's window opened by hot key has the keys; another client (Tk, as the pointer leaves
    // its window) drops them to nowhere, and the window manager hands them to the window it focused
    // last: the tool's window takes them back, and keeps them.
    test::OtherApplication other(QRect(900, 100, 200, 200));
    other.takeFocus();
    FloatingWindow tool(Rect{300, 300, 400, 300});
    tool.makeKeyAndOrderFront();
    ASSERT_TRUE(test::runUntil([&] {
        return x11::inputFocusWindow() == tool.winId() && QGuiApplication::focusWindow() == tool.windowHandle();
    })) << "the window did not get the keys";

    // Away from both windows, as the pointer is once it left Tk's.
    test::xdotool({"mousemove", "20", "780"});
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    test::XTestInput input;
    xcb_set_input_focus(input.connection(), XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                        XCB_CURRENT_TIME);
    input.sync();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == tool.winId(); }))
        << "the keys went to " << x11::inputFocusWindow() << ", not back to the window " << tool.winId();
    test::runUntil([] { return false; }, 500);
    EXPECT_EQ(x11::inputFocusWindow(), tool.winId()) << "the window did not keep the keys";
}
