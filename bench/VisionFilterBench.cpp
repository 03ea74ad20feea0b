#include "services/VisionService.h"
#include "services/ColorFormatType.h"

#include <QImage>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace solvandra;

// Building one simulation cube (done once per type and process).
static void buildCube(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VisionService::makeCubeData(VisionSimulationType::dueteranomaly));
}
BENCHMARK(buildCube)->Unit(benchmark::kMillisecond);

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 13) % 256));
    return image;
}

void filter(benchmark::State& state, const QImage& image, int threads)
{
    const int before = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    const auto filter = VisionService::shared().filter(VisionSimulationType::tritanopia);
    for (auto _ : state)
        benchmark::DoNotOptimize(filter->apply(image));
    state.SetItemsProcessed(state.iterations() * image.width() * image.height());
    QThreadPool::globalInstance()->setMaxThreadCount(before);
}

// A gradient in which every pixel differs: the worst case, nothing to reuse. The default uses the
// thread pool as the application does; one thread shows the cost per pixel.
static void filterImage(benchmark::State& state)
{
    filter(state, gradient(int(state.range(0)), int(state.range(1))), QThread::idealThreadCount());
}
BENCHMARK(filterImage)->Args({400, 400})->Args({400, 300})->UseRealTime()->Unit(benchmark::kMillisecond);

static void filterImageOneThread(benchmark::State& state)
{
    filter(state, gradient(int(state.range(0)), int(state.range(1))), 1);
}
BENCHMARK(filterImageOneThread)->Args({400, 300})->Unit(benchmark::kMillisecond);

// The yardstick: a plain 3 x 3 float matrix per pixel (the least a colour map of every pixel costs),
// written the straightforward way, over the same image.
QImage matrixApply(const QImage& image)
{
    static const float m[9] = {0.567f, 0.433f, 0.0f, 0.558f, 0.442f, 0.0f, 0.0f, 0.242f, 0.758f};
    QImage result(image.size(), image.format());
    const auto toByte = [](float v) { return std::clamp(int(v * 255.0f + 0.5f), 0, 255); };
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const float r = qRed(in[x]) / 255.0f, g = qGreen(in[x]) / 255.0f, b = qBlue(in[x]) / 255.0f;
            out[x] = qRgb(toByte(m[0] * r + m[1] * g + m[2] * b), toByte(m[3] * r + m[4] * g + m[5] * b),
                          toByte(m[6] * r + m[7] * g + m[8] * b));
        }
    }
    return result;
}

// The headline: the worst case (every pixel differs) on one thread, against the matrix on the same
// image in alternating blocks, so both see the same machine. Medians over the blocks, in
// megapixels a second, and `ratio` = the filter's speed / the matrix's.
static void filterAgainstMatrix(benchmark::State& state)
{
    const QImage image = gradient(400, 300);
    const int before = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const auto filter = VisionService::shared().filter(VisionSimulationType::tritanopia);
    constexpr int blocks = 30, perBlock = 20;
    const double pixels = double(image.width()) * image.height() * perBlock;
    std::vector<double> ours, matrix, ratios;
    const auto seconds = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        for (int block = 0; block < blocks; ++block) {
            const double a = seconds([&] {
                for (int i = 0; i < perBlock; ++i)
                    benchmark::DoNotOptimize(filter->apply(image));
            });
            const double b = seconds([&] {
                for (int i = 0; i < perBlock; ++i)
                    benchmark::DoNotOptimize(matrixApply(image));
            });
            ours.push_back(pixels / a / 1e6);
            matrix.push_back(pixels / b / 1e6);
            ratios.push_back(b / a);
        }
    }
    QThreadPool::globalInstance()->setMaxThreadCount(before);
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["filter_MPps"] = median(ours);
    state.counters["matrix_MPps"] = median(matrix);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(filterAgainstMatrix)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the Lens shows at zoom 4: a 101 x 75 capture, every pixel a 4 x 4 block.
static void filterLensImage(benchmark::State& state)
{
    filter(state, gradient(101, 75).scaled(404, 300, Qt::IgnoreAspectRatio, Qt::FastTransformation), 1);
}
BENCHMARK(filterLensImage)->Unit(benchmark::kMillisecond);

// Writing one colour in all seven formats (the Touch Bar and the information view list them).
static void formatColour(benchmark::State& state)
{
    const Color color = Color::calibrated(0.2, 0.4, 0.6);
    for (auto _ : state)
        for (ColorFormatType format : allCases<ColorFormatType>())
            benchmark::DoNotOptimize(string(format, color));
}
BENCHMARK(formatColour)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
