/*
 * Tests the shared screen service against fake screens and a fake window capture, and in one test
 * a fake pointer. The capture fake records each request and composes windows from bottom to top,
 * and changing the fakes changes what the service sees. The tests cover how a lens request becomes
 * an odd-sized capture rectangle and the flip into capture coordinates, with y running down from
 * the primary screen's top edge. They also cover screen and resolution lookup, pixel snapping,
 * refusal of unusable or off-screen requests, and the magnified image and centre colour taken from
 * below the lens window.
 */
#include "services/ScreenService.h"

#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>

using namespace solvandra;
using test::FakeScreens;

namespace {

constexpr std::uint32_t lensWindow = 42;

CaptureConfig lensRequest(Point center, Size size, std::int64_t zoom, std::uint32_t windowId = lensWindow)
{
    CaptureConfig config;
    config.center = center;
    config.size = size;
    config.zoom = zoom;
    config.windowId = windowId;
    return config;
}

class ScreenServiceTest : public ::testing::Test {
protected:
    FakeScreens screens{{FakeScreens::screen({0, 0, 1440, 900})}};
    test::FakeWindowCapture capture;
    ScreenService& service = ScreenService::shared();

    // Every capture below names this window; captures below an unknown window, like 12345 further
    // down, give nothing.
    void SetUp() override { capture.addWindow(lensWindow, Rect(0, 0, 10, 10), QColor(0, 0, 255)); }
};

} // namespace

TEST_F(ScreenServiceTest, LensSizedCapturesUseOddSizesAroundTheCentre)
{
    // A 400 x 300 view around the point whose capture coordinates are (500, 400).
    struct Case {
        std::int64_t zoom;
        Rect captured;
        Size image;
    };
    // Traced for zoom 4: 400 / 4 = 100 is even and becomes 101, while 300 / 4 = 75 stays. The
    // origin 500 − 50.5 = 449.5 goes to 450, and 400 − 37.5 = 362.5 goes to 363. The image is 101
    // × 4 by 75 × 4 = 404 × 300.
    const Case cases[] = {
        {1, {300, 250, 400, 300}, {400, 300}}, {2, {400, 325, 201, 151}, {402, 302}},
        {3, {433, 350, 135, 101}, {405, 303}}, {4, {450, 363, 101, 75}, {404, 300}},
        {5, {460, 370, 81, 61}, {405, 305}},
    };
    for (const auto& c : cases) {
        capture.requests.clear();
        const auto image = service.captureImage(lensRequest({500, 500}, {400, 300}, c.zoom));
        ASSERT_TRUE(image) << "zoom " << c.zoom;
        ASSERT_EQ(capture.requests.size(), 1u);
        const auto& request = capture.requests.front();
        EXPECT_EQ(request.rect, c.captured) << "zoom " << c.zoom;
        EXPECT_EQ(request.windowId, lensWindow);
        EXPECT_EQ(request.windowOptions, WindowListOption::onScreenBelowWindow);
        EXPECT_EQ(image->size(), c.image) << "zoom " << c.zoom;
        EXPECT_EQ(image->render().size(), QSize(static_cast<int>(c.image.width), static_cast<int>(c.image.height)));
    }
}

TEST_F(ScreenServiceTest, CaptureSizeRuleTruncatesAndMakesEvenSizesOddFromZoomTwo)
{
    struct Case {
        Size in;
        std::int64_t zoom;
        Size out;
    };
    // Zoom 1 only truncates. From zoom 2 an even positive size gains one, while 0 and −4 stay as
    // they are.
    const Case cases[] = {
        {{400, 300}, 1, {400, 300}}, {{400.9, 299.5}, 1, {400, 299}},
        {{134, 100}, 3, {135, 101}}, {{75, 75}, 4, {75, 75}},
        {{0, 2}, 2, {0, 3}},         {{-4, 6.7}, 8, {-4, 7}},
    };
    for (const auto& c : cases) {
        const Rect out = ScreenService::oddCaptureSize(Rect({7, 9}, c.in), c.zoom);
        EXPECT_EQ(out, Rect({7, 9}, c.out)) << c.in.width << "x" << c.in.height << " zoom " << c.zoom;
    }
}

TEST_F(ScreenServiceTest, QuartzPointFlipsAboutThePrimaryScreensTopEdge)
{
    // The primary is 900 high, so capture y = 900 − y and the top and bottom edges swap.
    EXPECT_EQ(service.quartzPoint({100, 0}), (Point{100, 900}));
    EXPECT_EQ(service.quartzPoint({100, 900}), (Point{100, 0}));

    // A second screen above and left of the primary: its points have negative capture y.
    screens.set({FakeScreens::screen({0, 0, 1440, 900}), FakeScreens::screen({-1920, 900, 1920, 1080})});
    // 900 − 1000 = −100 and 900 − (−50) = 950: only the primary screen sets the flip.
    EXPECT_EQ(service.quartzPoint({-100, 1000}), (Point{-100, -100}));
    EXPECT_EQ(service.quartzPoint({2000, -50}), (Point{2000, 950}));

    screens.set({});
    // Without screens the point passes through unchanged.
    EXPECT_EQ(service.quartzPoint({12, 34}), (Point{12, 34}));
}

TEST_F(ScreenServiceTest, ScreenContainingAPointTakesTheTopEdgeInASecondPass)
{
    screens.set({FakeScreens::screen({0, 0, 1440, 900}, 1, 72, "primary"),
                 FakeScreens::screen({1440, 0, 1280, 800}, 1, 72, "right")});
    struct Case {
        Point point;
        const char* screen; // nullptr: none
    };
    // (10, 900) lies on the primary's top edge, which the first pass misses and the second takes.
    // (1500, 800) is likewise the right screen's top edge. x = 2720, the right screen's right
    // edge, belongs to no screen.
    const Case cases[] = {
        {{10, 10}, "primary"}, {{0, 0}, "primary"},   {{10, 900}, "primary"}, // on the top edge: second pass
        {{10, 901}, nullptr},  {{1440, 10}, "right"}, {{1500, 800}, "right"},
        {{2720, 10}, nullptr}, {{-1, 10}, nullptr},
    };
    for (const auto& c : cases) {
        const auto found = service.screen(c.point);
        if (c.screen) {
            ASSERT_TRUE(found) << c.point.x << "," << c.point.y;
            EXPECT_EQ(found->name, c.screen) << c.point.x << "," << c.point.y;
        } else {
            EXPECT_FALSE(found) << c.point.x << "," << c.point.y;
        }
    }

    // A screen stacked on top of the primary owns its own bottom edge in the first pass.
    screens.set({FakeScreens::screen({0, 0, 1440, 900}, 1, 72, "primary"),
                 FakeScreens::screen({0, 900, 1440, 900}, 1, 72, "above")});
    // (10, 900) is the upper screen's bottom edge, found in the first pass before the primary's
    // top edge is tried.
    EXPECT_EQ(service.screen({10, 900})->name, "above");
    EXPECT_EQ(service.screen({10, 1800})->name, "above");

    screens.set({});
    EXPECT_FALSE(service.screen({10, 10}));
}

TEST_F(ScreenServiceTest, PointsPerInchIsThatOfTheScreenUnderTheMouse)
{
    test::FakePointerSource pointer;
    screens.set({FakeScreens::screen({0, 0, 1440, 900}, 2, 110), FakeScreens::screen({1440, 0, 1920, 1080}, 1, 96)});
    pointer.location = {100, 100};
    EXPECT_EQ(service.pointsPerInch(), 110);
    // y = 900 lies inside the right screen, which is 1080 high.
    pointer.location = {1500, 900}; // on the right screen
    EXPECT_EQ(service.pointsPerInch(), 96);
    pointer.location = {100, 900}; // top edge of the primary
    EXPECT_EQ(service.pointsPerInch(), 110);
    pointer.location = {-50, -50};
    EXPECT_EQ(service.pointsPerInch(), ScreenService::defaultPointsPerInch);
    screens.set({});
    EXPECT_EQ(service.pointsPerInch(), 72);
}

TEST_F(ScreenServiceTest, PixelCentreSnapsToTheFirstDevicePixelOfTheWholePoint)
{
    struct Case {
        PixelSnapAxis axis;
        double scale;
        Point expected;
    };
    // At scale 1 the centre is the whole point plus 0.5, so 10 + 0.5 = 10.5. At scale 2 it is the
    // whole point plus half of the first 0.5-point device pixel, so 10 + 0.25 = 10.25. Only the
    // chosen axes move.
    const Case cases[] = {
        {PixelSnapAxis::x, 1, {10.5, 3.2}},    {PixelSnapAxis::y, 1, {10.7, 3.5}},
        {PixelSnapAxis::both, 1, {10.5, 3.5}}, {PixelSnapAxis::x, 2, {10.25, 3.2}},
        {PixelSnapAxis::y, 2, {10.7, 3.25}},   {PixelSnapAxis::both, 2, {10.25, 3.25}},
    };
    for (const auto& c : cases) {
        const Point p = pixelCenter({10.7, 3.2}, c.axis, c.scale);
        EXPECT_DOUBLE_EQ(p.x, c.expected.x);
        EXPECT_DOUBLE_EQ(p.y, c.expected.y);
    }
    // Flooring goes down for negatives: −0.2 gives −1 + 0.5 = −0.5, and −3 gives −3 + 0.5 = −2.5.
    EXPECT_EQ(pixelCenter({-0.2, -3}, PixelSnapAxis::both, 1), (Point{-0.5, -2.5}));
}

TEST_F(ScreenServiceTest, FlooringARectanglesOriginHappensOnlyAtScaleOne)
{
    const Rect r(10.7, 3.2, 5.5, 6.5);
    EXPECT_EQ(flooredPoint(r, PixelSnapAxis::x, 1), Rect(10, 3.2, 5.5, 6.5));
    EXPECT_EQ(flooredPoint(r, PixelSnapAxis::y, 1), Rect(10.7, 3, 5.5, 6.5));
    EXPECT_EQ(flooredPoint(r, PixelSnapAxis::both, 1), Rect(10, 3, 5.5, 6.5));
    // At any other scale the rectangle comes back untouched, and the size is never changed.
    EXPECT_EQ(flooredPoint(r, PixelSnapAxis::both, 2), r);
    EXPECT_EQ(flooredPoint(r, PixelSnapAxis::x, 1.5), r);
}

TEST_F(ScreenServiceTest, UnusableRequestsGiveNoImageAndNeverReachTheBackEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each of these is refused: a zero or negative zoom, a NaN or infinite coordinate or size, a
    // zero or negative width, and a width too large.
    const CaptureConfig cases[] = {
        lensRequest({500, 500}, {400, 300}, 0),   lensRequest({500, 500}, {400, 300}, -3),
        lensRequest({500, 500}, {nan, 300}, 2),   lensRequest({500, 500}, {400, inf}, 2),
        lensRequest({nan, 500}, {400, 300}, 2),   lensRequest({500, -inf}, {400, 300}, 2),
        lensRequest({500, 500}, {0, 300}, 2),     lensRequest({500, 500}, {-400, 300}, 1),
        lensRequest({500, 500}, {1e300, 300}, 1),
    };
    for (const auto& config : cases)
        EXPECT_FALSE(service.captureImage(config));
    // The refusals happen before the back end, so no request was recorded.
    EXPECT_TRUE(capture.requests.empty());
}

TEST_F(ScreenServiceTest, ARectangleOffEveryScreenGivesNoImage)
{
    EXPECT_FALSE(service.captureImage(lensRequest({5000, 500}, {400, 300}, 1)));
    // Capture y of −400 is 900 + 400 = 1300, below the bottom of the 900-high screen.
    EXPECT_FALSE(service.captureImage(lensRequest({500, -400}, {400, 300}, 4)));
    EXPECT_TRUE(capture.requests.empty());
    // Partly on screen is still a capture.
    EXPECT_TRUE(service.captureImage(lensRequest({1500, 500}, {400, 300}, 1)));
    screens.set({});
    EXPECT_FALSE(service.captureImage(lensRequest({500, 500}, {400, 300}, 1)));
}

TEST_F(ScreenServiceTest, CaptureShowsWhatLiesBelowTheWindowMagnifiedIntoSharpBlocks)
{
    // Capture y of the centre (500, 500) is 400. A red window with one green pixel at the centre,
    // covered by our own (blue) lens window, and a window above ours.
    capture.windows.clear();
    capture.addWindow(7, Rect(400, 300, 200, 200), QColor(255, 0, 0));
    capture.addWindow(8, Rect(500, 400, 1, 1), QColor(0, 255, 0));
    capture.addWindow(lensWindow, Rect(300, 200, 400, 400), QColor(0, 0, 255));
    capture.addWindow(9, Rect(0, 0, 1440, 900), QColor(255, 255, 255));

    // 20 / 4 = 5, already odd. Each captured pixel becomes a 4 × 4 block, so block (2, 2) is the
    // green centre pixel. Neither the blue lens window nor the white window above it shows.
    const auto image = service.captureImage(lensRequest({500, 500}, {20, 20}, 4)); // 5 x 5 captured
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{20, 20}));
    const QImage big = image->render();
    ASSERT_EQ(big.size(), QSize(20, 20));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool centre = x / 4 == 2 && y / 4 == 2;
            EXPECT_EQ(big.pixel(x, y), centre ? qRgb(0, 255, 0) : qRgb(255, 0, 0)) << x << "," << y;
        }
    }
}

TEST_F(ScreenServiceTest, ScaledScreensCaptureMorePixelsForTheSameImageSize)
{
    screens.set({FakeScreens::screen({0, 0, 1440, 900}, 2)});
    const auto image = service.captureImage(lensRequest({500, 500}, {400, 300}, 4));
    ASSERT_TRUE(image);
    EXPECT_EQ(capture.requests.back().scale, 2);
    // 101 × 75 points at scale 2 are 202 × 150 device pixels, while the image keeps its size in
    // points.
    EXPECT_EQ(image->captured().size(), QSize(202, 150));
    EXPECT_EQ(image->size(), (Size{404, 300}));
}

TEST_F(ScreenServiceTest, ScreenScaleEnlargesTheDrawnImageAndPixelOffsetShiftsIt)
{
    QImage pixels(101, 75, QImage::Format_RGB32);
    pixels.fill(Qt::gray);
    struct Case {
        double screenScale;
        Point offset;
        QRectF destination;
    };
    // With offset (1, 2) the destination moves from (−200, −152) to (−204, −144): x by −1 × 4 and
    // y by +2 × 4, where 4 is the zoom.
    const Case cases[] = {
        {1, {3, 3}, {0, 0, 404, 300}}, // offsets apply only beyond a scale of 1
        {2, {0, 0}, {-200, -152, 808, 600}},
        {2, {1, 2}, {-204, -144, 808, 600}},
    };
    for (const auto& c : cases) {
        const MagnifiedImage image(pixels, 4, c.screenScale, c.offset);
        EXPECT_EQ(image.size(), (Size{404, 300}));
        EXPECT_EQ(image.destinationRect(), c.destination) << c.screenScale;
    }
}

TEST_F(ScreenServiceTest, PixelColourReadsTheOnePixelAtThePointBelowTheWindow)
{
    capture.windows.clear();
    capture.addWindow(7, Rect(90, 190, 20, 20), QColor(0x33, 0x66, 0x99));
    capture.addWindow(lensWindow, Rect(0, 0, 1440, 900), QColor(0, 0, 255));
    capture.addWindow(9, Rect(0, 0, 1440, 900), QColor(255, 255, 255)); // above the lens

    // Capture coordinates (100, 200) are screen point (100, 700).
    const auto native = service.pixelColor({100, 700}, lensWindow);
    ASSERT_TRUE(native);
    EXPECT_EQ(*native, Color(Color::Space::display, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0));
    ASSERT_EQ(capture.requests.size(), 1u);
    // A single 1 × 1 rectangle at the point's capture coordinates.
    EXPECT_EQ(capture.requests[0].rect, Rect(100, 200, 1, 1));
    EXPECT_EQ(capture.requests[0].windowOptions, 4u);
    EXPECT_EQ(capture.requests[0].imageOptions, 19u);

    const auto srgb = service.pixelColor({100, 700}, lensWindow, ColorSpaceType::srgb);
    ASSERT_TRUE(srgb);
    EXPECT_EQ(srgb->space(), Color::Space::sRGB);
    const auto adobe = service.pixelColor({100, 700}, lensWindow, ColorSpaceType::adobe);
    ASSERT_TRUE(adobe);
    EXPECT_EQ(adobe->space(), Color::Space::adobeRGB1998);
    // The two conversions of the same pixel give different red components.
    EXPECT_NE(adobe->redComponent(), srgb->redComponent());

    // Off every screen, or below a window that is gone: no colour.
    EXPECT_FALSE(service.pixelColor({-5000, 700}, lensWindow));
    // Window 12345 is unknown to the capture, so there is nothing below it.
    EXPECT_FALSE(service.pixelColor({100, 700}, 12345));
    EXPECT_FALSE(service.pixelColor({NAN, 700}, lensWindow));
}

TEST_F(ScreenServiceTest, ALensFrameIsTheImageAndTheCentreColourOfTheTwoSeparateCaptures)
{
    capture.windows.clear();
    capture.addWindow(7, Rect(400, 300, 200, 200), QColor(255, 0, 0));
    capture.addWindow(8, Rect(500, 400, 1, 1), QColor(0, 255, 0));
    capture.addWindow(lensWindow, Rect(300, 200, 400, 400), QColor(0, 0, 255));
    capture.addWindow(9, Rect(0, 0, 1440, 900), QColor(255, 255, 255));
    for (ColorSpaceType space : {ColorSpaceType::native, ColorSpaceType::srgb}) {
        SCOPED_TRACE(rawValue(space));
        const auto config = lensRequest({500, 500}, {20, 20}, 4);
        const auto frame = service.captureImageAndColor(config, space);
        ASSERT_TRUE(frame.image);
        ASSERT_TRUE(frame.centerColor);
        // The combined frame must equal what the two separate calls give, in both colour spaces.
        EXPECT_EQ(frame.image->render(), service.captureImage(config)->render());
        EXPECT_EQ(*frame.centerColor, *service.pixelColor(config.center, lensWindow, space));
        EXPECT_EQ(frame.centerColor->greenComponent(), 1.0);
    }

    // Each part on its own where only one of them can be had.
    const auto pixelOffScreen =
        service.captureImageAndColor(lensRequest({-3, 500}, {400, 300}, 1), ColorSpaceType::native);
    // The centre (−3, 500) is off every screen, yet the 400-wide rectangle around it reaches onto
    // the primary.
    EXPECT_TRUE(pixelOffScreen.image);
    EXPECT_FALSE(pixelOffScreen.centerColor);
    auto noZoom = lensRequest({500, 500}, {20, 20}, 0);
    const auto unusable = service.captureImageAndColor(noZoom, ColorSpaceType::native);
    EXPECT_FALSE(unusable.image);
    // A zero zoom spoils only the image; the centre colour is read anyway.
    EXPECT_TRUE(unusable.centerColor);
    const auto gone = service.captureImageAndColor(lensRequest({500, 500}, {20, 20}, 4, 12345), ColorSpaceType::native);
    EXPECT_FALSE(gone.image);
    // An unknown window spoils both parts.
    EXPECT_FALSE(gone.centerColor);
}
