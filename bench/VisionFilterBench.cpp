#include "services/ColorFormatType.h"
#include "services/VisionService.h"

#include <QImage>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

using namespace solvandra;

// Building one simulation cube (done once per type and process).
static void buildCube(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VisionService::makeCubeData(VisionSimulationType::dueteranomaly));
}
BENCHMARK(buildCube)->Unit(benchmark::kMillisecond);

// The worst case: every pixel a different colour, scattered over the whole colour cube, so that
// no two neighbours share cube cells or cache lines. The colour of pixel i is a fixed-seed
// bijection of i on 24 bits (odd multipliers and xor-shifts), so no colour repeats.
QImage scattered(int width, int height)
{
    std::mt19937 random(20261215);
    const std::uint32_t a = random() | 1, b = random() | 1, mask = 0xffffff;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = (std::uint32_t(y * width + x) * a) & mask;
            v ^= v >> 11;
            v = (v * b) & mask;
            v ^= v >> 13;
            row[x] = 0xff000000u | v;
        }
    }
    return image;
}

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

// The worst case through the thread pool, as the application filters, and on one thread.
static void filterScattered(benchmark::State& state)
{
    filter(state, scattered(1920, 1080), QThread::idealThreadCount());
}
BENCHMARK(filterScattered)->UseRealTime()->Unit(benchmark::kMillisecond);

static void filterScatteredOneThread(benchmark::State& state) { filter(state, scattered(1920, 1080), 1); }
BENCHMARK(filterScatteredOneThread)->Unit(benchmark::kMillisecond);

// Every colour inside the one cube cell at black (components 0 to 3), scattered as above: every
// cube read comes from the level-1 cache, so this is the filter's arithmetic alone, the bound
// for any order of the same work over the whole cube.
static void filterOneCellOneThread(benchmark::State& state)
{
    QImage image = scattered(1920, 1080);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] &= 0xff030303u;
    }
    filter(state, image, 1);
}
BENCHMARK(filterOneCellOneThread)->Unit(benchmark::kMillisecond);

// A smooth gradient (neighbours share cube cells: the cache is kind to it), for comparison.
static void filterGradientOneThread(benchmark::State& state) { filter(state, gradient(400, 300), 1); }
BENCHMARK(filterGradientOneThread)->Unit(benchmark::kMillisecond);

// What the Lens shows at zoom 4: a 101 x 75 capture, every pixel a 4 x 4 block.
static void filterLensImage(benchmark::State& state)
{
    filter(state, gradient(101, 75).scaled(404, 300, Qt::IgnoreAspectRatio, Qt::FastTransformation), 1);
}
BENCHMARK(filterLensImage)->Unit(benchmark::kMillisecond);

namespace {

// The yardstick: a plain 3 x 3 float matrix per pixel, the least any colour map of every pixel
// costs, into a new image as the filter gives one. Vectorised with the instructions the filter
// uses (AVX2, eight pixels a step); a scalar loop finishes each row.
constexpr float matrix[9] = {0.567f, 0.433f, 0.0f, 0.558f, 0.442f, 0.0f, 0.0f, 0.242f, 0.758f};

QRgb matrixPixel(QRgb pixel)
{
    // Truncation after adding a half, as the filter converts.
    const auto toByte = [](float v) {
        return std::clamp(int(v * 255.0f + 0.5f), 0, 255); // NOLINT(bugprone-incorrect-roundings)
    };
    const float r = float(qRed(pixel)) * (1.0f / 255.0f), g = float(qGreen(pixel)) * (1.0f / 255.0f),
                b = float(qBlue(pixel)) * (1.0f / 255.0f);
    return qRgb(toByte(matrix[0] * r + matrix[1] * g + matrix[2] * b),
                toByte(matrix[3] * r + matrix[4] * g + matrix[5] * b),
                toByte(matrix[6] * r + matrix[7] * g + matrix[8] * b));
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels: channels to floats, the matrix, back to bytes.
__attribute__((target("avx2"), always_inline)) inline __m256i byte256(__m256 v)
{
    const __m256i i =
        _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
    return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

__attribute__((target("avx2"), always_inline)) inline __m256i matrixRow256(const float* m, __m256 r, __m256 g, __m256 b)
{
    return byte256(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(m[0]), r), _mm256_mul_ps(_mm256_set1_ps(m[1]), g)),
                      _mm256_mul_ps(_mm256_set1_ps(m[2]), b)));
}

__attribute__((target("avx2"))) int matrix256(const QRgb* in, QRgb* out, int width)
{
    const __m256i byteMask = _mm256_set1_epi32(0xff);
    const __m256 scale = _mm256_set1_ps(1.0f / 255.0f);
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256 r = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, 16), byteMask)), scale);
        const __m256 g = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, 8), byteMask)), scale);
        const __m256 b = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(p, byteMask)), scale);
        const __m256i o = _mm256_or_si256(_mm256_or_si256(alpha, _mm256_slli_epi32(matrixRow256(matrix, r, g, b), 16)),
                                          _mm256_or_si256(_mm256_slli_epi32(matrixRow256(matrix + 3, r, g, b), 8),
                                                          matrixRow256(matrix + 6, r, g, b)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), o);
    }
    return x;
}
#endif

QImage matrixApply(const QImage& image)
{
    QImage result(image.size(), image.format());
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        int x = 0;
#if defined(__x86_64__) || defined(__i386__)
        x = avx2 ? matrix256(in, out, image.width()) : 0;
#endif
        for (; x < image.width(); ++x)
            out[x] = matrixPixel(in[x]);
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work> double seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The headline: the worst case (1920 x 1080, every pixel a different, scattered colour) on one
// thread, against the vectorised matrix and a memcpy of the same bytes, in alternating blocks so
// all three see the same machine. Medians over the blocks, in megapixels a second; `vs_matrix`
// and `vs_memcpy` are the medians of the per-block ratios of the filter's speed to theirs.
static void filterAgainstYardsticks(benchmark::State& state)
{
    const QImage image = scattered(1920, 1080);
    const int before = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const auto filter = VisionService::shared().filter(VisionSimulationType::tritanopia);
    // The vectorised yardstick must do the whole work: every pixel as the scalar loop gives it.
    const QImage byMatrix = matrixApply(image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (byMatrix.pixel(x, y) != matrixPixel(image.pixel(x, y))) {
                state.SkipWithError("the vectorised matrix differs from the scalar one");
                return;
            }
    QImage copy(image.size(), image.format());
    const std::size_t bytes = std::size_t(image.sizeInBytes());
    constexpr int blocks = 21, perBlock = 5;
    const double pixels = double(image.width()) * image.height() * perBlock;
    std::vector<double> ours, matrixSpeed, copySpeed, vsMatrix, vsMemcpy;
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
            const double c = seconds([&] {
                for (int i = 0; i < perBlock; ++i) {
                    std::memcpy(copy.bits(), image.constBits(), bytes);
                    benchmark::ClobberMemory();
                }
            });
            ours.push_back(pixels / a / 1e6);
            matrixSpeed.push_back(pixels / b / 1e6);
            copySpeed.push_back(pixels / c / 1e6);
            vsMatrix.push_back(b / a);
            vsMemcpy.push_back(c / a);
        }
    }
    QThreadPool::globalInstance()->setMaxThreadCount(before);
    state.counters["filter_MPps"] = median(ours);
    state.counters["matrix_MPps"] = median(matrixSpeed);
    state.counters["memcpy_MPps"] = median(copySpeed);
    state.counters["vs_matrix"] = median(vsMatrix);
    state.counters["vs_memcpy"] = median(vsMemcpy);
}
BENCHMARK(filterAgainstYardsticks)->Iterations(1)->Unit(benchmark::kMillisecond);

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
