#include "common/FloatingWindow.h"
#include "platform/Alert.h"
#include "platform/Screens.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

QWidget* shownMessage()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal->windowHandle() && modal->windowHandle()->isExposed() ? modal : nullptr;
}

} // namespace

// A message asked for by a menu command (no window of its own) or by a tool's overlay opens above
// the palette and above the overlays, which the window manager does not stack, takes the keyboard,
// and once it is answered the overlays are above the palette again.
TEST(DialogsX11, AMessageOpensAboveThePaletteAndTheOverlaysAndTheyComeBackAfter)
{
    FloatingWindow palette(Rect{400, 400, 300, 60});
    palette.makeKeyAndOrderFront();
    FloatingWindow overlay(Screens::list().front().frame);
    overlay.setClickRegion([] { return ClickRegion::none(); });
    overlay.orderFront();
    ASSERT_TRUE(test::exposed(palette) && test::exposed(overlay));
    ASSERT_TRUE(test::isAbove(overlay, palette));

    for (QWidget* asking : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(&overlay)}) {
        SCOPED_TRACE(asking ? "asked by the overlay" : "asked by a menu command");
        bool above = false;
        bool hasKeyboard = false;
        QTimer::singleShot(0, [&] {
            test::runUntil([] { return shownMessage() != nullptr; });
            QWidget* message = shownMessage();
            if (!message)
                return;
            // Above each (between the two, a window manager may raise the palette with the message
            // that belongs to it).
            above = test::isAbove(*message, palette) && test::isAbove(*message, overlay);
            hasKeyboard = test::runUntil([&] { return QGuiApplication::focusWindow() == message->windowHandle(); });
            test::xdotool({"key", "Return"});
        });
        const int answer = Alert::shared().runModal(
            {"Updates come from your package manager", "", {"OK"}, AlertStyle::informational, asking});
        EXPECT_EQ(answer, 0);
        EXPECT_TRUE(above) << "the message was not above the palette and the overlay";
        EXPECT_TRUE(hasKeyboard) << "the message did not get the keyboard";
        EXPECT_TRUE(test::isAbove(overlay, palette)) << "the overlay stayed below the palette";
    }
}
