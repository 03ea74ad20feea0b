#include "common/AttachedWindow.h"

#include "platform/Screens.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace solvandra;

namespace {

// The root's children, bottom to top: the stacking order of top-level windows without a window manager.
std::vector<WId> stackingOrder()
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    std::vector<WId> result;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        result.push_back(children[i]);
    return result;
}

// Whether the windows are stacked in this order, bottom to top (others may lie between).
bool stackedBottomToTop(std::initializer_list<QWidget*> windows)
{
    const auto order = stackingOrder();
    auto from = order.begin();
    for (QWidget* window : windows) {
        from = std::find(from, order.end(), window->winId());
        if (from == order.end())
            return false;
    }
    return true;
}

bool exposed(QWidget& window)
{
    return test::runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 3000);
}

bool becomesStacked(std::initializer_list<QWidget*> windows)
{
    return test::runUntil([&] { return stackedBottomToTop(windows); }, 3000);
}

} // namespace

TEST(AttachedWindowX11, AFullScreenOverlayStaysAboveOrdinaryWindowsAndBelowItsOwnPanels)
{
    QWidget ordinary;
    ordinary.setGeometry(200, 200, 300, 200);
    ordinary.show();
    ASSERT_TRUE(exposed(ordinary));

    FloatingWindow overlay(Screens::list().front().frame);
    overlay.makeKeyAndOrderFront();
    ASSERT_TRUE(exposed(overlay));
    AttachedWindow panel(Rect{0, 0, 120, 60});
    panel.attach(&overlay);
    ASSERT_TRUE(exposed(panel));
    EXPECT_TRUE(becomesStacked({&ordinary, &overlay, &panel}));
    EXPECT_TRUE(x11::readWindowHints(overlay.winId())->above); // what keeps it above under a window manager

    // Made key again, and raised above its fellow tools as the Crosshair's overlays are.
    overlay.makeKeyAndOrderFront();
    EXPECT_TRUE(becomesStacked({&ordinary, &overlay, &panel}));
    overlay.setWindowLevel(FloatingWindow::level + 1);
    FloatingWindow tool(Rect{300, 300, 200, 200});
    tool.makeKeyAndOrderFront();
    ASSERT_TRUE(exposed(tool));
    EXPECT_TRUE(becomesStacked({&ordinary, &tool, &overlay, &panel}));
}
