#include "common/AttachedWindow.h"
#include "common/FloatingWindow.h"
#include "platform/Alert.h"
#include "platform/FilePanels.h"
#include "platform/Screens.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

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
            above = test::isAbove(*message, palette) && test::shownAbove(*message, overlay);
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

// A message or a file panel asked for by a tool opens above the tool, its attached panel and an
// overlay opened after them (as the Frame's Save panel over the Frame, its information panel and
// the Ruler), and stays above the tool with the keyboard when the user clicks the tool it blocks.
// The tool's window is a managed window (as the Lens's) or an overlay (as the Frame's).
TEST(DialogsX11, AMessageOrAFilePanelOfAToolStaysAboveTheToolItsPanelAndTheOverlaysWhenTheToolIsClicked)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const bool toolIsOverlay : {false, true}) {
        SCOPED_TRACE(toolIsOverlay ? "an overlay's" : "a managed window's");
        FloatingWindow tool(Rect{150, 100, double(screen.width()) - 300, double(screen.height()) - 200});
        if (toolIsOverlay)
            tool.setClickRegion([] { return ClickRegion::all(); });
        tool.makeKeyAndOrderFront();
        AttachedWindow panel(Rect{0, 0, 120, 60});
        panel.side = AnchorSide::right;
        panel.offset = Point{-130, 0}; // over the tool's top right corner
        panel.attach(&tool);
        FloatingWindow overlay(Screens::list().front().frame);
        overlay.setClickRegion([] { return ClickRegion::none(); });
        overlay.orderFront();
        ASSERT_TRUE(test::exposed(tool) && test::exposed(panel) && test::exposed(overlay));

        const std::vector<std::pair<const char*, std::function<void()>>> dialogs{
            {"message",
             [&] {
                 Alert::shared().runModal({"Failed to save", "", {"OK"}, AlertStyle::warning, &tool});
             }},
            {"save panel",
             [&] {
                 FilePanels::shared().save({"", "", QDir::tempPath(), "snapshot.png", {"png"}, &tool});
             }},
        };
        for (const auto& [name, run] : dialogs) {
            SCOPED_TRACE(name);
            bool opened = false, aboveAtFirst = false, aboveAfterClick = false, keyAfterClick = false;
            QTimer::singleShot(0, [&] {
                test::runUntil([] { return shownMessage() != nullptr; });
                QWidget* dialog = shownMessage();
                if (!dialog)
                    return;
                opened = true;
                const auto aboveAll = [&] {
                    return test::shownAbove(*dialog, tool) && test::shownAbove(*dialog, panel)
                        && test::shownAbove(*dialog, overlay);
                };
                aboveAtFirst = aboveAll();
                // A corner of the tool the dialog leaves free: the overlay above passes the click.
                test::XTestInput input;
                input.click(tool.mapToGlobal(QPoint(8, tool.height() - 8)));
                // The click has arrived once the pointer's round trip is back.
                test::syncWithServer();
                aboveAfterClick = aboveAll();
                keyAfterClick =
                    test::runUntil([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 3000);
                static_cast<QDialog*>(dialog)->reject();
            });
            run();
            ASSERT_TRUE(opened);
            EXPECT_TRUE(aboveAtFirst) << "the dialog opened below a window of ours";
            EXPECT_TRUE(aboveAfterClick) << "the dialog went below a window of ours when the tool was clicked";
            EXPECT_TRUE(keyAfterClick) << "the dialog did not have the keyboard after the tool was clicked";
        }
    }
}
