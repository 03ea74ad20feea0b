// The real Lens on the test's X server (Xvfb with a compositing manager): real capture below the
// lens window, the real pointer moved through XTEST, the desktop's clipboard.
#include "tools/lens/LensTool.h"

#include "base/RepeatingTimer.h"
#include "platform/WindowCapture.h"
#include "support/ColorTesting.h"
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
// Following changes, it also passes on the questions whether the screen changed (counting those
// asked below each window) and the watches for a change; else it says the screen always changed.
class CountingCapture final : public WindowCapture {
public:
    explicit CountingCapture(bool followChanges = false)
        : display_(WindowCapture::shared()), followChanges_(followChanges)
    {
        WindowCapture::setShared(this);
    }
    ~CountingCapture() override { WindowCapture::setShared(nullptr); }
    QImage capture(const Rect& rect, std::uint32_t windowId, double scale, std::uint32_t windowOptions,
                   std::uint32_t imageOptions) override
    {
        if (rect.width() > 1 || rect.height() > 1)
            ++images[windowId];
        return display_.capture(rect, windowId, scale, windowOptions, imageOptions);
    }
    bool isAvailable() override { return display_.isAvailable(); }
    std::uint64_t changeStamp() override { return display_.changeStamp(); }
    bool changedSince(std::uint64_t stamp, const Rect& rect, std::uint32_t windowId, double scale) override
    {
        ++checks[windowId];
        return !followChanges_ || display_.changedSince(stamp, rect, windowId, scale);
    }
    Cancellable watchChanges(std::function<void()> fn) override
    {
        return followChanges_ ? display_.watchChanges(std::move(fn)) : Cancellable();
    }
    std::map<std::uint32_t, int> images;
    std::map<std::uint32_t, int> checks;

private:
    WindowCapture& display_;
    bool followChanges_;
};

QRect qtFrame(const QWidget* window) { return window->frameGeometry(); }

// Puts the top-level window (a frame, where a window manager gave one) right below the sibling,
// past the window manager: the server hands a managed window's restacking to the manager, which
// keeps its own order, unless the window is override-redirect for the while.
void stackBelowPastTheWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_window_t sibling)
{
    const std::uint32_t overrideRedirect[] = {1};
    xcb_change_window_attributes(c, window, XCB_CW_OVERRIDE_REDIRECT, overrideRedirect);
    const std::uint32_t below[] = {sibling, XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, below);
    const std::uint32_t managed[] = {0};
    xcb_change_window_attributes(c, window, XCB_CW_OVERRIDE_REDIRECT, managed);
    xcb_flush(c);
}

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
    ASSERT_TRUE(test::runUntil([&] {
        return store.relativeLocation().get() == Point{double(frame.center().x()), double(frame.center().y())};
    })) << "the lens did not follow the pointer";
    ASSERT_TRUE(test::runUntil([&] { return test::hexText(store.color().get()) == "3366CC"; }))
        << "colour " << test::hexText(store.color().get()).toStdString();
    QComboBox* format = tool.infoWindow()->infoView()->formatPicker();
    ASSERT_TRUE(test::runUntil([&] { return format->currentText() == "#3366CC"; }))
        << format->currentText().toStdString();

    // On screen, the lens shows the blue of the window below it (away from the grid and the outline):
    // once a compositing manager has drawn it (mutter and KWin fade a window in as it maps).
    const QPoint inLens = frame.topLeft() + QPoint(231, 181);
    EXPECT_TRUE(test::runUntil([&] { return test::screenPixel(inLens) == QColor(0x33, 0x66, 0xCC); }))
        << "on screen " << test::screenPixel(inLens).name().toStdString();

    // Over the information panel (above the lens window) the colour is still what lies below.
    pointer.moveTo(qtFrame(tool.infoWindow()).center());
    ASSERT_TRUE(test::runUntil([&] {
        return store.relativeLocation().get().y < frame.top() && test::hexText(store.color().get()) == "3366CC";
    }));
    tool.close();
}

// Window managers stack the Lens's panels above or below the Lens window as they choose: stacked
// below it, the Lens still reads what lies below, never its own panel.
TEST_F(LensToolX11Test, ThePanelsStackedBelowTheLensWindowStillNeverShowInItsCapture)
{
    test::PaintedWindow blue(QColor(0x33, 0x66, 0xCC));
    ASSERT_TRUE(test::exposed(blue));
    LensTool tool(QUuid::createUuid());
    tool.open();
    LensWindow* lens = tool.mainWindow();
    ASSERT_TRUE(test::exposed(*lens));
    ASSERT_TRUE(test::exposed(*tool.infoWindow()));
    ASSERT_TRUE(test::exposed(*tool.paletteWindow()));
    LensStore& store = *tool.store;

    // The pointer over the information panel, then both panels put below the lens window (their
    // frames, where a manager gave them one), whatever this window manager would choose.
    const QRect panel = qtFrame(tool.infoWindow());
    pointer.moveTo(panel.center());
    ASSERT_TRUE(test::runUntil([&] { return store.relativeLocation().get().y == double(panel.center().y()); }));
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto lensFrame = static_cast<std::uint32_t>(test::topLevelOf(lens->winId()));
    for (QWidget* below : {static_cast<QWidget*>(tool.infoWindow()), static_cast<QWidget*>(tool.paletteWindow())})
        stackBelowPastTheWindowManager(c, static_cast<xcb_window_t>(test::topLevelOf(below->winId())), lensFrame);
    ASSERT_TRUE(test::stackedBottomToTop({&blue, tool.infoWindow(), lens}));
    ASSERT_TRUE(test::stackedBottomToTop({&blue, tool.paletteWindow(), lens}));
    store.capture();
    EXPECT_TRUE(store.color()->has_value());
    EXPECT_EQ(test::hexText(store.color().get()), "3366CC");
    // Nothing of the panel shows in the magnified image either.
    ASSERT_TRUE(store.image().get());
    const QImage captured = store.image().get()->captured();
    for (int y = 0; y < captured.height(); ++y) {
        for (int x = 0; x < captured.width(); ++x)
            ASSERT_EQ(captured.pixel(x, y), qRgb(0x33, 0x66, 0xCC)) << x << "," << y;
    }
    tool.close();
}

// Over the bare desktop of a server whose desktop publishes no wallpaper there is nothing to
// read: the colour is unknown, shown as a dash, and never copied.
TEST_F(LensToolX11Test, OverTheBareDesktopTheColourIsUnknownAndNotCopied)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_XROOTPMAP_ID";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
    ASSERT_TRUE(atom);
    xcb_delete_property(c, root, atom->atom);
    test::PaintedWindow red(QRect(0, 0, 300, 300), QColor(0xCC, 0x22, 0x11));
    ASSERT_TRUE(test::exposed(red));
    LensTool tool(QUuid::createUuid());
    tool.open();
    ASSERT_TRUE(test::exposed(*tool.mainWindow()));
    LensStore& store = *tool.store;
    QComboBox* format = tool.infoWindow()->infoView()->formatPicker();
    // First a known colour, so the change to none is seen.
    pointer.moveTo(QPoint(150, 150));
    ASSERT_TRUE(test::runUntil([&] { return test::hexText(store.color().get()) == "CC2211"; }));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    pointer.moveTo(QPoint(screen.width() - 40, screen.height() - 40));
    ASSERT_TRUE(test::runUntil([&] { return !store.color()->has_value(); }))
        << test::hexText(store.color().get()).toStdString();
    EXPECT_TRUE(test::runUntil([&] { return format->currentText() == QStringLiteral("\u2014"); }))
        << format->currentText().toStdString();
    QGuiApplication::clipboard()->setText("before");
    store.handleShortcut(LensStore::ShortcutAction::copyColorToClipboard);
    store.handleShortcut(LensStore::ShortcutAction::addColor);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(store.palettes->front()->colors->empty());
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
    ASSERT_TRUE(test::runUntil([&] { return test::hexText(tool.store->color().get()) == "CC2211"; }));
    // The key the Lens's shortcut file binds to copying the colour.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
    QApplication::sendEvent(tool.mainWindow(), &press);
    EXPECT_TRUE(test::runUntil([] { return QGuiApplication::clipboard()->text() == "#CC2211"; }))
        << QGuiApplication::clipboard()->text().toStdString();
    tool.close();
}

// On a still screen the Lens reads nothing, and soon does not even ask, whatever its own windows
// repaint; a window below that changes, or a move of the pointer, gives a new reading.
TEST_F(LensToolX11Test, TheLensReadsTheScreenOnlyWhenSomethingBelowChangesOrThePointerMoves)
{
    CountingCapture captures(true);
    test::PaintedWindow below(QColor(0x33, 0x66, 0xCC));
    ASSERT_TRUE(test::exposed(below));
    LensTool tool(QUuid::createUuid());
    tool.open();
    LensWindow* lens = tool.mainWindow();
    ASSERT_TRUE(test::exposed(*lens));
    ASSERT_TRUE(test::exposed(*tool.infoWindow()));
    LensStore& store = *tool.store;
    const QRect frame = qtFrame(lens);
    pointer.moveTo(frame.center());
    ASSERT_TRUE(test::runUntil([&] { return test::hexText(store.color().get()) == "3366CC"; }));

    // A clock of the Lens's interval is the sentinel: the Lens ticks on the same wake-ups.
    int ticks = 0;
    const Cancellable sentinel = repeatingTimer(LensStore::captureInterval, [&] { ++ticks; });
    const std::uint32_t id = lens->windowNumber();
    struct Counts {
        int images, checks;
    };
    const auto over = [&](int count) {
        const Counts before{captures.images[id], captures.checks[id]};
        const int until = ticks + count;
        EXPECT_TRUE(test::runUntil([&] { return ticks >= until; }));
        return Counts{captures.images[id] - before.images, captures.checks[id] - before.checks};
    };
    // Once the panels have come and the pointer has stopped, the screen stands still, and the
    // Lens stops asking whether it changed.
    ASSERT_TRUE(test::runUntil([&] { return over(3).checks == 0; }, 10000))
        << "the lens never stops looking at a still screen";
    lens->repaint();
    tool.infoWindow()->repaint();
    test::syncWithServer();
    EXPECT_EQ(over(4).images, 0) << "its own repaints made the lens read the screen again";
    EXPECT_EQ(over(4).checks, 0) << "the lens went on looking after its own repaints";

    below.setColour(QColor(0xCC, 0x33, 0x33));
    EXPECT_TRUE(test::runUntil([&] { return test::hexText(store.color().get()) == "CC3333"; }))
        << "the change below was not read: " << test::hexText(store.color().get()).toStdString();
    ASSERT_TRUE(test::runUntil([&] { return over(3).checks == 0; }));

    const int moved = captures.images[id];
    pointer.moveTo(frame.center() + QPoint(5, 3));
    EXPECT_TRUE(test::runUntil([&] { return captures.images[id] > moved; })) << "a pointer move gave no reading";
    tool.close();
}

TEST_F(LensToolX11Test, ALiveResizePausesTheLensesCaptureAndItResumesAfterwards)
{
    CountingCapture captures;
    test::PaintedWindow grey(QColor(90, 90, 90));
    ASSERT_TRUE(test::exposed(grey));
    // The sentinel keeps capturing meanwhile. Opened first, so the lens the user takes is the one
    // that was given the keys: i3 keeps no window above others, and stacks its floating windows in
    // the order they were focused, the one never focused below the grey window.
    LensTool other(QUuid::createUuid());
    other.open();
    other.mainWindow()->setFrameOrigin({700, 100});
    LensTool resized(QUuid::createUuid());
    resized.open();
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

// The Lens opens with the keys, and keeps them as its panels come and go: they are shown after it
// has them, and some window managers (xfwm4) hand the keys to a window of the focused application
// that maps or raises itself.
TEST_F(LensToolX11Test, TheLensWindowHasTheKeysWhileItsPanelsComeAndGo)
{
    LensTool tool(QUuid::createUuid());
    tool.open();
    LensWindow* lens = tool.mainWindow();
    const auto panelsShown = [&] {
        return test::exposed(*tool.infoWindow()) && test::exposed(*tool.paletteWindow())
            && test::runUntil([&] { return tool.infoWindow()->windowOpacity() == 1.0; });
    };
    const auto lensHasTheKeys = [&] {
        return test::runUntil(
            [&] { return test::hasServerFocus(*lens) && QGuiApplication::focusWindow() == lens->windowHandle(); });
    };
    ASSERT_TRUE(panelsShown());
    test::syncWithServer();
    EXPECT_TRUE(lensHasTheKeys()) << "opened";

    tool.store->overlayType = OverlayType::none;
    ASSERT_TRUE(test::runUntil([&] { return !tool.infoWindow()->isVisible() && !tool.paletteWindow()->isVisible(); }));
    tool.store->overlayType = OverlayType::all;
    ASSERT_TRUE(panelsShown());
    test::syncWithServer();
    EXPECT_TRUE(lensHasTheKeys()) << "the panels shown again; focus "
                                  << (QGuiApplication::focusWindow()
                                          ? QGuiApplication::focusWindow()->title().toStdString()
                                          : "none");
    tool.close();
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
