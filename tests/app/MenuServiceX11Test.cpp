// The status item in a real (if minimal) system tray: what a click on it does.
#include "app/MenuService.h"

#include "common/FloatingWindow.h"
#include "platform/AppActivation.h"
#include "support/RunLoop.h"
#include "support/TestSystemTray.h"
#include "support/X11Testing.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWindow>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(StatusItemX11, AClickOfEitherButtonOpensTheMenuAndBringsHiddenWindowsBack)
{
    test::TestSystemTray tray;
    ASSERT_TRUE(tray.isRunning());
    ASSERT_TRUE(test::runUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    auto item = MenuService::shared().makeStatusItem();
    ASSERT_TRUE(item->isShown());

    FloatingWindow window(Rect{100, 100, 120, 120});
    window.orderFront();
    ASSERT_TRUE(test::exposed(window, 5000));
    test::XTestInput input;
    const auto menuOpen = [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible() && !menu->actions().isEmpty() && menu->actions().front()->text() == "Lens";
    };
    for (std::uint8_t button : {1, 3}) {
        SCOPED_TRACE("button " + std::to_string(button));
        AppActivation::hide();
        ASSERT_FALSE(window.isVisible());
        // Docked, and still shown: the icon is the desktop's, not one of the hidden windows. (The
        // tray icon may make its window anew; it then asks to dock again.)
        ASSERT_TRUE(test::runUntil([&] {
            tray.poll();
            return test::trayIconWindow() && tray.icon() == test::trayIconWindow();
        }));
        input.click(tray.iconCentre(), button);
        EXPECT_TRUE(test::runUntil(menuOpen));
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(AppActivation::isHidden());
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        ASSERT_TRUE(test::runUntil([] { return !QApplication::activePopupWidget(); }));
    }
}
