// The real Lens on the test's X server (Xvfb with a compositing manager): real capture below the
// lens window, the real pointer moved through XTEST, the desktop's clipboard.
#include "tools/lens/LensTool.h"

#include "platform/WindowCapture.h"
#include "services/ColorTexts.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"
#include "tools/lens/ColorPaletteWindow.h"
#include "tools/lens/InfoWindow.h"
#include "tools/lens/LensInfoView.h"
#include "tools/lens/LensWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>

using namespace solvandra;

namespace {

// Counts the image captures made below each window, passing every request on to the display.
class CountingCapture final : public WindowCapture {
public:
    CountingCapture() : display_(WindowCapture::shared()) { WindowCapture::setShared(this); }
    ~CountingCapture() override { WindowCapture::setShared(nullptr); }
    QImage capture(const Rect& rect, std::uint32_t windowId, double scale, std::uint32_t windowOptions,
                   std::uint32_t imageOptions) override
    {
        if (rect.width() > 1 || rect.height() > 1)
            ++images[windowId];
        return display_.capture(rect, windowId, scale, windowOptions, imageOptions);
    }
    bool isAvailable() override { return display_.isAvailable(); }
    std::map<std::uint32_t, int> images;

private:
    WindowCapture& display_;
};

QRect qtFrame(const QWidget* window) { return window->frameGeometry(); }

class LensToolX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WindowCapture::shared().isAvailable()) << "no Composite/Render on this display";
        // The panels fade in and out; the tests look at them once they stand.
        LensStore::Keys::zoom().write(4);
    }
    test::ScopedSettings settings;
    test::SharedSettings notices{false};
    test::XTestInput pointer;
};

} // namespace

TEST_F(LensToolX11Test, TheLensShowsTheColourBelowItsWindowInThePanelNeverItsOwnPixels)
{
    test::PaintedWindow blue(QColor(0x33, 0x66, 0xCC));
    ASSERT_TRUE(test::exposed(blue));
    LensTool tool(QUuid::createUuid());
    tool.open();
    LensWindow* lens = tool.mainWindow();
    ASSERT_TRUE(test::exposed(*lens));
    ASSERT_TRUE(test::exposed(*tool.infoWindow()));
    LensStore& store = *tool.store;

    // The pointer over the middle of the lens window itself: what lies below it is the blue window.
    const QRect frame = qtFrame(lens);
    pointer.moveTo(frame.center());
    ASSERT_TRUE(test::runUntil([&] { return store.relativeLocation().get() == Point{double(frame.center().x()), double(frame.center().y())}; }))
        << "the lens did not follow the pointer";
    ASSERT_TRUE(test::runUntil([&] { return hexString(store.color().get()) == "3366CC"; }))
        << "colour " << hexString(store.color().get()).toStdString();
    QComboBox* format = tool.infoWindow()->infoView()->formatPicker();
    ASSERT_TRUE(test::runUntil([&] { return format->currentText() == "#3366CC"; })) << format->currentText().toStdString();

    // On screen, the lens shows the blue of the window below it (away from the grid and the outline).
    const QPoint inLens = frame.topLeft() + QPoint(231, 181);
    const QImage screen = WindowCapture::shared().capture(Rect(inLens.x(), inLens.y(), 1, 1), 0, 1,
                                                          WindowListOption::onScreenOnly,
                                                          WindowImageOption::nominalResolution);
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.pixel(0, 0), qRgb(0x33, 0x66, 0xCC));

    // Over the information panel (above the lens window) the colour is still what lies below.
    pointer.moveTo(qtFrame(tool.infoWindow()).center());
    ASSERT_TRUE(test::runUntil([&] {
        return store.relativeLocation().get().y < frame.top() && hexString(store.color().get()) == "3366CC";
    }));
    tool.close();
}

TEST_F(LensToolX11Test, CopyingTheColourPutsItsHexTextOnTheClipboard)
{
    test::PaintedWindow red(QColor(0xCC, 0x22, 0x11));
    ASSERT_TRUE(test::exposed(red));
    LensTool tool(QUuid::createUuid());
    tool.open();
    ASSERT_TRUE(test::exposed(*tool.mainWindow()));
    pointer.moveTo(QPoint(900, 200));
    ASSERT_TRUE(test::runUntil([&] { return hexString(tool.store->color().get()) == "CC2211"; }));
    // The key the Lens's shortcut file binds to copying the colour.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
    QApplication::sendEvent(tool.mainWindow(), &press);
    EXPECT_TRUE(test::runUntil([] { return QGuiApplication::clipboard()->text() == "#CC2211"; }))
        << QGuiApplication::clipboard()->text().toStdString();
    tool.close();
}

TEST_F(LensToolX11Test, ALiveResizePausesTheLensesCaptureAndItResumesAfterwards)
{
    CountingCapture captures;
    test::PaintedWindow grey(QColor(90, 90, 90));
    ASSERT_TRUE(test::exposed(grey));
    LensTool resized(QUuid::createUuid());
    resized.open();
    LensTool other(QUuid::createUuid()); // the sentinel: it keeps capturing meanwhile
    other.open();
    other.mainWindow()->setFrameOrigin({700, 100});
    ASSERT_TRUE(test::exposed(*resized.mainWindow()));
    ASSERT_TRUE(test::exposed(*other.mainWindow()));
    const auto count = [&](const LensTool& tool) { return captures.images[tool.mainWindow()->windowNumber()]; };
    ASSERT_TRUE(test::runUntil([&] { return count(resized) > 3; }));

    // The user takes the right edge of the lens window.
    const QRect frame = qtFrame(resized.mainWindow());
    const QPoint edge(frame.right() - 1, frame.center().y());
    pointer.moveTo(edge);
    test::syncWithServer(); // the window has seen the pointer come to its edge
    pointer.press();
    ASSERT_TRUE(test::runUntil([&] { return resized.mainWindow()->inLiveResize(); }));
    const int paused = count(resized);
    const int sentinel = count(other);
    pointer.moveTo(edge + QPoint(60, 0));
    ASSERT_TRUE(test::runUntil([&] { return resized.mainWindow()->width() == frame.width() + 60; }));
    ASSERT_TRUE(test::runUntil([&] { return count(other) >= sentinel + 4; }));
    EXPECT_EQ(count(resized), paused) << "the lens captured during the resize";
    EXPECT_EQ(resized.store->size.get(), (Size{double(frame.width() + 60), double(frame.height())}));

    pointer.release();
    ASSERT_TRUE(test::runUntil([&] { return !resized.mainWindow()->inLiveResize(); }));
    EXPECT_TRUE(test::runUntil([&] { return count(resized) >= paused + 3; })) << "the capture did not resume";
    other.close();
    resized.close();
}

TEST_F(LensToolX11Test, TheInformationAndPaletteWindowsStayAboveTheLensWindow)
{
    LensTool tool(QUuid::createUuid());
    tool.open();
    LensWindow* lens = tool.mainWindow();
    ASSERT_TRUE(test::exposed(*lens));
    ASSERT_TRUE(test::exposed(*tool.infoWindow()));
    ASSERT_TRUE(test::exposed(*tool.paletteWindow()));
    test::syncWithServer();
    EXPECT_TRUE(test::isAbove(*tool.infoWindow(), *lens));
    EXPECT_TRUE(test::isAbove(*tool.paletteWindow(), *lens));

    // Raised again (a click, the keyboard focus), moved, resized: the panels go with it, above it.
    lens->makeKeyAndOrderFront();
    test::syncWithServer();
    EXPECT_TRUE(test::isAbove(*tool.infoWindow(), *lens));
    EXPECT_TRUE(test::isAbove(*tool.paletteWindow(), *lens));
    tool.store->handleShortcut(LensStore::ShortcutAction::moveWindowRightBy10);
    tool.store->handleShortcut(LensStore::ShortcutAction::increaseWindowHeightBy10);
    test::syncWithServer();
    EXPECT_TRUE(test::isAbove(*tool.infoWindow(), *lens));
    EXPECT_TRUE(test::isAbove(*tool.paletteWindow(), *lens));
    EXPECT_EQ(tool.infoWindow()->frame().origin, (Point{lens->frame().minX(), lens->frame().maxY() + 1}));

    // Cycled out and back in: above again.
    tool.store->overlayType = OverlayType::none;
    ASSERT_TRUE(test::runUntil([&] { return !tool.infoWindow()->isVisible(); }));
    tool.store->overlayType = OverlayType::all;
    ASSERT_TRUE(test::exposed(*tool.infoWindow()));
    test::syncWithServer();
    EXPECT_TRUE(test::isAbove(*tool.infoWindow(), *lens));
    EXPECT_TRUE(test::isAbove(*tool.paletteWindow(), *lens));
    tool.close();
}
