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

    const auto hints = x11::readWindowHints(tip.winId());
    ASSERT_TRUE(hints);
    EXPECT_TRUE(hints->above && hints->sticky && hints->skipTaskbar);

    test::XTestInput input;
    input.click(tip.mapToGlobal(tip.rect().center()));
    EXPECT_TRUE(test::runUntil([&] { return tool.presses == 1; }, 3000));
    EXPECT_EQ(x11::inputFocusWindow(), tool.winId());
    ToolTip::hide();
}
