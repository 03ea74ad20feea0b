#include "services/ColorCubeFilter.h"

#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SOLVANDRA_CUBE_AVX2 1
#endif

namespace solvandra {

namespace {

// Where an 8-bit value falls along one axis: the byte offset of the entry below it in the cube
// and the fraction of the way to the next one.
struct AxisStep {
    std::uint32_t offset = 0;
    float fraction = 0;
};

struct Steps {
    std::array<AxisStep, 256> red, green, blue;
};

Steps axisSteps(int dimension)
{
    Steps steps;
    const std::uint32_t entry = 4 * sizeof(float);
    for (int v = 0; v < 256; ++v) {
        const float position = float(v) * float(dimension - 1) / 255.0f;
        const int lower = std::min(int(position), dimension - 2);
        const float fraction = position - float(lower);
        const auto index = static_cast<std::uint32_t>(lower);
        steps.red[size_t(v)] = {index * entry, fraction};
        steps.green[size_t(v)] = {index * std::uint32_t(dimension) * entry, fraction};
        steps.blue[size_t(v)] = {index * std::uint32_t(dimension * dimension) * entry, fraction};
    }
    return steps;
}

int toByte(float value) { return std::clamp(int(value * 255.0f + 0.5f), 0, 255); }

// One row of pixels; the cube's entries are four floats each, red varying fastest.
struct Row {
    const QRgb* in;
    QRgb* out;
    int width;
};

// Four floats as one SIMD value (GCC and Clang vector extension).
using Lanes = float __attribute__((vector_size(16)));

Lanes load(const char* entry)
{
    Lanes lanes;
    std::memcpy(&lanes, entry, sizeof lanes);
    return lanes;
}

Lanes lerp(Lanes from, Lanes to, float fraction) { return from + (to - from) * fraction; }

// The pixel's colour through the cube: red first between the eight entries around it, then
// green, then blue. Every SIMD path below computes exactly this, in the same order.
QRgb mapPixel(const char* cube, const Steps& steps, std::size_t greenStride, std::size_t blueStride, QRgb pixel,
              bool opaque)
{
    const AxisStep& r = steps.red[size_t(qRed(pixel))];
    const AxisStep& g = steps.green[size_t(qGreen(pixel))];
    const AxisStep& b = steps.blue[size_t(qBlue(pixel))];
    const char* c000 = cube + r.offset + g.offset + b.offset;
    const char* c001 = c000 + blueStride;
    const Lanes x00 = lerp(load(c000), load(c000 + 16), r.fraction);
    const Lanes x10 = lerp(load(c000 + greenStride), load(c000 + greenStride + 16), r.fraction);
    const Lanes x01 = lerp(load(c001), load(c001 + 16), r.fraction);
    const Lanes x11 = lerp(load(c001 + greenStride), load(c001 + greenStride + 16), r.fraction);
    const Lanes mapped = lerp(lerp(x00, x10, g.fraction), lerp(x01, x11, g.fraction), b.fraction);
    return qRgba(toByte(mapped[0]), toByte(mapped[1]), toByte(mapped[2]), opaque ? 255 : qAlpha(pixel));
}

void mapRowPortable(const char* cube, const Steps& steps, std::size_t greenStride, std::size_t blueStride, Row row,
                    bool opaque)
{
    QRgb previousIn = 0;
    QRgb previousOut = 0;
    bool havePrevious = false;
    for (int x = 0; x < row.width; ++x) {
        const QRgb pixel = row.in[x];
        // A magnified image repeats every pixel: the same input gives the same output.
        if (!havePrevious || pixel != previousIn) {
            previousOut = mapPixel(cube, steps, greenStride, blueStride, pixel, opaque);
            previousIn = pixel;
            havePrevious = true;
        }
        row.out[x] = previousOut;
    }
}

#ifdef SOLVANDRA_CUBE_AVX2
// Two cube entries in one register, the first in the low half.
__attribute__((target("avx2"), always_inline)) inline __m256 pair(const char* low, const char* high)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(reinterpret_cast<const float*>(low))),
                                _mm_loadu_ps(reinterpret_cast<const float*>(high)), 1);
}

// The same arithmetic with the two entries along blue side by side in one 256-bit register:
// half the instructions per pixel, and bit for bit the portable result (no fused multiply-adds).
__attribute__((target("avx2"))) void mapRowAvx2(const char* cube, const Steps& steps, std::size_t greenStride,
                                                std::size_t blueStride, Row row, bool opaque)
{
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi32(255);
    const __m128i gather = _mm_setr_epi8(8, 4, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    QRgb previousIn = 0;
    QRgb previousOut = 0;
    bool havePrevious = false;
    for (int x = 0; x < row.width; ++x) {
        const QRgb pixel = row.in[x];
        if (havePrevious && pixel == previousIn) {
            row.out[x] = previousOut;
            continue;
        }
        const AxisStep& r = steps.red[size_t(qRed(pixel))];
        const AxisStep& g = steps.green[size_t(qGreen(pixel))];
        const AxisStep& b = steps.blue[size_t(qBlue(pixel))];
        const char* c = cube + r.offset + g.offset + b.offset;
        // Low half blue below, high half blue above; a for red below, b for red above.
        const __m256 a0 = pair(c, c + blueStride);
        const __m256 b0 = pair(c + 16, c + blueStride + 16);
        const __m256 a1 = pair(c + greenStride, c + greenStride + blueStride);
        const __m256 b1 = pair(c + greenStride + 16, c + greenStride + blueStride + 16);
        const __m256 fr = _mm256_broadcast_ss(&r.fraction);
        const __m256 fg = _mm256_broadcast_ss(&g.fraction);
        const __m256 x0 = _mm256_add_ps(a0, _mm256_mul_ps(_mm256_sub_ps(b0, a0), fr)); // x00 | x01
        const __m256 x1 = _mm256_add_ps(a1, _mm256_mul_ps(_mm256_sub_ps(b1, a1), fr)); // x10 | x11
        const __m256 y = _mm256_add_ps(x0, _mm256_mul_ps(_mm256_sub_ps(x1, x0), fg));
        const __m128 y0 = _mm256_castps256_ps128(y);
        const __m128 y1 = _mm256_extractf128_ps(y, 1);
        const __m128 m = _mm_add_ps(y0, _mm_mul_ps(_mm_sub_ps(y1, y0), _mm_broadcast_ss(&b.fraction)));
        __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(m, scale), half));
        bytes = _mm_min_epi32(_mm_max_epi32(bytes, zero), top);
        const auto rgb = static_cast<QRgb>(_mm_cvtsi128_si32(_mm_shuffle_epi8(bytes, gather)));
        previousOut = rgb | (opaque ? 0xff000000u : (pixel & 0xff000000u));
        previousIn = pixel;
        havePrevious = true;
        row.out[x] = previousOut;
    }
}
#endif

using RowMapper = void (*)(const char*, const Steps&, std::size_t, std::size_t, Row, bool);

RowMapper rowMapper()
{
#ifdef SOLVANDRA_CUBE_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return mapRowAvx2;
#endif
    return mapRowPortable;
}

} // namespace

QImage ColorCubeFilter::apply(const QImage& image) const
{
    const int n = cube_ ? cube_->dimension : 0;
    if (image.isNull() || n < 2 || cube_->entries.size() != size_t(n) * n * n * 4)
        return image;

    const bool opaque = image.format() == QImage::Format_RGB32;
    const QImage source = opaque ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), source.format());
    if (result.isNull())
        return image;
    result.setDevicePixelRatio(image.devicePixelRatio());

    // Everything a band of rows needs, shared with the pool's threads: a task that starts late
    // finds no band left and touches nothing.
    struct Job {
        Steps steps;
        const char* cube;
        std::size_t greenStride, blueStride;
        RowMapper map;
        const uchar* in;
        uchar* out;
        qsizetype inStride, outStride;
        int width, height, bands;
        bool opaque;
        std::atomic<int> next{0};
        int finished = 0;
        std::mutex mutex;
        std::condition_variable allFinished;

        void mapRows(int from, int to) const
        {
            for (int y = from; y < to; ++y) {
                const auto* inRow = reinterpret_cast<const QRgb*>(in + y * inStride);
                auto* outRow = reinterpret_cast<QRgb*>(out + y * outStride);
                // Rows repeat in a magnified image: a row like the one above it has its result.
                if (y > from && std::memcmp(inRow, in + (y - 1) * inStride, size_t(width) * sizeof(QRgb)) == 0) {
                    std::memcpy(outRow, out + (y - 1) * outStride, size_t(width) * sizeof(QRgb));
                    continue;
                }
                map(cube, steps, greenStride, blueStride, {inRow, outRow, width}, opaque);
            }
        }
        // Takes bands until none is left.
        void work()
        {
            for (int band = next++; band < bands; band = next++) {
                mapRows(height * band / bands, height * (band + 1) / bands);
                std::lock_guard lock(mutex);
                if (++finished == bands)
                    allFinished.notify_all();
            }
        }
    };
    auto job = std::make_shared<Job>();
    job->steps = axisSteps(n);
    job->cube = reinterpret_cast<const char*>(cube_->entries.data());
    job->greenStride = std::size_t(n) * 4 * sizeof(float);
    job->blueStride = std::size_t(n) * n * 4 * sizeof(float);
    job->map = rowMapper();
    job->in = source.constBits();
    job->out = result.bits();
    job->inStride = source.bytesPerLine();
    job->outStride = result.bytesPerLine();
    job->width = source.width();
    job->height = source.height();
    job->opaque = opaque;

    // Large images in bands, this thread working along with the application's thread pool, as
    // Qt's own image conversions do; every pixel comes out the same either way.
    QThreadPool* pool = QThreadPool::globalInstance();
    const qint64 pixels = qint64(job->width) * job->height;
    job->bands = pixels < (qint64(1) << 16)
        ? 1
        : std::clamp(std::min(pool->maxThreadCount(), 8), 1, std::max(1, job->height / 16));
    for (int helper = 1; helper < job->bands; ++helper)
        pool->start([job] { job->work(); });
    job->work();
    std::unique_lock lock(job->mutex);
    job->allFinished.wait(lock, [&] { return job->finished == job->bands; });
    return result;
}

} // namespace solvandra
