#include "common/AttachedWindow.h"
#include "common/FloatingWindow.h"
#include "common/HostingView.h"
#include "platform/Screens.h"
#include "platform/WindowSystem.h"
#include "platform/x11/X11Focus.h"
#include "platform/x11/X11WindowHints.h"
#include "support/PrivateXServer.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace solvandra;

TEST(FloatingWindowX11, StaysAboveOnEveryDesktopWithoutTaskbarEntryAndTakesTheFocus)
{
    FloatingWindow window(Rect{100, 100, 200, 120});
    window.makeKeyAndOrderFront();
    ASSERT_TRUE(test::exposed(window));

    const auto hints = x11::readWindowHints(window.winId());
    ASSERT_TRUE(hints);
    EXPECT_TRUE(hints->above);
    // On every desktop: sticky where the window manager knows the state (openbox does not, and
    // keeps the all-desktops number alone).
    EXPECT_TRUE(hints->sticky || test::windowManager() == "openbox");
    EXPECT_TRUE(hints->skipTaskbar);
    EXPECT_TRUE(hints->skipPager);
    EXPECT_EQ(hints->desktop, x11::allDesktops);
    EXPECT_EQ(x11::acceptsInputFocus(window.winId()), true);
    EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == window.winId(); }, 3000));
}

TEST(FloatingWindowX11, HintsComeBackWhenTheWindowIsShownAgain)
{
    FloatingWindow window(Rect{100, 100, 50, 50});
    window.orderFront();
    ASSERT_TRUE(test::exposed(window));
    window.orderOut();
    test::syncWithServer();
    window.orderFront();
    ASSERT_TRUE(test::exposed(window));
    // A window manager withdrawing the window clears them in its own time: they come back after.
    EXPECT_TRUE(test::runUntil(
        [&] {
            const auto hints = x11::readWindowHints(window.winId());
            return hints && hints->above && hints->skipTaskbar && hints->desktop == x11::allDesktops;
        },
        3000));
}

TEST(FloatingWindowX11, HigherLevelsStayAboveWhenALowerWindowIsRaised)
{
    FloatingWindow tooltipLevel(Rect{150, 150, 80, 40});
    tooltipLevel.setWindowLevel(FloatingWindow::level + 2);
    FloatingWindow overlayLevel(Rect{150, 150, 80, 40});
    overlayLevel.setWindowLevel(FloatingWindow::level + 1);
    FloatingWindow tool(Rect{100, 100, 200, 200});

    tooltipLevel.orderFront();
    overlayLevel.orderFront();
    ASSERT_TRUE(test::exposed(tooltipLevel) && test::exposed(overlayLevel));
    tool.orderFront();
    ASSERT_TRUE(test::exposed(tool));
    EXPECT_TRUE(test::isAbove(overlayLevel, tool));
    EXPECT_TRUE(test::isAbove(tooltipLevel, overlayLevel));

    tool.raise();
    overlayLevel.raise();
    EXPECT_TRUE(test::isAbove(tooltipLevel, overlayLevel));
    EXPECT_TRUE(test::isAbove(overlayLevel, tool));
}

TEST(FloatingWindowX11, ChildWindowsAreRaisedWithTheirParent)
{
    FloatingWindow parent(Rect{100, 100, 200, 200});
    FloatingWindow child(Rect{300, 100, 50, 50});
    FloatingWindow other(Rect{120, 120, 300, 300});
    // i3 raises a window only as it focuses it (as the user's click does), and leaves one shown
    // without the focus below the others: there the windows come up by activation.
    const bool raisedByFocusOnly = test::windowManager() == "i3";
    const auto bringUp = [&](FloatingWindow& window) {
        if (raisedByFocusOnly)
            window.makeKeyAndOrderFront();
        else
            window.orderFront();
    };
    bringUp(parent);
    // Attached before it shows, as panels are: KWin hides a utility window that becomes transient
    // for a window other than the active one.
    parent.addChildWindow(&child);
    child.orderFront();
    bringUp(other);
    ASSERT_TRUE(test::exposed(parent) && test::exposed(child) && test::exposed(other));
    // The parent is covered; its child may be too, or kept above the parent's whole application
    // by the window manager already (KWin).
    EXPECT_TRUE(test::isAbove(other, parent));

    if (raisedByFocusOnly)
        parent.makeKeyAndOrderFront();
    else
        parent.raise();
    EXPECT_TRUE(test::isAbove(parent, other));
    EXPECT_TRUE(test::isAbove(child, parent));
}

// KWin hides the utility windows that belong to a window other than the active one: there a panel
// is an ordinary window (transient for its window, which keeps it above that). mutter and xfwm4
// keep a utility window without an owner above the application's ordinary windows: elsewhere a
// panel is a utility window like its window, or it would stay below it.
TEST(FloatingWindowX11, APanelIsAUtilityWindowLikeItsWindowExceptUnderKWin)
{
    FloatingWindow window(Rect{100, 100, 200, 200});
    AttachedWindow panel(Rect{0, 0, 80, 40});
    window.makeKeyAndOrderFront();
    panel.attach(&window);
    ASSERT_TRUE(test::exposed(window) && test::exposed(panel));
    const auto windowHints = x11::readWindowHints(window.winId());
    const auto panelHints = x11::readWindowHints(panel.winId());
    ASSERT_TRUE(windowHints && panelHints);
    EXPECT_TRUE(windowHints->utility);
    EXPECT_EQ(panelHints->utility, test::windowManager() != "kwin_x11");
    EXPECT_TRUE(panelHints->above && panelHints->skipTaskbar);
}

namespace {

class PressRecorder : public ImmediatelyRespondingHostingView {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

} // namespace

TEST(FloatingWindowX11, TheFirstClickIntoAnInactiveWindowReachesTheContent)
{
    FloatingWindow window(Rect{200, 200, 120, 120});
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new PressRecorder;
    layout->addWidget(view);
    window.orderFront(); // shown, but not the active window
    ASSERT_TRUE(test::exposed(window));
    test::syncWithServer();
    ASSERT_NE(QGuiApplication::focusWindow(), window.windowHandle());

    test::XTestInput input;
    input.click(window.mapToGlobal(window.rect().center()));
    EXPECT_TRUE(test::runUntil([&] { return view->presses == 1; }, 3000));
}

TEST(FloatingWindowX11, ClosingTheKeyWindowPassesTheFocusToOurNextWindowInStackingOrder)
{
    // Another application had the keys and quit: a window manager keeps them in a window of its
    // own while no window has them, which is no place to give them back to. Our windows open from
    // there.
    auto other = std::make_unique<test::OtherApplication>(QRect(700, 100, 100, 100));
    other->takeFocus();
    const WId gone = other->window();
    other.reset();
    // Until the window manager has put the keys away (without one they stay nowhere).
    ASSERT_TRUE(test::runUntil(
        [&] {
            const WId focus = x11::inputFocusWindow();
            return focus != gone && (test::windowManager() == "none" || focus > XCB_INPUT_FOCUS_POINTER_ROOT);
        },
        3000));
    const WId parked = x11::inputFocusWindow();
    EXPECT_NE(x11::foreignFocus().focus, parked) << "the window " << parked << " is taken for another application's";

    FloatingWindow bottom(Rect{100, 100, 120, 120});
    FloatingWindow key(Rect{140, 140, 120, 120});
    FloatingWindow top(Rect{180, 180, 120, 120});
    // Above them all, a window that never takes the focus (as tooltips and notices).
    struct Unfocusable : FloatingWindow {
        Unfocusable() : FloatingWindow(Rect{200, 200, 60, 60}) { updateWindowFlags(); }
        bool canBecomeKeyWindow() const override { return false; }
    } notice;
    for (FloatingWindow* window : {&bottom, &key, &top})
        window->makeKeyAndOrderFront();
    notice.orderFront();
    ASSERT_TRUE(test::exposed(bottom) && test::exposed(key) && test::exposed(top) && test::exposed(notice));
    test::syncWithServer();
    ASSERT_TRUE(test::isAbove(top, key) && test::isAbove(key, bottom));

    key.activateWindow(); // key, but not raised
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == key.winId(); }, 3000));
    ASSERT_TRUE(test::runUntil([&] { return key.isActiveWindow(); }, 3000));

    key.close();
    EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == top.winId(); }, 3000))
        << "focus on " << x11::inputFocusWindow();
    EXPECT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == top.windowHandle(); }, 3000));

    // Ordering the key window out passes it on the same way, down to the last window.
    top.orderOut();
    EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == bottom.winId(); }, 3000))
        << "focus on " << x11::inputFocusWindow();
}

namespace {

constexpr const char* managerGoesFlag = "SOLVANDRA_CHILD_WINDOW_MANAGER_GOES";

// A window manager the test starts and kills on a server of its own: openbox, which every run of
// the rig has.
class WindowManagerProcess {
public:
    ~WindowManagerProcess() { kill(); }
    // Returns once the manager has framed a window mapped after it took the screen. Openbox names
    // itself before it has finished starting, and the map requests that reach it meanwhile can lie
    // in its queue until some later event wakes it: our windows then stayed unmapped. A property
    // changed on the root, which it watches, is such an event.
    bool start()
    {
        process_.start("openbox", {"--sm-disable"});
        if (!process_.waitForStarted(5000) || !test::runUntil([] { return windowsystem::windowManagerRuns(); }, 10000))
            return false;
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> client(xcb_connect(nullptr, nullptr),
                                                                            &xcb_disconnect);
        xcb_connection_t* c = client.get();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const auto atom = [c](std::string_view name) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr),
                &std::free);
            return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        };
        const xcb_atom_t wmState = atom("WM_STATE");
        const xcb_atom_t wake = atom("_SOLVANDRA_TEST_WAKE");
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, probe);
        const bool framed = test::runUntil(
            [&] {
                const std::uint32_t value = 1;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, wake, XCB_ATOM_CARDINAL, 32, 1, &value);
                std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> state(
                    xcb_get_property_reply(c, xcb_get_property(c, 0, probe, wmState, wmState, 0, 2), nullptr),
                    &std::free);
                return state && state->value_len > 0;
            },
            10000);
        xcb_destroy_window(c, probe);
        xcb_delete_property(c, root, wake);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return framed;
    }
    // As a crash or kill -9 ends it: the hints it set on the root stay behind.
    bool kill()
    {
        if (process_.state() == QProcess::NotRunning)
            return true;
        process_.kill();
        process_.waitForFinished(5000);
        return test::runUntil([] { return !windowsystem::windowManagerRuns(); }, 5000);
    }

private:
    QProcess process_;
};

bool aboveOnServer(WId upper, WId lower)
{
    return test::runUntil(
        [&] {
            const auto order = test::stackingOrder();
            const auto u = std::find(order.begin(), order.end(), test::topLevelOf(upper));
            const auto l = std::find(order.begin(), order.end(), test::topLevelOf(lower));
            return u != order.end() && l != order.end() && u > l;
        },
        3000);
}

} // namespace

// Run on a server of its own by the test below: a window manager killed hands the windows it framed
// back to the server on top of ours, and leaves its hints behind, which would have Qt ask it for the
// focus. Our windows come back above the other application's, and a window made key gets the keys;
// when a manager starts again, the overlays, which it does not stack, come back above its frames.
TEST(FloatingWindowX11, ChildOurWindowsStayAboveAndTakeTheKeysWhenTheWindowManagerGoesAndComesBack)
{
    if (!qEnvironmentVariableIsSet(managerGoesFlag))
        GTEST_SKIP() << "run on a server of its own by the test without Child in its name";
    WindowManagerProcess manager;
    ASSERT_TRUE(manager.start()) << "openbox did not take the screen";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    test::OtherApplication other(screen.adjusted(20, 20, -20, -20));
    // A band across the top of the screen, clear of the tool and the key window: the manager stacks
    // those below the overlay, and a server without a compositing manager exposes no window that
    // lies wholly below another (a full-screen overlay had the tool exposed only when it happened to
    // be drawn before the manager restacked its frame).
    const Rect screenFrame = Screens::list().front().frame;
    FloatingWindow overlay(Rect{screenFrame.minX(), screenFrame.maxY() - 200, screenFrame.width(), 200});
    overlay.setClickRegion([] { return ClickRegion::none(); });
    FloatingWindow tool(Rect{100, 100, 200, 150});
    FloatingWindow key(Rect{400, 100, 200, 150});
    overlay.orderFront();
    tool.makeKeyAndOrderFront();
    // The window manager has only just started: it may take its time to map them.
    ASSERT_TRUE(test::exposed(overlay, 10000) && test::exposed(tool, 10000));
    ASSERT_TRUE(aboveOnServer(overlay.winId(), other.window()) && aboveOnServer(tool.winId(), other.window()));

    ASSERT_TRUE(manager.kill());
    EXPECT_TRUE(aboveOnServer(overlay.winId(), other.window())) << "the overlay stayed below";
    EXPECT_TRUE(aboveOnServer(tool.winId(), other.window())) << "the tool's window stayed below";
    other.takeFocus();
    key.makeKeyAndOrderFront();
    EXPECT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == key.winId(); }, 3000))
        << "the window made key did not get the keys";

    ASSERT_TRUE(manager.start()) << "openbox did not take the screen again";
    EXPECT_TRUE(aboveOnServer(overlay.winId(), other.window())) << "the overlay stayed below the new frames";
    EXPECT_TRUE(aboveOnServer(overlay.winId(), tool.winId()));
}

TEST(FloatingWindowX11, OurWindowsStayAboveAndTakeTheKeysWhenTheWindowManagerGoesAndComesBack)
{
    test::PrivateXServer server({{"-screen", "0", "1024x768x24"}});
    if (!server.isReady())
        GTEST_SKIP() << server.failure().toStdString();
    const auto child = server.runChildTest(
        "FloatingWindowX11.ChildOurWindowsStayAboveAndTakeTheKeysWhenTheWindowManagerGoesAndComesBack",
        managerGoesFlag);
    EXPECT_TRUE(child.passed) << child.output.toStdString();
}

// A window manager that lets a shown window go and manages it again clears the states it held (KWin
// did so as the palette changed its layout): they come back, so the window stays above another
// application's window that the user clicks.
TEST(FloatingWindowX11, HintsComeBackWhenTheWindowManagerManagesTheShownWindowAgain)
{
    test::OtherApplication other(QRect(40, 40, 640, 480));
    FloatingWindow window(Rect{100, 100, 120, 80});
    window.orderFront();
    ASSERT_TRUE(test::exposed(window));
    // i3 knows no such states (it keeps floating windows above tiled ones by itself).
    const bool statesKnown = test::windowManager() != "i3";
    const auto keptAbove = [&] {
        const auto hints = x11::readWindowHints(window.winId());
        return !statesKnown || (hints && hints->above && hints->skipTaskbar);
    };
    ASSERT_TRUE(test::runUntil(keptAbove, 3000));

    // Withdrawn and mapped again behind Qt's back, as a manager releasing the window leaves it.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> client(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    const auto sync = [&] {
        std::free(xcb_get_input_focus_reply(client.get(), xcb_get_input_focus(client.get()), nullptr));
    };
    xcb_unmap_window(client.get(), xcb_window_t(window.winId()));
    sync();
    ASSERT_TRUE(test::runUntil([&] { return !window.windowHandle()->isExposed(); }, 3000));
    xcb_map_window(client.get(), xcb_window_t(window.winId()));
    sync();
    ASSERT_TRUE(test::exposed(window));
    EXPECT_TRUE(test::runUntil(keptAbove, 3000));

    // The user clicks the other application beside the window: a window manager raises it, but
    // below ours.
    test::XTestInput input;
    // A point of the other application's window clear of ours, wherever ours was placed.
    const QPoint inOther = window.geometry().contains(QPoint(60, 60)) ? QPoint(660, 500) : QPoint(60, 60);
    input.click(inOther);
    // The manager's answer to the click, when it moves the focus, comes before the order is read.
    // (Under the rig's openbox the click in this test's window leaves the focus where it was.)
    if (test::windowManager() != "none")
        test::runUntil([&] { return test::topLevelOf(x11::inputFocusWindow()) == test::topLevelOf(other.window()); },
                       3000);
    const auto order = test::stackingOrder();
    const auto ours = std::find(order.begin(), order.end(), test::topLevelOf(window.winId()));
    const auto theirs = std::find(order.begin(), order.end(), test::topLevelOf(other.window()));
    EXPECT_TRUE(ours != order.end() && theirs != order.end() && ours > theirs)
        << "the window went below the one clicked";
}
