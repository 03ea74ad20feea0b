// The real Monocle on the test's X server (Xvfb with a compositing manager): real capture below its
// window, the real pointer and keys through XTEST, the desktop's clipboard, and the input shape
// that decides which clicks reach the windows below.
#include "tools/monocle/MonocleTool.h"

#include "platform/WindowCapture.h"
#include "platform/x11/X11WindowHints.h"
#include "support/ColorTesting.h"
#include "support/TestSettings.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"
#include "tools/monocle/MonocleInfoView.h"
#include "tools/monocle/MonocleView.h"
#include "tools/monocle/MonocleWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// One pixel of what the screen shows now, our own windows included.
QColor onScreen(QPoint at) { return test::screenPixel(at); }

class MonocleToolX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WindowCapture::shared().isAvailable()) << "no Composite/Render on this display";
    }

    test::ScopedSettings settings;
    test::SharedSettings notices{false};
    test::XTestInput input;
};

} // namespace

TEST_F(MonocleToolX11Test, OverAWindowOfKnownColourItShowsThatColourMagnifiedAndCopiesItsHex)
{
    // A 10-point block of colour on a white page, the pointer on it.
    const QColor teal(0x11, 0x88, 0x99);
    test::PaintedWindow page(Qt::white, QRect(600, 400, 10, 10), teal);
    ASSERT_TRUE(test::exposed(page));
    input.moveTo({605, 405});
    MonocleStore::Keys::zoom().write(8);

    MonocleTool tool(QUuid::createUuid());
    tool.open();
    MonocleWindow* window = tool.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(test::exposed(*window));
    MonocleStore& store = *tool.store;
    input.moveTo({604, 404});
    ASSERT_TRUE(test::runUntil([&] { return test::hexText(store.color().get()) == "118899"; }))
        << "colour " << test::hexText(store.color().get()).toStdString();

    // Magnified eight times: 35 points right of the pointer the Monocle shows the block, where
    // the page itself is white.
    ASSERT_TRUE(test::runUntil([&] {
        return onScreen({604 + 35, 404}) == teal;
    })) << onScreen({604 + 35, 404}).name().toStdString();
    EXPECT_TRUE(test::runUntil([&] { return onScreen({604 + 100, 404 + 60}) == QColor(Qt::white); }));

    // C, pressed on the keyboard, copies the colour's hex text to the desktop's clipboard.
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == window->winId(); }));
    input.tap({}, "AB03");
    EXPECT_TRUE(test::runUntil([] { return QGuiApplication::clipboard()->text() == "#118899"; }))
        << QGuiApplication::clipboard()->text().toStdString();
    tool.close();
}

TEST_F(MonocleToolX11Test, WithoutTheShadeAClickOutsideTheMagnifierReachesTheWindowBelow)
{
    test::PaintedWindow page;
    ASSERT_TRUE(test::exposed(page));
    input.moveTo({300, 300});
    MonocleTool tool(QUuid::createUuid());
    tool.open();
    MonocleWindow* window = tool.window();
    ASSERT_TRUE(test::exposed(*window));
    MonocleStore& store = *tool.store;
    input.moveTo({301, 300});
    ASSERT_TRUE(test::runUntil([&] { return store.location.get().x == 301; }));
    store.isPinned = true;

    // With the shade the Monocle takes the click; the sentinel is the next click, without it,
    // somewhere else.
    store.hasShade = true;
    ASSERT_TRUE(test::runUntil([&] { return onScreen({1000, 600}).lightness() < 200; }));
    test::syncWithServer();
    input.click({1000, 600});
    store.hasShade = false;
    // Repainted without the shade: the window system has the magnifier's shape again.
    ASSERT_TRUE(test::runUntil([&] { return onScreen({1000, 600}) == QColor(Qt::white); }));
    test::syncWithServer();
    input.click({900, 650});
    ASSERT_TRUE(test::runUntil([&] { return !page.pressedAt.empty() && page.pressedAt.back() == QPoint(900, 650); }));
    EXPECT_EQ(page.pressedAt, std::vector<QPoint>{QPoint(900, 650)});
    // The pinned magnifier still stands where it was.
    EXPECT_EQ(store.location.get().x, 301);
    tool.close();
}

TEST_F(MonocleToolX11Test, NothingOfTheMagnifierStaysOnScreenWhereItNoLongerIs)
{
    test::PaintedWindow page;
    ASSERT_TRUE(test::exposed(page));
    input.moveTo({500, 400});
    MonocleStore::Keys::shape().write(MonocleShape::rectangle);
    MonocleStore::Keys::infoVisible().write(true);
    MonocleTool tool(QUuid::createUuid());
    tool.open();
    MonocleWindow* window = tool.window();
    ASSERT_TRUE(test::exposed(*window));
    MonocleStore& store = *tool.store;
    MonocleView* view = window->monocleView();
    // The rectangle reaches 225 points left of the pointer.
    ASSERT_TRUE(test::runUntil([&] { return onScreen({500 - 224, 400}) != QColor(Qt::white); }));

    // The rectangle turns into a square while the pointer moves right, in small steps, as the
    // window repaints part by part.
    store.handleShortcut(MonocleStore::ShortcutAction::cycleShape);
    for (int step = 1; step <= 40; ++step) {
        input.moveTo({500 + 2 * step, 400});
        test::runUntil([&] { return store.location.get().x == 500 + 2 * step; }, 500);
    }
    ASSERT_TRUE(test::runUntil([&] { return view->lensFrame().size() == QSizeF(301, 301); }));
    // Repainted since: the square's left edge shows its outline.
    const QRect final = view->lensFrame().toAlignedRect();
    ASSERT_TRUE(test::runUntil([&] { return onScreen({final.left(), final.center().y()}) != QColor(Qt::white); }));
    test::syncWithServer();

    const QRect kept = final.adjusted(-3, -3, 3, 3);
    const QRect badge(view->infoView()->mapToGlobal(QPoint(0, 0)), view->infoView()->size());
    const QSize size = QGuiApplication::primaryScreen()->size();
    const QImage screen = test::screenImage(QRect(QPoint(0, 0), size));
    ASSERT_FALSE(screen.isNull());
    int stale = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (!kept.contains(x, y) && !badge.contains(x, y) && screen.pixelColor(x, y) != QColor(Qt::white))
                ++stale;
        }
    }
    EXPECT_EQ(stale, 0);
    tool.close();
}
