/*
 * Drives the shared AutoPalette controller over fake screens, a fake pointer and a fake window
 * capture, and checks the path from start to delivered colours. start opens a selection window on
 * the screen under the pointer. A drag through the window's view picks a rectangle, which is
 * flipped into screen points and captured from the windows below. onStart runs once that capture
 * succeeds. The capture is then shrunk and quantised, and the colours go to onComplete after the
 * controller is idle. Escape, a missing screen or a missing image end the run with no handler
 * called. Desk leaves the shared controller idle after each test.
 */
#include "tools/lens/palettes/AutoPalette.h"

#include "tools/lens/palettes/AutoPaletteWindow.h"
#include "services/ColorTexts.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

using namespace solvandra;

namespace {

// The fake capture's window number for the bands picture.
constexpr std::uint32_t bandsWindow = 5;

// A 4 x 1 image of four colours. Scaled to 400 x 300, each colour becomes a solid band 100 points
// wide.
QImage fourBands()
{
    QImage bands(4, 1, QImage::Format_ARGB32);
    bands.setPixelColor(0, 0, QColor(220, 40, 40));
    bands.setPixelColor(1, 0, QColor(40, 160, 60));
    bands.setPixelColor(2, 0, QColor(40, 80, 220));
    bands.setPixelColor(3, 0, QColor(240, 200, 40));
    return bands;
}

// One 1440 x 900 screen (a second one to its right when asked), a pointer in its middle, and a
// window of four colour bands at (0, 0, 400, 300) in capture coordinates.
struct Desk {
    test::SharedSettings shared;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1440, 900))}};
    test::FakePointerSource pointer;
    test::FakeWindowCapture capture;
    AutoPalette& controller = AutoPalette::shared();

    // What the handlers saw, in order.
    std::vector<std::string> events;
    // The colours passed to onComplete, empty until it runs.
    std::optional<AutoPalette::Colors> delivered;

    Desk()
    {
        pointer.location = {720, 450};
        // Nearest-neighbour scaling keeps the bands solid in the fake capture.
        QImage wide = fourBands().scaled(400, 300);
        capture.addWindow(bandsWindow, Rect(0, 0, 400, 300), wide);
    }
    ~Desk()
    {
        // Leave the shared controller idle for the next test.
        if (controller.window())
            escape(*controller.window());
        // A run still working out colours stays active, so the teardown waits up to 3000 ms for it
        // to go idle.
        test::runUntil([&] { return !controller.isActive.get(); }, 3000);
    }

    void start(std::optional<ColorSpaceType> space = std::nullopt)
    {
        // Both handlers record whether the controller was active when they ran. Tests use this to
        // check that onStart comes while active and onComplete comes after the controller went
        // idle.
        controller.start(
            space, [this] { events.push_back(controller.isActive.get() ? "start while active" : "start while idle"); },
            [this](AutoPalette::Colors colors) {
                events.push_back(controller.isActive.get() ? "complete while active" : "complete while idle");
                delivered = std::move(colors);
            });
    }

    // The selection window takes part in captures as the topmost window, a veil over the rest.
    void registerSelectionWindow()
    {
        ASSERT_TRUE(controller.window());
        // The veil is white at alpha 26 over the whole screen. Tests that skip this step get no
        // image from the fake.
        capture.addWindow(controller.window()->windowNumber(), Rect(0, 0, 1440, 900), QColor(255, 255, 255, 26));
    }

    static void mouse(QWidget* view, QEvent::Type type, QPointF at)
    {
        // The changing button is always Left, and the held buttons are Left except on release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    // Presses at from and moves through each point. It then releases at the last point, or at from
    // when there are none; release false leaves the drag open.
    void drag(QPointF from, std::vector<QPointF> through, bool release = true)
    {
        QWidget* view = controller.window()->view();
        mouse(view, QEvent::MouseButtonPress, from);
        for (const QPointF& at : through)
            mouse(view, QEvent::MouseMove, at);
        if (release)
            mouse(view, QEvent::MouseButtonRelease, through.empty() ? from : through.back());
    }
    // Key events go to the window. autoRepeat marks the repeated release and press pairs of a held
    // key.
    static void key(QWidget& window, QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&window, &event);
    }
    static void escape(QWidget& window) { key(window, QEvent::KeyPress, Qt::Key_Escape); }
};

} // namespace

TEST(AutoPalette, CapturesShrinkToAtMost200AcrossOr150Down)
{
    const struct {
        QSize captured;
        QSize shrunk;
    } cases[] = {
        {{1000, 500}, {200, 100}},  {{400, 600}, {100, 150}}, {{300, 300}, {150, 150}},
        {{120, 80}, {120, 80}},     {{201, 1}, {200, 1}},     {{1000, 2}, {200, 1}}, // never below one pixel
        {{1920, 1080}, {200, 113}},
    };
    // Each size is scaled by the smaller of 200 / width and 150 / height, and small captures keep
    // their size. 1000 x 500 gives 0.2 and so 200 x 100. 1920 x 1080 gives about 0.104, so the
    // height 112.5 becomes 113.
    for (const auto& c : cases)
        EXPECT_EQ(AutoPalette::targetSize(c.captured), c.shrunk) << c.captured.width() << " x " << c.captured.height();
}

TEST(AutoPalette, ADragHandsTheAreaBelowTheWindowToTheQuantiser)
{
    Desk desk;
    desk.start();
    // Starting opens a window framed to the 1440 x 900 screen under the pointer at (720, 450).
    ASSERT_TRUE(desk.controller.window());
    EXPECT_TRUE(desk.controller.isActive.get());
    EXPECT_EQ(desk.controller.window()->frame(), Rect(0, 0, 1440, 900));
    EXPECT_TRUE(desk.controller.window()->isVisible());
    desk.registerSelectionWindow();

    desk.drag({10, 20}, {{12, 22}, {60, 40}, {110, 70}});
    // The screen rectangle (10, 829, 101, 51) is read in capture coordinates, below the window.
    ASSERT_EQ(desk.capture.requests.size(), 1u);
    const auto& request = desk.capture.requests.front();
    // The rectangle includes both ends of the drag: 110 − 10 + 1 = 101 wide and 70 − 20 + 1 = 51
    // high.
    EXPECT_EQ(request.rect, Rect(10, 20, 101, 51));
    EXPECT_EQ(request.windowOptions, WindowListOption::onScreenBelowWindow);
    EXPECT_EQ(request.imageOptions, WindowImageOption::nominalResolution | WindowImageOption::shouldBeOpaque);

    // The window is gone and onStart has run; the colours come later, after isActive went off.
    EXPECT_FALSE(desk.controller.window());
    // Only onStart has run so far, and completion waits on the run loop.
    EXPECT_EQ(desk.events, std::vector<std::string>{"start while active"});
    ASSERT_TRUE(test::runUntil([&] { return desk.delivered.has_value(); }));
    EXPECT_EQ(desk.events, (std::vector<std::string>{"start while active", "complete while idle"}));
    // (10...110) x (20...70) of the 400 x 300 bands: most of the first band, a strip of the second.
    std::set<QString> found;
    for (const Color& color : *desk.delivered)
        found.insert(hexString(color));
    // Columns 10 to 110 of the 100-point bands take 90 columns of the first band and 11 of the
    // second, so only those two colours come back.
    EXPECT_EQ(found, (std::set<QString>{"DC2828", "28A03C"}));
}

TEST(AutoPalette, TheEndOfTheDragHandsOverTheRectangleFlippedIntoScreenPoints)
{
    Desk desk;
    desk.start();
    ASSERT_TRUE(desk.controller.window());
    std::vector<std::optional<Rect>> handedOver;
    std::unique_ptr<AutoPaletteWindow> window(
        AutoPaletteWindow::make(Rect(0, 0, 1440, 900), [&](std::optional<Rect> area) { handedOver.push_back(area); }));
    desk.controller.updateSelection({10, 20}, {60, 40});
    desk.controller.updateSelection({10, 20}, {110, 70});
    window->finishSelection();
    window->finishSelection(); // once only
    ASSERT_EQ(handedOver.size(), 1u);
    // Flipped into screen points: y = 900 − 20 − 51 = 829, with the width and height unchanged.
    EXPECT_EQ(handedOver.front(), Rect(10, 829, 101, 51));

    // Dragged back up and to the left: the same rectangle.
    std::unique_ptr<AutoPaletteWindow> second(
        AutoPaletteWindow::make(Rect(0, 0, 1440, 900), [&](std::optional<Rect> area) { handedOver.push_back(area); }));
    // A fresh selector, so the reversed drag starts from nothing.
    desk.controller.selector = SelectionHandler{};
    // Dragged from (110, 70) back to (10, 20), the corners are sorted into the same rectangle.
    desk.controller.updateSelection({110, 70}, {10, 20});
    second->finishSelection();
    ASSERT_EQ(handedOver.size(), 2u);
    EXPECT_EQ(handedOver.back(), Rect(10, 829, 101, 51));

    // A window made otherwise hands over to nobody.
    AutoPaletteWindow bare(Rect(0, 0, 100, 100));
    // Made by its constructor, the window still holds a hand-off until the first finish consumes
    // it.
    EXPECT_TRUE(bare.hasHandOff());
    bare.finishSelection();
    EXPECT_FALSE(bare.hasHandOff());
}

TEST(AutoPalette, FourBandsGiveExactlyFourColours)
{
    Desk desk;
    desk.start(ColorSpaceType::srgb);
    desk.registerSelectionWindow();
    // From (0, 0) to (399, 299) covers all 400 x 300 points, so each band gives exactly one
    // colour.
    desk.drag({0, 0}, {{200, 150}, {399, 299}});
    ASSERT_TRUE(test::runUntil([&] { return desk.delivered.has_value(); }));
    std::set<QString> found;
    for (const Color& color : *desk.delivered)
        found.insert(hexString(color));
    EXPECT_EQ(found, (std::set<QString>{"DC2828", "28A03C", "2850DC", "F0C828"}));
    EXPECT_EQ(desk.delivered->size(), 4u);
}

TEST(AutoPalette, EscapeCancelsWithoutCaptureAndANewStartWorksAtOnce)
{
    Desk desk;
    desk.start();
    ASSERT_TRUE(desk.controller.window());
    QPointer<AutoPaletteWindow> first = desk.controller.window();
    // The drag is left open, so Escape cancels a selection that is still in progress.
    desk.drag({10, 10}, {{100, 100}}, false);
    Desk::escape(*first);
    EXPECT_FALSE(desk.controller.isActive.get());
    EXPECT_FALSE(desk.controller.window());
    EXPECT_TRUE(desk.capture.requests.empty());
    // Neither handler ran.
    EXPECT_TRUE(desk.events.empty());
    // The hand-off ran once: another Escape or the end of the drag finds nothing to call.
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->hasHandOff());
    Desk::escape(*first);
    first->finishSelection();
    EXPECT_TRUE(desk.events.empty());

    desk.start();
    ASSERT_TRUE(desk.controller.window());
    // The new start gets a fresh window.
    EXPECT_NE(desk.controller.window(), first.data());
    EXPECT_TRUE(desk.controller.isActive.get());
    // The moved pointer no longer reaches a cancelled subscription: the first window was let go.
    EXPECT_TRUE(test::runUntil([&] { return first.isNull(); }));
}

TEST(AutoPalette, AStartWhileOneRunsIsIgnoredAndTheRunningOneKeepsItsHandlers)
{
    Desk desk;
    desk.start();
    AutoPaletteWindow* window = desk.controller.window();
    int otherCalls = 0;
    // A second start while the first is still selecting keeps the same window and the first
    // handlers.
    desk.controller.start(
        std::nullopt, [&] { ++otherCalls; }, [&](AutoPalette::Colors) { ++otherCalls; });
    EXPECT_EQ(desk.controller.window(), window);
    desk.registerSelectionWindow();
    desk.drag({10, 10}, {{50, 50}});
    // While the colours are worked out, a start is ignored too.
    desk.controller.start(
        std::nullopt, [&] { ++otherCalls; }, [&](AutoPalette::Colors) { ++otherCalls; });
    EXPECT_FALSE(desk.controller.window());
    ASSERT_TRUE(test::runUntil([&] { return desk.delivered.has_value(); }));
    // One start and one complete came from the first handlers, and none of the other handlers ran.
    EXPECT_EQ(desk.events.size(), 2u);
    EXPECT_EQ(otherCalls, 0);
}

TEST(AutoPalette, AClickOrAShortMoveIsNoDrag)
{
    Desk desk;
    desk.start();
    desk.registerSelectionWindow();
    // A press and release with no move, then a move of √(3² + 3²) ≈ 4.2 points, are both too short
    // to count as a drag.
    desk.drag({100, 100}, {});
    desk.drag({100, 100}, {{103, 103}}); // 4.2 points
    EXPECT_TRUE(desk.controller.window());
    EXPECT_TRUE(desk.capture.requests.empty());
    // The window is still open and the selector has not begun.
    EXPECT_EQ(desk.controller.selector->mode, SelectionHandler::Mode::none);
}

TEST(AutoPalette, SpaceHeldMovesTheRectangleAndReleasedResizesItAgain)
{
    Desk desk;
    desk.start();
    AutoPaletteWindow& window = *desk.controller.window();
    desk.drag({10, 10}, {{50, 40}}, false);
    // With the drag open from (10, 10) to (50, 40), Space switches to moving and shows a bitmap
    // cursor.
    Desk::key(window, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(desk.controller.selector->mode, SelectionHandler::Mode::move);
    EXPECT_EQ(window.cursor().shape(), Qt::BitmapCursor);
    // Held: the window system repeats the key as release and press pairs.
    Desk::key(window, QEvent::KeyRelease, Qt::Key_Space, true);
    Desk::key(window, QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_EQ(desk.controller.selector->mode, SelectionHandler::Mode::move);
    Desk::mouse(window.view(), QEvent::MouseMove, {70, 60});
    // The pointer moved by (20, 20) from (50, 40), so the 41 x 31 rectangle at (10, 10) moves to
    // (30, 30) with its size kept.
    EXPECT_EQ(desk.controller.selector->selectedRect(), Rect(30, 30, 41, 31));
    Desk::key(window, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(desk.controller.selector->mode, SelectionHandler::Mode::select);
    EXPECT_EQ(window.cursor().shape(), Qt::CrossCursor);
    // After Space is released, moves resize again from the corner at (30, 30). Moving to (100, 80)
    // gives 100 − 30 + 1 = 71 by 80 − 30 + 1 = 51.
    Desk::mouse(window.view(), QEvent::MouseMove, {100, 80});
    EXPECT_EQ(desk.controller.selector->selectedRect(), Rect(30, 30, 71, 51));
    // Other keys do nothing.
    Desk::key(window, QEvent::KeyPress, Qt::Key_A);
    EXPECT_TRUE(desk.controller.window());
}

TEST(AutoPalette, SpaceTappedBeforeADragLeavesTheSelectionUnstarted)
{
    Desk desk;
    desk.start();
    AutoPaletteWindow& window = *desk.controller.window();
    Desk::key(window, QEvent::KeyPress, Qt::Key_Space);
    Desk::key(window, QEvent::KeyRelease, Qt::Key_Space);
    // A Space tap with no drag leaves the selector in none mode. A later drag then selects from
    // its press: 300 − 200 + 1 = 101 by 260 − 200 + 1 = 61.
    EXPECT_EQ(desk.controller.selector->mode, SelectionHandler::Mode::none);
    desk.drag({200, 200}, {{300, 260}}, false);
    EXPECT_EQ(desk.controller.selector->selectedRect(), Rect(200, 200, 101, 61));
}

TEST(AutoPalette, TheWindowFollowsThePointerToAnotherScreen)
{
    Desk desk;
    // A second screen, 1280 x 1024, begins at x = 1440, to the right of the first.
    desk.screens.set(
        {test::FakeScreens::screen(Rect(0, 0, 1440, 900)), test::FakeScreens::screen(Rect(1440, 0, 1280, 1024))});
    desk.start();
    desk.drag({10, 10}, {{60, 60}}, false);
    // (2000, 500) lies on the second screen, so the window moves there.
    desk.pointer.move({2000, 500});
    EXPECT_EQ(desk.controller.window()->frame(), Rect(1440, 0, 1280, 1024));
    EXPECT_EQ(desk.controller.selector->selectedRect(), Rect(10, 10, 51, 51)); // kept in the window's points
    desk.pointer.move({5000, 5000}); // no screen there: the window stays
    EXPECT_EQ(desk.controller.window()->frame(), Rect(1440, 0, 1280, 1024));
    desk.pointer.move({100, 100});
    EXPECT_EQ(desk.controller.window()->frame(), Rect(0, 0, 1440, 900));
}

TEST(AutoPalette, WithoutAScreenUnderThePointerOrACaptureItEndsIdle)
{
    Desk desk;
    // No screen holds this pointer, so start leaves the controller idle with no window.
    desk.pointer.location = {-5000, -5000};
    desk.start();
    EXPECT_FALSE(desk.controller.isActive.get());
    EXPECT_FALSE(desk.controller.window());

    // The window server gives no image: as a cancelled selection.
    desk.pointer.location = {720, 450};
    desk.start();
    ASSERT_TRUE(desk.controller.window());
    desk.drag({10, 10}, {{60, 60}}); // the fake does not know the selection window: no image
    EXPECT_EQ(desk.capture.requests.size(), 1u);
    EXPECT_FALSE(desk.controller.isActive.get());
    EXPECT_FALSE(desk.controller.window());
    // The run ends as if cancelled, with no handler run.
    EXPECT_TRUE(desk.events.empty());
}

TEST(AutoPalette, TheViewVeilsTheScreenAndDrawsTheSelection)
{
    Desk desk;
    desk.start();
    // The drag from (100, 100) to (199, 149) gives the inclusive 100 x 50 rectangle.
    desk.drag({100, 100}, {{199, 149}}, false);
    AutoPaletteView* view = desk.controller.window()->view();
    EXPECT_EQ(view->selectionRect(), Rect(100, 100, 100, 50));
    QImage shot(view->size(), QImage::Format_ARGB32_Premultiplied);
    // The view is rendered over black, so the veil's own colour shows outside the selection.
    shot.fill(Qt::black);
    view->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor primary = Theme::shared().color()->primary;
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
            && std::abs(a.blue() - b.blue()) <= 3;
    };
    // Outside the selection the veil gives about 26 in each channel over black. The point (100,
    // 120) on the left edge is drawn in primary.
    EXPECT_TRUE(near(shot.pixelColor(10, 10), QColor(26, 26, 26))) << shot.pixelColor(10, 10).name().toStdString();
    EXPECT_TRUE(near(shot.pixelColor(100, 120), primary)) << shot.pixelColor(100, 120).name().toStdString();
    const QColor inside = shot.pixelColor(150, 120);
    // Inside, the expected colour is primary at a quarter weight over a grey of 0.1 at three
    // quarters.
    EXPECT_TRUE(near(inside,
                     QColor::fromRgbF(primary.redF() * 0.25f + 0.1f * 0.75f, primary.greenF() * 0.25f + 0.1f * 0.75f,
                                      primary.blueF() * 0.25f + 0.1f * 0.75f)))
        << inside.name().toStdString();
}

TEST(AutoPalette, ItsWindowWritesOneDeinitLineWhenFreed)
{
    Desk desk;
    // A window made with make is deleted by hand so stdout can be captured around its destruction,
    // and exactly one line naming its type is written.
    auto* window = AutoPaletteWindow::make(Rect(0, 0, 1440, 900), [](std::optional<Rect>) {});
    testing::internal::CaptureStdout();
    delete window;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "deinit: solvandra::AutoPaletteWindow\n");
}
