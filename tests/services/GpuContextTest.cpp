/*
 * Checks how GpuContext::create builds the OpenCL kernels and what the distance and bounding-box
 * detectors do with the result. A context comes only when a kernel source is found and builds and
 * a platform is offered. A context whose program lacks a detector's kernel functions leaves that
 * detector not ready, and the detector then answers through the CPU reference. The fixture writes
 * kernel sources into a temporary directory, so each test can hand create a file of its own.
 */
#include "services/GpuContext.h"

#include "services/BoundingBoxDetector.h"
#include "services/DistanceDetector.h"
#include "services/EdgeImages.h"
#include "services/GpuProbe.h"

#include "platform/Bundle.h"
#include "support/RunLoop.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

class GpuContextTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Writes the source to edges.cl in this test's own directory and returns its path. An empty
    // source gives an empty file, which create must refuse.
    QString kernelFile(const QByteArray& source)
    {
        const QString path = dir.filePath("edges.cl");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(source);
        return path;
    }
};

// Kernels that build but are not the ones the detectors look for (or only one of each pair).
const QByteArray otherKernels = R"(
    __kernel void horizontalDistances(__global const uchar4* p, uint w, uint h, uint pitch, __global float* r) { r[0] = 0; }
    __kernel void verticalInsets(__global const uchar4* p, uint w, uint h, uint pitch, __global float2* r) { }
)";

} // namespace

TEST_F(GpuContextTest, BundleKernelsBuildOnTheFirstDevice)
{
    // scripts/install-deps provides an OpenCL platform (PoCL in CI).
    const auto gpu = GpuContext::create();
    ASSERT_NE(gpu, nullptr);
    EXPECT_NE(gpu->device(), nullptr);
    // These four are the names the detectors look up; a name the program lacks gives a false
    // kernel rather than an error.
    for (const char* name : {"horizontalDistances", "verticalDistances", "horizontalInsets", "verticalInsets"})
        EXPECT_TRUE(gpu->kernel(name)) << name;
    EXPECT_FALSE(gpu->kernel("noSuchKernel"));
    EXPECT_TRUE(DistanceDetector(gpu.get()).isReady());
    EXPECT_TRUE(BoundingBoxDetector(gpu.get()).isReady());
}

TEST_F(GpuContextTest, TheApplicationMeasuresOnAGpuOnly)
{
    // Until the helper has answered, the detectors measure on the CPU.
    EXPECT_FALSE(DistanceDetector::shared().isReady());
    // hasGpu stays empty until the probe has answered, so the run loop turns until it holds a
    // value.
    GpuProbe& probe = GpuProbe::shared();
    ASSERT_TRUE(test::runUntil([&] { return probe.hasGpu().has_value(); }, 60000));
    // The helper's answer is what this process's own OpenCL loader offers.
    EXPECT_EQ(*probe.hasGpu(), GpuContext::create({std::nullopt, {}, CL_DEVICE_TYPE_GPU}) != nullptr);
    // A CPU device must still exist here, so a false GPU answer above cannot come from having no
    // OpenCL at all.
    EXPECT_NE(GpuContext::create({std::nullopt, {}, CL_DEVICE_TYPE_CPU}), nullptr) << "PoCL offers the CPU";
    if (*probe.hasGpu()) {
        EXPECT_TRUE(DistanceDetector::shared().isReady());
        EXPECT_TRUE(BoundingBoxDetector::shared().isReady());
        return;
    }
    // With no GPU found, the shared context stays null and both shared detectors remain on the
    // CPU.
    EXPECT_EQ(GpuContext::shared(), nullptr);
    EXPECT_FALSE(DistanceDetector::shared().isReady());
    EXPECT_FALSE(BoundingBoxDetector::shared().isReady());
}

TEST_F(GpuContextTest, NoKernelFileNoPlatformOrABuildErrorGiveNoContext)
{
    EXPECT_EQ(GpuContext::create({dir.filePath("missing.cl"), {}}), nullptr);
    EXPECT_EQ(GpuContext::create({kernelFile(""), {}}), nullptr);
    EXPECT_EQ(GpuContext::create({kernelFile("__kernel void broken( {"), {}}), nullptr);
    // When the platform supplier returns none, there is no context even though the bundled source
    // is used.
    EXPECT_EQ(GpuContext::create({std::nullopt, [] { return std::vector<cl_platform_id>{}; }}), nullptr);
    // The same source from the bundle and from its path builds.
    const auto bundled = Bundle::main().path("edges", "cl", "kernels");
    ASSERT_TRUE(bundled);
    // Passing the bundle's path explicitly builds too, so the failures above come from the sources
    // and platforms, not from being given a path.
    EXPECT_NE(GpuContext::create({*bundled, {}}), nullptr);
}

TEST_F(GpuContextTest, MissingKernelFunctionsLeaveTheDetectorsOnTheCpu)
{
    const auto gpu = GpuContext::create({kernelFile(otherKernels), {}});
    ASSERT_NE(gpu, nullptr);
    const DistanceDetector distances(gpu.get());
    const BoundingBoxDetector boxes(gpu.get());
    EXPECT_FALSE(distances.isReady());
    EXPECT_FALSE(boxes.isReady());

    const QImage row = test::uniformStrip(30, qRgb(200, 200, 200), EdgeAxis::horizontal);
    const QImage column = test::uniformStrip(20, qRgb(200, 200, 200), EdgeAxis::vertical);
    // runKernels gives nothing when the kernel functions are absent, while distances and insets
    // below still answer.
    EXPECT_FALSE(distances.runKernels(row, 3, column, 4, 6));
    EXPECT_FALSE(boxes.runKernels(row, 6));
    // The CPU reference answers instead.
    EXPECT_EQ(distances.distances(row, 3, column, 4, 6), (EdgeDistances{3, 26, 4, 15}));
    EXPECT_EQ(boxes.insets(row, 6), (EdgeInsets{0, 29, 0, 29}));
}

TEST_F(GpuContextTest, WithoutAPlatformTheDetectorsMeasureOnTheCpu)
{
    const auto gpu = GpuContext::create({std::nullopt, [] { return std::vector<cl_platform_id>{}; }});
    ASSERT_EQ(gpu, nullptr);
    const DistanceDetector distances(gpu.get());
    EXPECT_FALSE(distances.isReady());
    std::vector<QRgb> pixels(9, qRgb(10, 10, 10));
    pixels[6] = qRgb(200, 10, 10);
    // Pixel 6 is red among dark ones. From offset 2 the row runs 2 back and 3 forward, up to pixel
    // 5. From its last pixel, 8, the column runs 1 back to pixel 7, because pixel 6 stops it, and
    // 0 forward.
    EXPECT_EQ(distances.distances(test::strip(pixels, EdgeAxis::horizontal), 2, test::strip(pixels, EdgeAxis::vertical),
                                  8, 6),
              (EdgeDistances{2, 3, 1, 0}));
}
