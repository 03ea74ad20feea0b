#include "common/AttachedWindow.h"
#include "common/FloatingWindow.h"
#include "common/HostingView.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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
    EXPECT_TRUE(test::runUntil([&] {
        const auto hints = x11::readWindowHints(window.winId());
        return hints && hints->above && hints->skipTaskbar && hints->desktop == x11::allDesktops;
    }, 3000));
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
    parent.orderFront();
    child.orderFront();
    parent.addChildWindow(&child);
    other.orderFront();
    ASSERT_TRUE(test::exposed(parent) && test::exposed(child) && test::exposed(other));
    EXPECT_TRUE(test::isAbove(other, child));

    parent.raise();
    EXPECT_TRUE(test::isAbove(parent, other));
    EXPECT_TRUE(test::isAbove(child, parent));
}

// KWin hides the utility windows that belong to a window other than the active one: a panel is an
// ordinary window (transient for its window, which keeps it above that), its window a utility one.
TEST(FloatingWindowX11, APanelIsAnOrdinaryWindowItsWindowAUtilityWindow)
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
    EXPECT_FALSE(panelHints->utility);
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
