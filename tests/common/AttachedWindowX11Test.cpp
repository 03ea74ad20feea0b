#include "common/AttachedWindow.h"

#include "platform/Screens.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(AttachedWindowX11, AFullScreenOverlayStaysAboveOrdinaryWindowsAndBelowItsOwnPanels)
{
    QWidget ordinary;
    ordinary.setGeometry(200, 200, 300, 200);
    ordinary.show();
    ASSERT_TRUE(test::exposed(ordinary));

    // As the Crosshair's and the Frame's are: out of the window manager's hands, so that no manager
    // takes it for a full-screen application window.
    FloatingWindow overlay(Screens::list().front().frame);
    overlay.setOverlay(true);
    overlay.makeKeyAndOrderFront();
    ASSERT_TRUE(test::exposed(overlay));
    AttachedWindow panel(Rect{0, 0, 120, 60});
    panel.attach(&overlay);
    ASSERT_TRUE(test::exposed(panel));
    EXPECT_TRUE(test::stackedBottomToTop({&ordinary, &overlay, &panel}));

    // Made key again, and raised above its fellow tools as the Crosshair's overlays are.
    overlay.makeKeyAndOrderFront();
    EXPECT_TRUE(test::stackedBottomToTop({&ordinary, &overlay, &panel}));
    overlay.setWindowLevel(FloatingWindow::level + 1);
    FloatingWindow tool(Rect{300, 300, 200, 200});
    tool.makeKeyAndOrderFront();
    ASSERT_TRUE(test::exposed(tool));
    EXPECT_TRUE(test::stackedBottomToTop({&ordinary, &tool, &overlay, &panel}));
    EXPECT_TRUE(x11::readWindowHints(tool.winId())->above); // what keeps the tool above under a window manager
}
