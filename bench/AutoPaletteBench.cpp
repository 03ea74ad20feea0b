// The automatic palette's work off the main thread: the median-cut quantiser on the largest image
// it is handed, against Pillow's median cut of the same image run side by side, and the whole job
// (shrink, colour conversion, quantise) on a full-HD area, each beside a plain sort of the same
// pixels as the reference.
#include "tools/lens/palettes/AutoPalette.h"
#include "tools/lens/palettes/MedianCutQuantizer.h"
#include "services/PasteboardCopy.h"

#include <QImage>
#include <QPainter>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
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
            image.setPixel(x, y,
                           qRgb(std::clamp(base + jitter(random), 0, 255), std::clamp(140 + jitter(random), 0, 255),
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

// Pillow's median cut, Image.quantize(8, method=MEDIANCUT), timed alone inside one Python process:
// for every line "n path" it reads it quantises that PNG n times and answers with the seconds one
// call took and the palette's colours (red, green, blue, ...). The palette is read after the timing.
const char* const pillowScript = R"(
import sys, time
from PIL import Image
images = {}
for line in sys.stdin:
    n, path = line.split(' ', 1)
    path = path.strip()
    if path not in images:
        images[path] = Image.open(path).convert('RGB')
    image = images[path]
    start = time.perf_counter()
    for _ in range(int(n)):
        quantized = image.quantize(8, method=Image.Quantize.MEDIANCUT)
    seconds = (time.perf_counter() - start) / int(n)
    used = len(quantized.getcolors(256))
    palette = quantized.getpalette()[:3 * used]
    print(seconds, *palette, flush=True)
)";

// The mean squared error of a palette on a bitmap: every pixel taken to its nearest colour, the
// squared differences of the three channels (0 to 255) averaged over pixels and channels.
double meanSquaredError(const QImage& bitmap, const std::vector<RGB>& palette)
{
    if (palette.empty())
        return 0;
    double sum = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb pixel = bitmap.pixel(x, y);
            std::int64_t best = std::numeric_limits<std::int64_t>::max();
            for (const RGB& c : palette) {
                const std::int64_t dr = qRed(pixel) - c.r, dg = qGreen(pixel) - c.g, db = qBlue(pixel) - c.b;
                best = std::min(best, dr * dr + dg * dg + db * db);
            }
            sum += double(best);
        }
    }
    return sum / (3.0 * bitmap.width() * bitmap.height());
}

// What the quantiser gets from a capture or photograph: shrunk as the automatic palette shrinks it.
QImage shrunk(const QImage& image)
{
    const QSize size = AutoPalette::targetSize(image.size());
    return copyResizedImage(image.convertToFormat(QImage::Format_RGB32),
                            Size{double(size.width()), double(size.height())})
        .value_or(QImage());
}

// One Python process for every comparison.
class Pillow {
public:
    Pillow()
    {
        process_.start("/usr/bin/python3", {"-c", pillowScript});
        started_ = process_.waitForStarted();
    }
    ~Pillow()
    {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }
    // Seconds per quantisation and the palette; none when Pillow is not there.
    std::optional<std::pair<double, std::vector<RGB>>> quantize(const QString& png, int n)
    {
        if (!started_)
            return std::nullopt;
        process_.write(QByteArray::number(n) + ' ' + png.toUtf8() + '\n');
        while (!process_.canReadLine() && process_.waitForReadyRead(30000)) {}
        if (!process_.canReadLine())
            return std::nullopt;
        const QList<QByteArray> fields = process_.readLine().trimmed().split(' ');
        bool ok = false;
        const double seconds = fields.value(0).toDouble(&ok);
        if (!ok || fields.size() % 3 != 1)
            return std::nullopt;
        std::vector<RGB> palette;
        for (qsizetype i = 1; i + 2 < fields.size(); i += 3)
            palette.push_back(RGB{fields[i].toInt(), fields[i + 1].toInt(), fields[i + 2].toInt()});
        return std::pair{seconds, palette};
    }

private:
    QProcess process_;
    bool started_ = false;
};

// Ours against Pillow on one image (already shrunk), in alternating blocks so both see the same
// load; `speedup` is the median over the blocks of Pillow's time / ours, and beside the times the
// mean squared error of each palette on the image.
void againstPillow(benchmark::State& state, const QImage& bitmap)
{
    static Pillow pillow;
    static QTemporaryDir dir;
    static int count = 0;
    const QString png = dir.filePath(QString("image%1.png").arg(++count));
    if (bitmap.isNull() || !bitmap.save(png) || !pillow.quantize(png, 1)) {
        state.SkipWithError("Pillow (python3-pil for /usr/bin/python3) is not installed, or the image did not load");
        return;
    }
    constexpr int blocks = 15, perBlock = 20;
    std::vector<double> ours, theirs, ratios;
    std::vector<RGB> pillowPalette;
    for (auto _ : state) {
        for (int block = 0; block < blocks; ++block) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < perBlock; ++i)
                benchmark::DoNotOptimize(MedianCutQuantizer::colors(bitmap));
            const double mine =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / perBlock;
            const auto pil = pillow.quantize(png, perBlock);
            if (!pil) {
                state.SkipWithError("Pillow stopped answering");
                return;
            }
            pillowPalette = pil->second;
            ours.push_back(mine);
            theirs.push_back(pil->first);
            ratios.push_back(pil->first / mine);
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["pixels"] = double(bitmap.width()) * bitmap.height();
    state.counters["ours_us"] = median(ours) * 1e6;
    state.counters["pillow_us"] = median(theirs) * 1e6;
    state.counters["speedup"] = median(ratios);
    state.counters["ours_mse"] =
        meanSquaredError(bitmap, MedianCutQuantizer::representativeColors(MedianCutQuantizer::pixels(bitmap)));
    state.counters["pillow_mse"] = meanSquaredError(bitmap, pillowPalette);
}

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

// Real screens (crops of the application and a terminal on a desktop, taken under
// scripts/with-xvfb and kept beside this file) and photographs (the wallpapers of Debian's
// lomiri-wallpapers-20.04 in /usr/share/backgrounds, which scripts/install-deps installs), each
// shrunk as the automatic palette shrinks a capture, against Pillow.
int main(int argc, char** argv)
{
    QStringList images;
    for (const QFileInfo& file : QDir(SOLVANDRA_BENCH_DIR "/screens").entryInfoList({"*.png"}, QDir::Files, QDir::Name))
        images << file.absoluteFilePath();
    const QFileInfoList photographs =
        QDir("/usr/share/backgrounds").entryInfoList({"*.jpg", "*.png"}, QDir::Files, QDir::Name);
    if (photographs.isEmpty())
        std::fprintf(stderr, "No photographs in /usr/share/backgrounds (scripts/install-deps installs them)\n");
    for (const QFileInfo& file : photographs)
        images << file.absoluteFilePath();
    for (const QString& path : images) {
        const std::string name = "quantizeAgainstPillow/" + QFileInfo(path).completeBaseName().toStdString();
        benchmark::RegisterBenchmark(name.c_str(),
                                     [path](benchmark::State& state) { againstPillow(state, shrunk(QImage(path))); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
