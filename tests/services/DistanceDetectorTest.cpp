#include "services/DistanceDetector.h"

#include "tools/crosshair/SensitivityType.h"
#include "services/EdgeImages.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace solvandra;
using test::FakeScreens;

namespace {

// The detector on the OpenCL device that scripts/install-deps provides (PoCL on the CPU in CI).
const DistanceDetector& gpuDetector()
{
    // Any device, whatever its kind: the application itself takes only a GPU.
    static const DistanceDetector detector(GpuContext::create().release());
    return detector;
}

// The same detector without a device: the CPU reference.
const DistanceDetector& cpuDetector()
{
    static const DistanceDetector detector(nullptr);
    return detector;
}

class DistanceEngines : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            ASSERT_TRUE(gpuDetector().isReady()) << "no OpenCL device: scripts/install-deps installs PoCL";
        }
    }
    const DistanceDetector& detector() const { return GetParam() ? gpuDetector() : cpuDetector(); }
};

const QRgb light = qRgb(240, 240, 240);
const QRgb dark = qRgb(30, 30, 30);

} // namespace

INSTANTIATE_TEST_SUITE_P(DistanceDetector, DistanceEngines, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OpenCL" : "CpuReference"; });

TEST_P(DistanceEngines, UniformStripsReachBothEnds)
{
    const QImage row = test::uniformStrip(2560, light, EdgeAxis::horizontal);
    const QImage column = test::uniformStrip(1600, light, EdgeAxis::vertical);
    for (double x : {0.0, 1.0, 1279.5, 2559.0}) {
        const auto found = detector().distances(row, x, column, 800, threshold(SensitivityType::high));
        ASSERT_TRUE(found) << x;
        EXPECT_EQ(found->left + found->right + 1, 2560) << x;
        EXPECT_EQ(found->left, static_cast<int>(x)) << x;
        EXPECT_EQ(found->up, 800);
        EXPECT_EQ(found->down, 799);
    }
}

TEST_P(DistanceEngines, OnePixelLineHasWidthOne)
{
    // A dark one-pixel vertical line at x = 50 on a light row; its column is dark from 10 to 19.
    std::vector<QRgb> rowPixels(100, light);
    rowPixels[50] = dark;
    std::vector<QRgb> columnPixels(40, light);
    std::fill(columnPixels.begin() + 10, columnPixels.begin() + 20, dark);
    const auto found = detector().distances(test::strip(rowPixels, EdgeAxis::horizontal), 50,
                                            test::strip(columnPixels, EdgeAxis::vertical), 12, 20);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (EdgeDistances{0, 0, 2, 7}));
}

TEST_P(DistanceEngines, FaintEdgesStopTheRunOnlyAtHighSensitivity)
{
    // A step of 4 at x = 30: inside the same colour at medium and low, an edge at high. The step
    // lies in one channel at a time, and then in all three with the other two smaller: whichever
    // channel differs most decides.
    const QRgb steps[] = {qRgb(236, 240, 240), qRgb(240, 236, 240), qRgb(240, 240, 236), qRgb(238, 244, 241),
                          qRgb(241, 238, 244)};
    for (const QRgb step : steps) {
        SCOPED_TRACE(QColor(step).name().toStdString());
        std::vector<QRgb> pixels(60, light);
        std::fill(pixels.begin() + 30, pixels.end(), step);
        const QImage row = test::strip(pixels, EdgeAxis::horizontal);
        const QImage column = test::uniformStrip(5, light, EdgeAxis::vertical);
        struct Case {
            SensitivityType sensitivity;
            int right;
        };
        for (const Case& c :
             {Case{SensitivityType::high, 9}, Case{SensitivityType::medium, 39}, Case{SensitivityType::low, 39}}) {
            const auto found = detector().distances(row, 20, column, 2, threshold(c.sensitivity));
            ASSERT_TRUE(found);
            EXPECT_EQ(found->right, c.right) << rawValue(c.sensitivity);
            EXPECT_EQ(found->left, 20);
        }
    }
}

// Unknown pixels (a title bar the compositor draws, the desktop without a wallpaper) come as
// transparent black: a black run stops before them, as any other does, and a pivot on one
// measures nothing.
TEST_P(DistanceEngines, RunsStopAtUnknownPixelsAndAnUnknownPivotMeasuresNothing)
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb unknown = qRgba(0, 0, 0, 0);
    // A strip whose pixels keep their alpha, as a capture with unknown pixels comes.
    auto withAlpha = [](const std::vector<QRgb>& pixels, EdgeAxis axis) {
        const int length = int(pixels.size());
        const bool horizontal = axis == EdgeAxis::horizontal;
        QImage image(horizontal ? length : 1, horizontal ? 1 : length, QImage::Format_ARGB32);
        for (int i = 0; i < length; ++i)
            image.setPixel(horizontal ? i : 0, horizontal ? 0 : i, pixels[size_t(i)]);
        return image;
    };
    // Black from 0 to 59, unknown from 20 to 29 in the row and from 40 on in the column.
    std::vector<QRgb> rowPixels(60, black);
    std::fill(rowPixels.begin() + 20, rowPixels.begin() + 30, unknown);
    std::vector<QRgb> columnPixels(60, black);
    std::fill(columnPixels.begin() + 40, columnPixels.end(), unknown);
    const QImage row = withAlpha(rowPixels, EdgeAxis::horizontal);
    const QImage column = withAlpha(columnPixels, EdgeAxis::vertical);
    const auto found = detector().distances(row, 35, column, 10, threshold(SensitivityType::low));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (EdgeDistances{5, 24, 10, 29}));
    EXPECT_FALSE(detector().distances(row, 25, column, 10, threshold(SensitivityType::low)));
    EXPECT_FALSE(detector().distances(row, 35, column, 45, threshold(SensitivityType::low)));
}

TEST_P(DistanceEngines, PivotsOutsideTheStripsGiveNoResult)
{
    // Offsets count whole pixels from 0 to length - 1; the bottom edge of a screen gives the
    // column's length, one past its last pixel.
    const QImage row = test::uniformStrip(10, light, EdgeAxis::horizontal);
    const QImage column = test::uniformStrip(8, light, EdgeAxis::vertical);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {10.0, 10.5, -0.5, -1.0, nan, inf, -inf, 4294967296.0 + 3})
        EXPECT_FALSE(detector().distances(row, x, column, 0, 6)) << "x " << x;
    for (double y : {8.0, 9.0, -1.0, nan, inf})
        EXPECT_FALSE(detector().distances(row, 0, column, y, 6)) << "y " << y;
    EXPECT_TRUE(detector().distances(row, 9.99, column, 7.5, 6));
    EXPECT_FALSE(detector().distances(QImage(), 0, column, 0, 6));
}

TEST(DistanceDetector, KernelsRefuseOffsetsPastTheStripThemselves)
{
    ASSERT_TRUE(gpuDetector().isReady());
    const QImage row = test::uniformStrip(10, light, EdgeAxis::horizontal);
    const QImage column = test::uniformStrip(8, light, EdgeAxis::vertical);
    const auto raw = gpuDetector().runKernels(row, 10, column, 8, 6);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->first, (DistanceDetector::RawPair{-1, -1}));
    EXPECT_EQ(raw->second, (DistanceDetector::RawPair{-1, -1}));
    const auto inside = gpuDetector().runKernels(row, 9, column, 0, 6);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->first, (DistanceDetector::RawPair{9, 0}));
    EXPECT_EQ(inside->second, (DistanceDetector::RawPair{0, 7}));
}

TEST(DistanceDetector, OpenClAgreesWithTheCpuReferenceOnSeededStrips)
{
    ASSERT_TRUE(gpuDetector().isReady());
    std::mt19937 random(20240521);
    std::uniform_int_distribution<int> lengths(2, 3000);
    std::vector<int> sizes{1, 1, 2, 3};
    for (int i = 0; i < 24; ++i)
        sizes.push_back(lengths(random));
    int compared = 0;
    for (size_t i = 0; i + 1 < sizes.size(); i += 2) {
        const int rowLength = sizes[i];
        const int columnLength = sizes[i + 1];
        const QImage row = test::strip(test::randomPixels(random, rowLength), EdgeAxis::horizontal);
        const QImage column = test::strip(test::randomPixels(random, columnLength), EdgeAxis::vertical);
        std::uniform_int_distribution<int> rowOffsets(0, rowLength - 1), columnOffsets(0, columnLength - 1);
        const std::vector<std::pair<int, int>> offsets{{0, 0},
                                                       {rowLength - 1, columnLength - 1},
                                                       {rowOffsets(random), columnOffsets(random)},
                                                       {rowOffsets(random), columnOffsets(random)},
                                                       {rowLength, columnLength}};
        for (auto [x, y] : offsets) {
            for (SensitivityType sensitivity : allCases<SensitivityType>()) {
                const std::uint32_t t = threshold(sensitivity);
                const auto rowRun = EdgeReference::runLengths(row, EdgeAxis::horizontal, x, t);
                const auto columnRun = EdgeReference::runLengths(column, EdgeAxis::vertical, y, t);
                const auto gpu = gpuDetector().distances(row, x, column, y, t);
                const std::string where = "lengths " + std::to_string(rowLength) + ", " + std::to_string(columnLength)
                    + " at " + std::to_string(x) + ", " + std::to_string(y) + " threshold " + std::to_string(t);
                ASSERT_EQ(gpu.has_value(), rowRun && columnRun) << where;
                if (!gpu)
                    continue;
                EXPECT_EQ(*gpu, (EdgeDistances{rowRun->before, rowRun->after, columnRun->before, columnRun->after}))
                    << where;
                EXPECT_EQ(*gpu, *cpuDetector().distances(row, x, column, y, t)) << where;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 150);
}

// The whole measurement: strips captured below the overlay, offsets and pivot in its points.
class DistanceDetection : public ::testing::Test {
protected:
    static constexpr std::uint32_t overlay = 7;
    // A primary 800 x 600 screen and a second 640 x 480 one to its right, bottoms aligned.
    FakeScreens screens{{FakeScreens::screen({0, 0, 800, 600}), FakeScreens::screen({800, 0, 640, 480})}};
    test::FakeWindowCapture capture;

    void SetUp() override
    {
        capture.background = QColor(light);
        // Capture coordinates: y down from the primary's top. A dark 121 x 33 block at (200, 100)
        // on the first screen, and a 40 x 20 one at (1000, 300) on the second.
        capture.addWindow(1, Rect(200, 100, 121, 33), QColor(dark));
        capture.addWindow(2, Rect(1000, 300, 40, 20), QColor(dark));
        // The overlays lie above and would hide everything if the capture saw them.
        capture.addWindow(overlay, Rect(0, 0, 1440, 600), QColor(255, 0, 0));
    }
};

TEST_F(DistanceDetection, MeasuresTheBlockUnderThePointerInWindowPoints)
{
    const Rect window(0, 0, 800, 600);
    // Screen point (250.7, 480.2) is capture point (250.7, 119.8): inside the block.
    const auto info = DistanceDetector::shared().detect(overlay, window, 6, {250.7, 480.2});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pivot, (Point{250.7, 600 - 480.2}));
    EXPECT_EQ(info->container, Rect(0, 0, 800, 600));
    EXPECT_EQ(info->width(), 121);
    EXPECT_EQ(info->height(), 33);
    EXPECT_EQ(info->left, 50);
    EXPECT_EQ(info->up, 19);
    EXPECT_EQ(info->sizeText(), "121 x 33 px");

    ASSERT_EQ(capture.requests.size(), 2u);
    EXPECT_EQ(capture.requests[0].rect, Rect(0, 119, 800, 1));
    EXPECT_EQ(capture.requests[1].rect, Rect(250, 0, 1, 600));
    for (const auto& request : capture.requests) {
        EXPECT_EQ(request.windowId, overlay);
        EXPECT_EQ(request.windowOptions, WindowListOption::onScreenBelowWindow);
        EXPECT_EQ(request.imageOptions, WindowImageOption::nominalResolution);
    }
}

TEST_F(DistanceDetection, SecondScreenMeasuresFromItsOwnEdges)
{
    // The second screen's window: its top is 120 points below the primary's top, so screen point
    // (1010, 290) is capture point (1010, 310), inside the second block.
    const Rect window(800, 0, 640, 480);
    const auto info = DistanceDetector::shared().detect(overlay, window, 6, {1010, 290});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pivot, (Point{210, 190}));
    EXPECT_EQ(info->container, Rect(0, 0, 640, 480));
    EXPECT_EQ(info->left, 10);
    EXPECT_EQ(info->right, 29);
    EXPECT_EQ(info->up, 10);
    EXPECT_EQ(info->down, 9);

    // On the light background beside it, the runs reach the screen's edges and the block.
    const auto open = DistanceDetector::shared().detect(overlay, window, 6, {1300, 100});
    ASSERT_TRUE(open);
    EXPECT_EQ(open->width(), 640);
    EXPECT_EQ(open->height(), 480);
}

TEST_F(DistanceDetection, NoScreenNoCaptureOrTheBottomEdgeGiveNoResult)
{
    const Rect window(0, 0, 800, 600);
    EXPECT_FALSE(DistanceDetector::shared().detect(overlay, window, 6, {-50, 100}));
    EXPECT_FALSE(DistanceDetector::shared().detect(overlay, window, 6, {std::nan(""), 100}));
    // A window that is gone: nothing can be captured below it.
    EXPECT_FALSE(DistanceDetector::shared().detect(99, window, 6, {100, 100}));
    // The bottom edge belongs to the screen, but its column offset is one past the last pixel.
    EXPECT_FALSE(DistanceDetector::shared().detect(overlay, window, 6, {100, 0}));
    EXPECT_TRUE(DistanceDetector::shared().detect(overlay, window, 6, {100, 1}));
    // The top edge is the first row.
    EXPECT_TRUE(DistanceDetector::shared().detect(overlay, window, 6, {100, 600}));
}
