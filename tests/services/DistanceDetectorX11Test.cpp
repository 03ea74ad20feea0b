// The detectors on a real X server: what lies below a full-screen overlay is measured, the
// overlay itself never.
#include "services/BoundingBoxDetector.h"
#include "services/DistanceDetector.h"

#include "platform/WindowCapture.h"
#include "support/RunLoop.h"
#include "support/TestWindows.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

class DetectorsX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WindowCapture::shared().isAvailable()) << "no Composite/Render on this display";
    }

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The overlay's frame in screen points: the whole primary screen.
    const Rect frame{0, 0, double(screen.width()), double(screen.height())};
};

// Both windows have painted once the capture below the overlay shows the block's corner.
bool blockShows(std::uint32_t overlay, QPoint corner)
{
    return test::runUntil([&] {
        const QImage pixel = WindowCapture::shared().capture(Rect(corner.x(), corner.y(), 1, 1), overlay, 1,
                                                             WindowListOption::onScreenBelowWindow,
                                                             WindowImageOption::nominalResolution);
        return !pixel.isNull() && pixel.pixel(0, 0) == qRgb(40, 44, 52);
    });
}

} // namespace

TEST_F(DetectorsX11Test, DistancesAndBoxOfADrawnRectangleBelowTheOverlay)
{
    // A 121 x 33 block at (300, 200), and an opaque red overlay over the whole screen above it.
    test::PaintedWindow below(screen, QColor(236, 238, 240), QRect(300, 200, 121, 33));
    test::PaintedWindow overlay(screen, Qt::red);
    ASSERT_TRUE(blockShows(overlay.id(), {300, 200})) << "the windows never showed";

    // Qt point (350, 210), inside the block, is screen point (350, height - 210).
    const auto info = DistanceDetector::shared().detect(overlay.id(), frame, 6, {350, frame.height() - 210});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pivot, (Point{350, 210}));
    EXPECT_EQ(info->sizeText(), "121 x 33 px");
    EXPECT_EQ((std::array{info->left, info->right, info->up, info->down}), (std::array{50, 70, 10, 22}));

    // Beside the block the light background runs to the screen's edges.
    const auto open = DistanceDetector::shared().detect(overlay.id(), frame, 6, {600, frame.height() - 500});
    ASSERT_TRUE(open);
    EXPECT_EQ(open->width(), screen.width());
    EXPECT_EQ(open->height(), screen.height());

    // A rectangle dragged loosely around the block shrinks onto it.
    const auto box = BoundingBoxDetector::shared().detectBoundingBox(overlay.id(), frame, Rect(280.5, 181, 170, 80), 6);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->box, Rect(300, 200, 121, 33));
    EXPECT_EQ(box->container, frame);
}
