// The automatic palette's work off the main thread: the median-cut quantiser on the largest image
// it is handed, against Pillow's median cut of the same image run side by side, and the whole job
// (shrink, colour conversion, quantise) on a full-HD area, each beside a plain sort of the same
// pixels as the reference.
#include "tools/lens/palettes/AutoPalette.h"
#include "tools/lens/palettes/MedianCutQuantizer.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

using namespace solvandra;

namespace {

// Something like a screen: flat panels, a gradient, a photo-like noisy area and thin text lines.
QImage screenLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 240));
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0, QColor(40, 90, 200));
    gradient.setColorAt(1, QColor(220, 60, 120));
    painter.fillRect(0, 0, width, height / 8, gradient);
    painter.fillRect(0, height / 8, width / 5, height, QColor(48, 52, 60));
    painter.fillRect(width * 3 / 5, height / 4, width / 3, height / 3, QColor(250, 200, 40));
    std::mt19937 random(11);
    std::uniform_int_distribution<int> jitter(-30, 30);
    const QRect photo(width / 4, height / 2, width / 3, height / 3);
    for (int y = photo.top(); y <= photo.bottom(); ++y) {
        for (int x = photo.left(); x <= photo.right(); ++x) {
            const int base = 90 + (x - photo.left()) * 80 / photo.width();
            image.setPixel(x, y, qRgb(std::clamp(base + jitter(random), 0, 255), std::clamp(140 + jitter(random), 0, 255),
                                      std::clamp(60 + jitter(random), 0, 255)));
        }
    }
    painter.setPen(QColor(20, 20, 20));
    for (int y = height / 6; y < height / 2; y += 7)
        painter.drawLine(width / 4, y, width / 2, y);
    return image;
}

// The reference: one sort of every pixel by its packed colour.
void sortPixels(benchmark::State& state, const QImage& image)
{
    const std::vector<MedianCutQuantizer::Pixel> pixels = MedianCutQuantizer::pixels(image);
    for (auto _ : state) {
        std::vector<MedianCutQuantizer::Pixel> copy = pixels;
        std::sort(copy.begin(), copy.end(), [](auto a, auto b) { return a.value < b.value; });
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(pixels.size()));
}

// Pillow's median cut (Image.quantize, 8 colours, MEDIANCUT) of a PNG, timed inside one Python
// process that runs a block of n quantisations for every line "n" it reads and answers with the
// seconds each took.
const char* const pillowScript = R"(
import sys, time
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGB')
for line in sys.stdin:
    n = int(line)
    start = time.perf_counter()
    for _ in range(n):
        image.quantize(8, method=Image.Quantize.MEDIANCUT)
    print((time.perf_counter() - start) / n, flush=True)
)";

} // namespace

// The quantiser on the largest landscape capture it gets: 200 x 150 pixels.
static void quantize200x150(benchmark::State& state)
{
    const QImage image = screenLike(200, 150);
    for (auto _ : state)
        benchmark::DoNotOptimize(MedianCutQuantizer::colors(image));
    state.SetItemsProcessed(state.iterations() * 200 * 150);
}
BENCHMARK(quantize200x150)->Unit(benchmark::kMicrosecond);

static void sort200x150(benchmark::State& state) { sortPixels(state, screenLike(200, 150)); }
BENCHMARK(sort200x150)->Unit(benchmark::kMicrosecond);

// Ours against Pillow on the same 200 x 150 image, in alternating blocks so both see the same
// load; `speedup` is the median over the blocks of Pillow's time / ours. Debian's own Python
// (/usr/bin/python3) with python3-pil; without it the benchmark says so and is skipped.
static void quantize200x150AgainstPillow(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("screen.png");
    const QImage image = screenLike(200, 150);
    image.save(png);
    QProcess pillow;
    pillow.start("/usr/bin/python3", {"-c", pillowScript, png});
    const auto pillowBlock = [&](int n) {
        pillow.write(QByteArray::number(n) + "\n");
        while (!pillow.canReadLine() && pillow.waitForReadyRead(30000)) {
        }
        return pillow.canReadLine() ? pillow.readLine().trimmed().toDouble() : 0.0;
    };
    if (!pillow.waitForStarted() || pillowBlock(1) <= 0) {
        state.SkipWithError("Pillow (python3-pil for /usr/bin/python3) is not installed");
        return;
    }
    constexpr int blocks = 15, perBlock = 20;
    std::vector<double> ours, theirs, ratios;
    for (auto _ : state) {
        for (int block = 0; block < blocks; ++block) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < perBlock; ++i)
                benchmark::DoNotOptimize(MedianCutQuantizer::colors(image));
            const double mine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / perBlock;
            const double pil = pillowBlock(perBlock);
            ours.push_back(mine);
            theirs.push_back(pil);
            ratios.push_back(pil / mine);
        }
    }
    pillow.closeWriteChannel();
    pillow.waitForFinished();
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["ours_us"] = median(ours) * 1e6;
    state.counters["pillow_us"] = median(theirs) * 1e6;
    state.counters["speedup"] = median(ratios);
}
BENCHMARK(quantize200x150AgainstPillow)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole background job on a full-HD area: shrink to 200 x 113, convert to sRGB, quantise.
static void job1920x1080(benchmark::State& state)
{
    const QImage image = screenLike(1920, 1080);
    const QSize size = AutoPalette::targetSize(image.size());
    const auto space = state.range(0) ? std::optional<ColorSpaceType>(ColorSpaceType::srgb) : std::nullopt;
    for (auto _ : state)
        benchmark::DoNotOptimize(AutoPalette::quantizeJob(image, size, space));
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(job1920x1080)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

static void sort1920x1080(benchmark::State& state) { sortPixels(state, screenLike(1920, 1080)); }
BENCHMARK(sort1920x1080)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
