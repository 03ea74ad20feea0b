#include "platform/AppActivation.h"

#include "common/FloatingWindow.h"
#include "platform/x11/X11HotKeyService.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// An overlay opened by a global hot key (control, option and command with 9) goes back to where the
// keys were as the hot key was pressed.
class HotKeyOverlayX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = x11::X11HotKeyService::create();
        ASSERT_TRUE(service) << "run with QT_QPA_PLATFORM=xcb";
        ASSERT_TRUE(service->registerHotKey(
            "test.overlay", HotKeyCombination{25, modifier::control | modifier::option | modifier::command, "overlay"},
            [this] {
                if (beforeOpening)
                    beforeOpening();
                overlay = std::make_unique<FloatingWindow>(Rect{300, 300, 400, 300});
                overlay->setOverlay(true);
                overlay->makeKeyAndOrderFront();
            }));
    }
    void TearDown() override
    {
        if (service)
            service->unregisterHotKey("test.overlay");
    }

    // Opens the overlay by its hot key, waits until it has the keys, and closes it.
    void openAndClose()
    {
        overlay.reset();
        input.tap({"LCTL", "LALT", "LWIN"}, "AE09");
        // As far as the server and the application can tell (Escape would reach it).
        ASSERT_TRUE(test::runUntil([&] {
            return overlay && x11::inputFocusWindow() == overlay->winId()
                && QGuiApplication::focusWindow() == overlay->windowHandle();
        })) << "the overlay did not get the keys";
        overlay->orderOut();
    }

    // Drops the keys to nowhere, as a client may.
    void dropTheKeys()
    {
        xcb_set_input_focus(input.connection(), XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                            XCB_CURRENT_TIME);
        input.sync();
    }

    test::XTestInput input;
    std::unique_ptr<x11::X11HotKeyService> service;
    std::function<void()> beforeOpening;
    std::unique_ptr<FloatingWindow> overlay;
};

TEST_F(HotKeyOverlayX11, KeysDroppedToNowhereAfterTheHotKeyWasPressedGoBackToTheOtherApplication)
{
    // A client drops the keys after the press, just before the overlay asks where the user was (Tk
    // does as the hot key's grab passes over its window).
    test::OtherApplication other(QRect(900, 100, 200, 200));
    other.takeFocus();
    beforeOpening = [this] { dropTheKeys(); };
    ASSERT_NO_FATAL_FAILURE(openAndClose());
    EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == other.window(); }))
        << "the keys went to " << x11::inputFocusWindow() << ", not " << other.window();
}

TEST_F(HotKeyOverlayX11, KeysThatWereNowhereAtThePressGoToNoOlderPlace)
{
    // The keys are nowhere only without a window manager: one names its active window, and a
    // client dropping the keys leaves that window the place the user was.
    if (test::windowManager() != "none")
        GTEST_SKIP() << "under " << test::windowManager() << ": the window manager names its active window";
    // The keys went back to another application once; later the user left them nowhere and
    // pressed the hot key: closing the overlay does not hand them to that application again.
    test::OtherApplication other(QRect(900, 100, 200, 200));
    other.takeFocus();
    ASSERT_NO_FATAL_FAILURE(openAndClose());
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == other.window(); }));

    dropTheKeys();
    ASSERT_NO_FATAL_FAILURE(openAndClose());
    test::runUntil([] { return false; }, 500);
    EXPECT_NE(x11::inputFocusWindow(), other.window()) << "the keys went back to a place the user had left";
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
