#include "common/FloatingWindow.h"
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

bool exposed(QWidget& window)
{
    return test::runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 3000);
}

class PressCountingWindow : public FloatingWindow {
public:
    using FloatingWindow::FloatingWindow;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

void clickAt(QPoint global)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(global.x()), int16_t(global.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

} // namespace

TEST(ToolTipX11, NeverTakesTheFocusAndLetsClicksThroughToTheWindowBelow)
{
    PressCountingWindow tool(Rect{100, 100, 300, 300});
    tool.makeKeyAndOrderFront();
    ASSERT_TRUE(exposed(tool));
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == tool.winId(); }));

    // Over the middle of the tool window.
    ToolTip::show(new QLabel("Change color theme"), Rect{150, 200, 100, 20}, 30);
    ToolTipWindow& tip = ToolTip::window();
    ASSERT_TRUE(exposed(tip));
    EXPECT_EQ(x11::acceptsInputFocus(tip.winId()), false);
    tip.activateWindow(); // refused: the tooltip cannot become key
    test::runUntil([] { return false; }, 200);
    EXPECT_EQ(x11::inputFocusWindow(), tool.winId());
    EXPECT_NE(QGuiApplication::focusWindow(), tip.windowHandle());

    const auto hints = x11::readWindowHints(tip.winId());
    ASSERT_TRUE(hints);
    EXPECT_TRUE(hints->above && hints->sticky && hints->skipTaskbar);

    clickAt(tip.mapToGlobal(tip.rect().center()));
    EXPECT_TRUE(test::runUntil([&] { return tool.presses == 1; }, 3000));
    EXPECT_EQ(x11::inputFocusWindow(), tool.winId());
    ToolTip::hide();
}
