#include "services/BoundingBoxDetector.h"

#include "services/EdgeImages.h"
#include "tools/crosshair/SensitivityType.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace solvandra;
using test::FakeScreens;

namespace {

const BoundingBoxDetector& gpuDetector()
{
    // Any device, whatever its kind: the application itself takes only a GPU.
    static const BoundingBoxDetector detector(GpuContext::create().release());
    return detector;
}

const BoundingBoxDetector& cpuDetector()
{
    static const BoundingBoxDetector detector(nullptr);
    return detector;
}

class BoxEngines : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            ASSERT_TRUE(gpuDetector().isReady()) << "no OpenCL device: scripts/install-deps installs PoCL";
        }
    }
    const BoundingBoxDetector& detector() const { return GetParam() ? gpuDetector() : cpuDetector(); }

    // The box of content in an image captured for a rectangle dragged at (100, 50).
    std::optional<Rect> boxIn(const QImage& image, SensitivityType sensitivity = SensitivityType::medium) const
    {
        const auto insets = detector().insets(image, threshold(sensitivity));
        if (!insets)
            return std::nullopt;
        return BoundingBoxDetector::box(*insets, Rect(100, 50, image.width(), image.height()));
    }
};

const QColor light(236, 238, 240);

// A 40 x 30 light capture with a dark 7 x 5 icon at (13, 9).
QImage iconImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(light);
    QPainter(&image).fillRect(13, 9, 7, 5, QColor(40, 40, 48));
    return image;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(BoundingBoxDetector, BoxEngines, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OpenCL" : "CpuReference"; });

TEST_P(BoxEngines, DarkIconOnLightBackgroundGivesItsExactBounds)
{
    const auto insets = detector().insets(iconImage(), threshold(SensitivityType::medium));
    ASSERT_TRUE(insets);
    EXPECT_EQ(*insets, (EdgeInsets{8, 12, 15, 19}));
    EXPECT_EQ(BoundingBoxDetector::box(*insets, Rect(100, 50, 40, 30)), Rect(113, 59, 7, 5));
}

TEST_P(BoxEngines, FaintPixelIsContentAtHighSensitivityOnly)
{
    // One pixel 4 darker than the background at (30, 25), beside the icon.
    QImage image = iconImage();
    image.setPixelColor(30, 25, QColor(232, 238, 240));
    EXPECT_EQ(boxIn(image, SensitivityType::high), Rect(113, 59, 18, 17));
    EXPECT_EQ(boxIn(image, SensitivityType::medium), Rect(113, 59, 7, 5));
    EXPECT_EQ(boxIn(image, SensitivityType::low), Rect(113, 59, 7, 5));
}

TEST_P(BoxEngines, ContentTouchingTheSidesStartsTheBoxThere)
{
    // Content in the last column of row 3 and the first column of row 20.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(light);
    image.setPixelColor(39, 3, Qt::black);
    image.setPixelColor(0, 20, Qt::black);
    EXPECT_EQ(boxIn(image), Rect(100, 53, 40, 18));
}

TEST_P(BoxEngines, UniformAreaGivesAOnePointBox)
{
    // Rows and columns without content reach across: the box is 1 x 1 past the far corner.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(light);
    EXPECT_EQ(boxIn(image), Rect(140, 80, 1, 1));
    QImage single(1, 1, QImage::Format_RGB32);
    single.fill(light);
    EXPECT_EQ(boxIn(single), Rect(101, 51, 1, 1));
}

TEST_P(BoxEngines, EmptyImageGivesNoInsets)
{
    EXPECT_FALSE(detector().insets(QImage(), 6));
    EXPECT_FALSE(detector().insets(QImage(0, 5, QImage::Format_RGB32), 6));
}

TEST(BoundingBoxDetector, OpenClAgreesWithTheCpuReferenceOnSeededImages)
{
    ASSERT_TRUE(gpuDetector().isReady());
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> sides(1, 400);
    std::vector<std::pair<int, int>> sizes{{1, 1}, {1, 7}, {9, 1}, {2, 2}, {400, 300}};
    for (int i = 0; i < 12; ++i)
        sizes.push_back({sides(random), sides(random)});
    for (auto [width, height] : sizes) {
        const QImage image = test::randomScene(random, width, height);
        for (SensitivityType sensitivity : allCases<SensitivityType>()) {
            const std::uint32_t t = threshold(sensitivity);
            const std::string where =
                std::to_string(width) + " x " + std::to_string(height) + " threshold " + std::to_string(t);
            const auto gpu = gpuDetector().runKernels(image, t);
            ASSERT_TRUE(gpu) << where;
            EXPECT_EQ(gpu->rows, EdgeReference::insets(image, EdgeAxis::horizontal, t)) << where;
            EXPECT_EQ(gpu->columns, EdgeReference::insets(image, EdgeAxis::vertical, t)) << where;
            EXPECT_EQ(gpuDetector().insets(image, t), cpuDetector().insets(image, t)) << where;
        }
    }
}

TEST(BoundingBoxDetector, BoxFormula)
{
    struct Case {
        EdgeInsets insets;
        Rect dragged;
        Rect box;
    };
    const Case cases[] = {
        {{-1, -1, -1, -1}, {10, 20, 30, 40}, {10, 20, 30, 40}}, // content on every side
        {{0, 0, 0, 0}, {10, 20, 30, 40}, {11, 21, 28, 38}},
        {{5, 3, 4, 4}, {0, 0, 20, 10}, {4, 6, 11, 1}}, // insets past each other: at least 1
        {{39, 29, 39, 29}, {0, 0, 30, 40}, {30, 40, 1, 1}}, // no content
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundingBoxDetector::box(c.insets, c.dragged), c.box);
}

// The whole detection: a rectangle dragged in the overlay, captured below it.
class BoundingBoxDetection : public ::testing::Test {
protected:
    static constexpr std::uint32_t overlay = 7;
    // A primary 800 x 600 screen and a second 640 x 480 one to its right, bottoms aligned.
    FakeScreens screens{{FakeScreens::screen({0, 0, 800, 600}), FakeScreens::screen({800, 0, 640, 480})}};
    test::FakeWindowCapture capture;

    void SetUp() override
    {
        capture.background = light;
        capture.addWindow(1, Rect(213, 159, 7, 5), QColor(40, 40, 48)); // primary, capture coordinates
        capture.addWindow(2, Rect(1013, 120 + 59, 7, 5), QColor(40, 40, 48)); // second screen
        capture.addWindow(overlay, Rect(0, 0, 1440, 600), QColor(255, 0, 0));
    }
};

TEST_F(BoundingBoxDetection, IconInADraggedRectangleOnEitherScreen)
{
    // The primary's overlay: the icon at view point (213, 159), dragged around from (200, 150).
    const auto primary =
        BoundingBoxDetector::shared().detectBoundingBox(overlay, Rect(0, 0, 800, 600), Rect(200.4, 150.6, 39.2, 29), 6);
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->box, Rect(213, 159, 7, 5));
    EXPECT_EQ(primary->container, Rect(0, 0, 800, 600));
    ASSERT_EQ(capture.requests.size(), 1u);
    // The dragged rectangle is made whole: (200, 150) to (240, 180).
    EXPECT_EQ(capture.requests[0].rect, Rect(200, 150, 40, 30));
    EXPECT_EQ(capture.requests[0].windowId, overlay);
    EXPECT_EQ(capture.requests[0].windowOptions, WindowListOption::onScreenBelowWindow);
    EXPECT_EQ(capture.requests[0].imageOptions, WindowImageOption::nominalResolution);

    // The second screen's overlay starts 120 points below the primary's top.
    const auto second =
        BoundingBoxDetector::shared().detectBoundingBox(overlay, Rect(800, 0, 640, 480), Rect(200, 50, 40, 30), 6);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->box, Rect(213, 59, 7, 5));
    EXPECT_EQ(second->container, Rect(0, 0, 640, 480));
    EXPECT_EQ(capture.requests[1].rect, Rect(1000, 170, 40, 30));
}

TEST_F(BoundingBoxDetection, NothingCapturedOrNothingDraggedGivesNoBox)
{
    EXPECT_FALSE(BoundingBoxDetector::shared().detectBoundingBox(99, Rect(0, 0, 800, 600), Rect(10, 10, 40, 30), 6));
    EXPECT_FALSE(
        BoundingBoxDetector::shared().detectBoundingBox(overlay, Rect(0, 0, 800, 600), Rect(10, 10, 0, 30), 6));
}
