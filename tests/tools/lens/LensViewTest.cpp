/*
 * Tests LensView on a LensViewOnDesk fixture. The fixture is a fake desk that can hold a
 * full-screen picture as window 5, a LensStore whose window is a fake handle numbered 77, and a
 * hosted 400 x 300 view. Each test sets store fields, such as zoom, switches, location, vision
 * type and selection. It calls settle() to run one pass of the event loop, and then inspects the
 * view's child views or the pixels of a grab. Capture counts and paint recorders also check that
 * an unchanged screen causes no redraw.
 */
#include "tools/lens/LensView.h"

#include "tools/lens/ImageView.h"
#include "common/CachedShadowEffect.h"
#include "common/ImageToggleButton.h"
#include "common/Theme.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "common/CrosshairView.h"
#include "common/PixelGridView.h"
#include "tools/lens/ToggleBar.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// A 400 x 300 lens view over a desk whose screen shows a picture of the test's making.
struct LensViewOnDesk {
    // With no picture, window 5 is not added, and captures see only the desk's own background.
    explicit LensViewOnDesk(const QImage& picture = {})
    {
        if (!picture.isNull())
            desk.capture.addWindow(5, Rect(0, 0, 1280, 800), picture);
        // The store gets its window before the view is built on it.
        store->window = window;
        // A 1 x 1 white entry numbered like the fake handle (77), standing for the lens's own
        // window in the fake capture.
        desk.capture.addWindow(77, Rect(0, 0, 1, 1), Qt::white);
        view = new LensView(store);
        view->setFixedSize(400, 300);
        host = std::make_unique<test::ViewHost>(view);
    }
    void settle() { test::runOnePass(); }
    // Converted to ARGB32, so pixel() returns opaque ARGB values that compare directly with
    // qRgb().
    QImage grabView() const { return view->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    test::LensDesk desk;
    std::shared_ptr<LensStore> store = std::make_shared<LensStore>();
    std::shared_ptr<test::FakeWindowHandle> window = std::make_shared<test::FakeWindowHandle>(77);
    LensView* view = nullptr;
    std::unique_ptr<test::ViewHost> host;
};

// Press and move report the left button as held. Release reports none held. The global position is
// mapped from `at`.
void mouse(QWidget* target, QEvent::Type type, QPoint at)
{
    const bool release = type == QEvent::MouseButtonRelease;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // Sent synchronously, so the target has handled the event before the test goes on.
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(LensView, GridAndOutlineShowFromZoomFourAndEachFollowsItsOwnSwitch)
{
    LensViewOnDesk lens;
    auto& store = *lens.store;
    struct Case {
        double zoom;
        bool grid;
        bool crosshair;
        bool gridShown;
        bool crosshairShown;
    };
    // Zoom 3.9 still hides both overlays, while 4 shows them. At 8 each overlay follows only its
    // own switch.
    const Case cases[] = {
        {3, true, true, false, false}, {3.9, true, true, false, false}, {4, true, true, true, true},
        {8, false, true, false, true}, {8, true, false, true, false},   {64, true, true, true, true},
    };
    for (const auto& c : cases) {
        store.zoom = c.zoom;
        store.hasPixelGrid = c.grid;
        store.hasCrosshair = c.crosshair;
        lens.settle();
        EXPECT_EQ(lens.view->pixelGrid()->isVisible(), c.gridShown) << c.zoom;
        EXPECT_EQ(lens.view->crosshair()->isVisible(), c.crosshairShown) << c.zoom;
        // The grid is given the store's zoom even while it is hidden.
        EXPECT_EQ(lens.view->pixelGrid()->zoom(), c.zoom);
    }
    // They never take a press: the selection below them gets it.
    EXPECT_TRUE(lens.view->pixelGrid()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(lens.view->crosshair()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(LensView, TheCaptureIsShownCentredAtItsOwnSizeWithEveryPixelASharpBlock)
{
    // Columns alternate black and white, so smoothing or a half-pixel shift would show.
    QImage stripes(1280, 800, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, (x % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    LensViewOnDesk lens(stripes);
    auto& store = *lens.store;
    store.hasPixelGrid = false;
    store.hasCrosshair = false;
    store.setLocation({640, 400}); // a black column (x 640 is even)
    store.zoom = 8;
    lens.settle();
    ASSERT_TRUE(store.image()->has_value());
    // 408 x 312 is 51 x 39 source pixels at 8 screen pixels each, slightly more than the 50 x 37.5
    // source pixels the 400 x 300 view covers.
    EXPECT_EQ(store.image()->value().size(), (Size{408, 312}));
    const QImage shown = lens.grabView();
    // The centre pixel is the 8 x 8 block around (200, 150), black; its neighbours are white.
    for (int x = 196; x < 204; ++x)
        EXPECT_EQ(shown.pixel(x, 150), qRgb(0, 0, 0)) << x;
    // x 195 is the last pixel of the white column 639. x 204 to 211 is the white column 641, and x
    // 212 starts the black column 642.
    EXPECT_EQ(shown.pixel(195, 150), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(204, 150), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(211, 150), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(212, 150), qRgb(0, 0, 0));
}

TEST(LensView, TheVisionFilterIsAppliedToWhatIsShownOnlyAndRebuiltOnlyForANewType)
{
    QImage red(1280, 800, QImage::Format_RGB32);
    red.fill(qRgb(200, 40, 40));
    LensViewOnDesk lens(red);
    auto& store = *lens.store;
    store.zoom = 4;
    store.hasPixelGrid = false;
    store.hasCrosshair = false;
    lens.settle();
    ImageView* image = lens.view->imageView();
    // With the normal vision type, no filter is set on the image view.
    EXPECT_FALSE(image->filter());
    EXPECT_EQ(lens.grabView().pixel(60, 60), qRgb(200, 40, 40));

    store.visionType = VisionSimulationType::protanopia;
    lens.settle();
    ASSERT_TRUE(image->filter());
    // The cube's address is kept, to show that setting the same type again reuses the filter
    // instead of rebuilding it.
    const ColorCube* cube = &image->filter()->cube();
    const QRgb filtered = lens.grabView().pixel(60, 60);
    EXPECT_NE(filtered, qRgb(200, 40, 40));
    EXPECT_EQ(store.image()->value().captured().pixel(1, 1), qRgb(200, 40, 40)); // the capture stays raw
    store.visionType = VisionSimulationType::protanopia;
    lens.settle();
    EXPECT_EQ(&image->filter()->cube(), cube);

    store.visionType = VisionSimulationType::normal;
    lens.settle();
    // Returning to normal removes the filter entirely, and the shown pixel is raw again.
    EXPECT_FALSE(image->filter());
    EXPECT_EQ(lens.grabView().pixel(60, 60), qRgb(200, 40, 40));
}

TEST(LensView, SelectionModeShowsTheSelectionAndItsSizeBadge)
{
    LensViewOnDesk lens;
    auto& store = *lens.store;
    store.zoom = 8;
    lens.settle();
    EXPECT_FALSE(lens.view->selectionRectangle());
    EXPECT_FALSE(lens.view->badge()->isVisible());

    store.isSelectingPixels = true;
    lens.settle();
    ASSERT_TRUE(lens.view->selectionRectangle());
    EXPECT_FALSE(lens.view->badge()->isVisible()); // selection mode without a selection: no badge

    QWidget* selection = lens.view->selectionRectangle();
    // (203, 149) lies inside the centre 8 x 8 block (x 196 to 203, y 146 to 153), so a press
    // selects one pixel.
    mouse(selection, QEvent::MouseButtonPress, QPoint(203, 149));
    lens.settle();
    EXPECT_EQ(lens.view->badge()->text(), "1 X 1");
    EXPECT_TRUE(lens.view->badge()->isVisible());
    // The badge sits at the view's top-left corner.
    EXPECT_EQ(lens.view->badge()->pos(), QPoint(0, 0));
    mouse(selection, QEvent::MouseMove, QPoint(210, 168));
    lens.settle();
    // Moving to (210, 168) reaches the block x 204 to 211, which is 2 columns, and the block y 162
    // to 169, which is 3 rows. That gives the 16 x 24 rectangle from (196, 146).
    EXPECT_EQ(lens.view->badge()->text(), "2 X 3");
    EXPECT_EQ(lens.view->selectionRectangle()->selectionRect(), Rect(196, 146, 16, 24));
    mouse(selection, QEvent::MouseButtonRelease, QPoint(210, 168));

    store.isSelectingPixels = false;
    lens.settle();
    // Leaving selection mode removes the rectangle and hides the badge.
    EXPECT_FALSE(lens.view->selectionRectangle());
    EXPECT_FALSE(lens.view->badge()->isVisible());
}

TEST(LensView, TheBadgeAndSelectionUseTheAccentWhileTheWindowIsActive)
{
    test::SharedSettings theme;
    Theme::shared().setMode(InterfaceMode::light);
    LensViewOnDesk lens;
    auto& store = *lens.store;
    store.zoom = 8;
    store.isSelectingPixels = true;
    // A selection is made up front, so the badge and rectangle exist before the colours are
    // checked.
    store.selectPixels({203, 149}, {220, 160});
    lens.settle();
    const auto& colors = Theme::shared().color().get();
    // While the window is not active, both use the theme's secondaryControl colour. They switch to
    // primary when the store turns active.
    EXPECT_EQ(lens.view->badge()->fillColor(), colors.secondaryControl);
    EXPECT_EQ(lens.view->selectionRectangle()->selectionColor(), colors.secondaryControl);
    // Pixel (2, 2) lies inside the badge at (0, 0), so the grab shows the badge's fill.
    EXPECT_TRUE(test::sameColor(lens.grabView().pixel(2, 2), colors.secondaryControl));
    store.isActive = true;
    lens.settle();
    EXPECT_EQ(lens.view->badge()->fillColor(), colors.primary);
    EXPECT_EQ(lens.view->selectionRectangle()->selectionColor(), colors.primary);
    EXPECT_EQ(lens.view->crosshair()->outlineColor(), colors.primary);
    EXPECT_TRUE(test::sameColor(lens.grabView().pixel(2, 2), colors.primary));
}

TEST(LensView, TheToggleBarSitsInTheTopRightCornerAndFollowsTheTheme)
{
    test::SharedSettings theme;
    Theme::shared().setMode(InterfaceMode::light);
    // A white screen, captured before the bar is looked at: on a loaded machine a capture may
    // come at any moment, and the first pass would see the lens before or after it.
    QImage white(1280, 800, QImage::Format_ARGB32);
    white.fill(Qt::white);
    LensViewOnDesk lens(white);
    ASSERT_TRUE(test::runUntil([&] { return lens.store->image().get().has_value(); }));
    lens.settle();
    ToggleBar* bar = lens.view->toggleBar();
    // The view's right edge is x 399, so 395 leaves a 4-pixel margin, matching the 4-pixel top
    // margin.
    EXPECT_EQ(bar->geometry().right(), 400 - 4 - 1);
    EXPECT_EQ(bar->geometry().top(), 4);
    const QPoint inside = bar->geometry().topLeft() + QPoint(bar->width() / 2, 2);
    // The white below shows through the bar's translucent background.
    const auto expected = [] { return test::blend(Theme::shared().color()->background, Qt::white, 1); };
    EXPECT_TRUE(test::sameColor(lens.grabView().pixel(inside), expected(), 6));
    Theme::shared().setMode(InterfaceMode::dark);
    test::runOnePass();
    EXPECT_TRUE(test::sameColor(lens.grabView().pixel(inside), expected(), 6));
}

TEST(LensView, ACaptureOfAnUnchangedScreenRedrawsNothingAndTheBarsShadowIsBlurredOnce)
{
    QImage picture(1280, 800, QImage::Format_ARGB32);
    picture.fill(QColor(0x33, 0x66, 0xCC));
    LensViewOnDesk lens(picture);
    // The fake capture now reports whether its contents changed since a stamp, which lets the view
    // skip unchanged frames.
    lens.desk.capture.tellsChanges = true;
    LensStore& store = *lens.store;
    store.capture();
    lens.settle();
    ASSERT_TRUE(test::repaintsDone(lens.host->window()));
    ToggleBar* bar = lens.view->toggleBar();

    // Three captures, and the repaints they asked for done.
    const auto captureThrice = [&] {
        for (int i = 0; i < 3; ++i) {
            store.capture();
            lens.settle();
        }
        return test::repaintsDone(lens.host->window());
    };

    // The recorders start after the first capture has been painted, so they count only the
    // repaints caused by the three captures that follow.
    test::PaintRecorder paints(lens.view->imageView());
    test::PaintRecorder barPaints(bar);
    ASSERT_TRUE(captureThrice());
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(barPaints.count, 0);

    // Off every screen nothing can be read; where the back end cannot tell that nothing changed,
    // each capture says so again, and nothing is redrawn either.
    lens.desk.capture.tellsChanges = false;
    // Mouse tracking is off, so the location stays at x -5000, off every screen, instead of
    // following the pointer.
    store.trackMouse = false;
    store.setLocation({-5000, 400});
    lens.settle();
    // Off screen, the store holds no image at all.
    ASSERT_FALSE(store.image()->has_value());
    ASSERT_TRUE(test::repaintsDone(lens.host->window()));
    test::PaintRecorder offScreenPaints(lens.view);
    test::PaintRecorder offScreenImagePaints(lens.view->imageView());
    ASSERT_TRUE(captureThrice());
    EXPECT_EQ(offScreenPaints.count, 0);
    EXPECT_EQ(offScreenImagePaints.count, 0);
    lens.desk.capture.tellsChanges = true;
    store.setLocation({640, 400});

    // A changed screen is redrawn, the bar over it too, its shadow from the blur made at the start.
    lens.desk.capture.windows.front().contents.fill(QColor(0xCC, 0x33, 0x33));
    for (int i = 0; i < 3; ++i) {
        store.capture();
        lens.settle();
        ASSERT_TRUE(test::repaintsDone(lens.host->window()));
    }
    EXPECT_GE(paints.count, 1);
    EXPECT_GE(barPaints.count, 1);
    EXPECT_TRUE(test::sameColor(lens.grabView().pixelColor(200, 200), QColor(0xCC, 0x33, 0x33)));
    // The bar repainted over the new picture, yet its shadow was still blurred only once, at the
    // start.
    EXPECT_EQ(bar->shadow()->renderCount(), 1);
}
