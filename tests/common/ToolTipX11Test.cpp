#include "common/FloatingWindow.h"
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QLabel>
#include <QWindow>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ToolTipX11, NeverTakesTheFocusAndLetsClicksThroughToTheWindowBelow)
{
    test::CountingWindow tool(Rect{100, 100, 300, 300});
    tool.makeKeyAndOrderFront();
    ASSERT_TRUE(test::exposed(tool));
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == tool.winId(); }));

    // Over the middle of the tool window.
    ToolTip::show(new QLabel("Change color theme"), Rect{150, 200, 100, 20}, 30);
    ToolTipWindow& tip = ToolTip::window();
    ASSERT_TRUE(test::exposed(tip));
    EXPECT_EQ(x11::acceptsInputFocus(tip.winId()), false);
    tip.activateWindow(); // refused: the tooltip cannot become key
    // Whatever Qt asked of the server for it is done, and the focus events it caused are handled.
    test::syncWithServer();
    EXPECT_EQ(x11::inputFocusWindow(), tool.winId());
    EXPECT_NE(QGuiApplication::focusWindow(), tip.windowHandle());

    // Out of the window manager's hands (no frame, no taskbar entry, on every workspace) and stacked
    // above the tool by the application. Its state hints then say nothing: mutter rewrites those of
    // an override-redirect window from its own idea of it.
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(tip.winId())), nullptr),
        &std::free);
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->override_redirect);
    EXPECT_TRUE(test::isAbove(tip, tool));

    test::XTestInput input;
    input.click(tip.mapToGlobal(tip.rect().center()));
    EXPECT_TRUE(test::runUntil([&] { return tool.presses == 1; }, 3000));
    EXPECT_EQ(x11::inputFocusWindow(), tool.winId());
    ToolTip::hide();
}
