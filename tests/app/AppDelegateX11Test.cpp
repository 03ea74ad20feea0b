// The application as a user drives it with the keyboard and the mouse on a real X server: which
// window has the focus after a close, and what Escape closes while menus and popovers are open.
#include "app/AppDelegate.h"

#include "app/AppDelegateTesting.h"
#include "app/MenuService.h"
#include "app/PaletteContainer.h"
#include "app/PaletteView.h"
#include "app/PaletteWindow.h"
#include "app/ToolBox.h"
#include "common/ButtonContainer.h"
#include "common/ImageButton.h"
#include "common/PreferencesStore.h"
#include "platform/x11/X11WindowHints.h"
#include "support/FakeDesktopServices.h"
#include "support/RunLoop.h"
#include "support/TestSystemTray.h"
#include "support/X11Testing.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace solvandra;

namespace {

class AppDelegateX11 : public test::AppDelegateFixture {
protected:
    void SetUp() override
    {
        QProcess::execute("setxkbmap", {"us"});
        test::storeQuietStart(true);
        PreferencesStore::shared().bringToFront = false;
        launch();
        ASSERT_TRUE(test::runUntil([this] { return palette() && isKey(palette()); }));
    }

    PaletteWindow* palette() const { return dynamic_cast<PaletteWindow*>(toolBox->paletteWindow()); }
    // The window has the keyboard focus on the server, and the application knows it.
    static bool isKey(QWidget* window)
    {
        return x11::inputFocusWindow() == window->winId() && QApplication::activeWindow() == window;
    }
    void escape() { input.tap({}, "ESC"); }

    test::XTestInput input;
};

} // namespace

TEST_F(AppDelegateX11, EscapeClosesTheKeyWindowAndTheNextEscapeTheOneThatGotTheFocus)
{
    toolBox->store.openTool(ToolType::ruler);
    ASSERT_TRUE(test::runUntil([this] { return !toolBox->instances().at(ToolType::ruler).empty(); }));
    QWidget* ruler = toolBox->instances().at(ToolType::ruler).front()->windows().front().get();
    ASSERT_TRUE(test::runUntil([&] { return isKey(ruler); }));

    escape();
    ASSERT_TRUE(test::runUntil([this] { return toolBox->instances().at(ToolType::ruler).empty(); }));
    EXPECT_TRUE(test::runUntil([this] { return isKey(palette()); })) << "focus on " << x11::inputFocusWindow();
    EXPECT_EQ(toolBox->store.activeTool.get(), std::nullopt);

    escape();
    EXPECT_TRUE(test::runUntil([this] { return !toolBox->store.isPaletteOpen.get(); }));
}

TEST_F(AppDelegateX11, EscapeClosesTheInnermostPopupFirst)
{
    // The colour popover: Escape closes it and leaves the palette open.
    PaletteView* view = palette()->container()->view();
    view->setColorPopupVisible(true);
    ASSERT_TRUE(test::runUntil([view] { return view->colorThemePopover() && view->colorThemePopover()->isVisible(); }));
    escape();
    ASSERT_TRUE(test::runUntil([view] { return !view->isColorPopupVisible(); }));
    EXPECT_TRUE(toolBox->store.isPaletteOpen.get());

    // The palette's context menu (a right click on its background), with the popover open below it.
    view->setColorPopupVisible(true);
    ASSERT_TRUE(test::runUntil([view] { return view->colorThemePopover() && view->colorThemePopover()->isVisible(); }));
    QMenu* menu = MenuService::shared().mainQMenu();
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(
        palette(),
        [this] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), palette()->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(palette(), &event);
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(test::runUntil([menu] { return menu->isVisible(); }));
    escape();
    ASSERT_TRUE(test::runUntil([menu] { return !menu->isVisible(); }));
    EXPECT_TRUE(view->isColorPopupVisible());
    EXPECT_TRUE(toolBox->store.isPaletteOpen.get());

    escape();
    ASSERT_TRUE(test::runUntil([view] { return !view->isColorPopupVisible(); }));
    EXPECT_TRUE(toolBox->store.isPaletteOpen.get());

    // No popup left: Escape reaches the keyboard monitor and closes the palette.
    ASSERT_TRUE(test::runUntil([this] { return isKey(palette()); }));
    escape();
    EXPECT_TRUE(test::runUntil([this] { return !toolBox->store.isPaletteOpen.get(); }));
}

TEST_F(AppDelegateX11, TakeScreenshotComposesThePaletteAndItsOpenColourPopoverInStackingOrder)
{
    test::FakePasteboard pasteboard;
    PaletteView* view = palette()->container()->view();
    view->setColorPopupVisible(true);
    ASSERT_TRUE(test::runUntil([view] { return view->colorThemePopover() && view->colorThemePopover()->isVisible(); }));
    QWidget* popover = view->colorThemePopover();
    // Over the palette's tool buttons, so that the order of the two shows.
    popover->move(palette()->geometry().topLeft() + QPoint(palette()->width() / 3, palette()->height() / 4));
    ASSERT_TRUE(test::runUntil([this, popover] {
        return x11::stackingOrder({palette()->winId(), popover->winId()})->size() == 2;
    }));
    // The mouse on the palette's screen, clear of both windows: no button shows a hover outline
    // that could come or go between the screenshot and the images compared with it.
    const QPoint clear = palette()->geometry().united(popover->geometry()).bottomRight() + QPoint(40, 40);
    input.moveTo(clear);
    const auto buttons = [&] {
        std::vector<ButtonContainer*> found;
        for (QWidget* window : {static_cast<QWidget*>(palette()), popover}) {
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (auto* button = dynamic_cast<ButtonContainer*>(widget))
                    found.push_back(button);
            }
        }
        return found;
    };
    ASSERT_TRUE(test::runUntil([&] {
        const auto shown = buttons();
        return QCursor::pos() == clear
            && std::none_of(shown.begin(), shown.end(), [](ButtonContainer* b) { return b->isHovering(); });
    }));

    delegate->screenshotActiveWindow();
    ASSERT_FALSE(pasteboard.png.isEmpty());
    const QImage shot = QImage::fromData(pasteboard.png).convertToFormat(QImage::Format_ARGB32);
    const QRect bounds = palette()->geometry().united(popover->geometry());
    ASSERT_EQ(shot.size(), bounds.size()); // both windows, at one pixel per point

    // The popover opens over the palette: where they overlap, it is drawn over the palette.
    const QRect overlap = palette()->geometry() & popover->geometry();
    ASSERT_FALSE(overlap.isEmpty());
    const auto composed = [&](QWidget* lower, QWidget* upper) {
        QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        for (QWidget* window : {lower, upper})
            painter.drawPixmap(window->geometry().topLeft() - bounds.topLeft(), window->grab());
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage popoverOnTop = composed(palette(), popover);
    ASSERT_NE(popoverOnTop, composed(popover, palette()));
    EXPECT_EQ(shot, popoverOnTop);
}

TEST_F(AppDelegateX11, NoHoverOutlineStaysOnAButtonAfterItsContextMenuIsDismissed)
{
    ButtonContainer* button = palette()->container()->view()->layoutButton();
    const QPoint over = button->mapToGlobal(button->rect().center());
    input.moveTo(over);
    ASSERT_TRUE(test::runUntil([button] { return button->isHovering(); }));

    input.click(over, 3);
    QMenu* menu = MenuService::shared().mainQMenu();
    ASSERT_TRUE(test::runUntil([menu] { return menu->isVisible(); }));
    // Dismissed with a click far from the palette and the menu.
    input.click(palette()->geometry().bottomRight() + QPoint(300, 200));
    ASSERT_TRUE(test::runUntil([menu] { return !menu->isVisible(); }));
    EXPECT_TRUE(test::runUntil([button] { return !button->isHovering(); }));
}

namespace {

// A launch with nothing to restore, on a desktop whose tray comes and goes.
class AppDelegateTrayX11 : public test::AppDelegateFixture {
protected:
    void SetUp() override
    {
        test::storeQuietStart(false);
        PreferencesStore::shared().bringToFront = false;
    }

    // The status item's icon sits in this tray.
    bool dockedIn(test::TestSystemTray& tray) const
    {
        tray.poll();
        return test::trayIconWindow() && tray.icon() == test::trayIconWindow() && delegate->statusItem()->isShown();
    }
};

} // namespace

TEST_F(AppDelegateTrayX11, TheStatusItemDocksInATrayThatStartsLaterAndLeavesWithIt)
{
    // A desktop without a tray at the launch: the one i3's bar has goes first.
    ASSERT_TRUE(test::TestSystemTray::closeDesktopTray());
    launch();
    // No tray yet: the palette is the way back to the application.
    ASSERT_TRUE(test::runUntil([&] { return delegate->statusItem() != nullptr; }));
    EXPECT_FALSE(delegate->statusItem()->isShown());
    EXPECT_TRUE(toolBox->store.isPaletteOpen.get());

    // A panel that starts after the application, then restarts.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        auto tray = std::make_unique<test::TestSystemTray>();
        ASSERT_TRUE(tray->isRunning());
        ASSERT_TRUE(test::runUntil([&] { return dockedIn(*tray); }));
        tray.reset();
        ASSERT_TRUE(test::runUntil([] { return test::trayIconWindow() == 0; }));
        EXPECT_FALSE(delegate->statusItem()->isShown());
    }
}

TEST_F(AppDelegateTrayX11, WithATrayAtTheLaunchThePaletteStaysClosed)
{
    test::TestSystemTray tray;
    ASSERT_TRUE(tray.isRunning());
    ASSERT_TRUE(test::runUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    launch();
    EXPECT_TRUE(test::runUntil([&] { return dockedIn(tray); }));
    test::runOnePass();
    EXPECT_FALSE(toolBox->store.isPaletteOpen.get());
}
