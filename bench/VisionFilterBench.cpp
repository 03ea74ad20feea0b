#include "services/VisionService.h"
#include "services/ColorFormatType.h"

#include <QImage>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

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
