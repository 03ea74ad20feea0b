#include "services/VisionService.h"
#include "services/ColorFormatType.h"

#include <QImage>

#include <benchmark/benchmark.h>

using namespace solvandra;

// Building one simulation cube (done once per type and process).
static void buildCube(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VisionService::makeCubeData(VisionSimulationType::dueteranomaly));
}
BENCHMARK(buildCube)->Unit(benchmark::kMillisecond);

// Filtering a Lens-sized capture through a cube (done on every redraw while a simulation is on).
static void filterImage(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 13) % 256));
    const auto filter = VisionService::shared().filter(VisionSimulationType::tritanopia);
    for (auto _ : state)
        benchmark::DoNotOptimize(filter->apply(image));
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(filterImage)->Args({400, 400})->Args({400, 300})->Unit(benchmark::kMillisecond);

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
