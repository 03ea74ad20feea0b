#include "services/ColorConversion.h"

#include "platform/DisplayProfile.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace solvandra {

namespace {

struct ProfileDeleter {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileDeleter>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

struct ToneCurveDeleter {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using ToneCurve = std::unique_ptr<cmsToneCurve, ToneCurveDeleter>;

constexpr cmsCIExyY d65{0.3127, 0.3290, 1.0};

Profile makeRgbProfile(const cmsCIExyYTRIPLE& primaries, double gamma)
{
    ToneCurve curve(cmsBuildGamma(nullptr, gamma));
    if (!curve)
        return {};
    cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
    return Profile(cmsCreateRGBProfile(&d65, &primaries, curves));
}

Profile makeTargetProfile(ColorSpaceType type)
{
    switch (type) {
    case ColorSpaceType::srgb:
        return Profile(cmsCreate_sRGBProfile());
    case ColorSpaceType::adobe:
        return makeRgbProfile({{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, 563.0 / 256.0);
    case ColorSpaceType::generic:
        return makeRgbProfile({{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}}, 1.0);
    case ColorSpaceType::native:
        break;
    }
    return {};
}

// A display's profile when it is a usable RGB profile.
Profile openDisplayProfile(const QByteArray& bytes = DisplayProfile::data())
{
    if (bytes.isEmpty())
        return {};
    Profile profile(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
    if (!profile || cmsGetColorSpace(profile.get()) != cmsSigRgbData
        || !cmsIsIntentSupported(profile.get(), INTENT_PERCEPTUAL, LCMS_USED_AS_INPUT))
        return {};
    return profile;
}

Profile sourceProfile()
{
    Profile display = openDisplayProfile();
    return display ? std::move(display) : Profile(cmsCreate_sRGBProfile());
}

// What converting into a space takes: nothing when the pixels are in that space already, a
// transform otherwise (null when none could be made).
struct Conversion {
    bool identity = false;
    cmsHTRANSFORM transform = nullptr;
};

class TransformCache {
public:
    // outputFormat: the Little CMS format of the converted pixels (float or 8-bit RGB).
    explicit TransformCache(cmsUInt32Number outputFormat) : outputFormat_(outputFormat) {}

    // Runs `use` with the conversion into `target`, under the lock so that a rebuild never frees
    // a transform in use.
    template <class F> void with(ColorSpaceType target, F&& use)
    {
        std::lock_guard lock(mutex_);
        const int generation = DisplayProfile::generation();
        Entry& entry = entries_[size_t(target)];
        if (!entry.built || entry.generation != generation) {
            // A display without a profile shows sRGB: reading it in sRGB converts nothing, and a
            // round trip through the transform would only add noise to the captured values.
            entry.identity = target == ColorSpaceType::srgb && !openDisplayProfile();
            entry.transform = entry.identity ? Transform() : build(target, outputFormat_);
            entry.generation = generation;
            entry.built = true;
        }
        use(Conversion{entry.identity, entry.transform.get()});
    }

private:
    static Transform build(ColorSpaceType target, cmsUInt32Number outputFormat)
    {
        Profile source = sourceProfile();
        Profile destination = makeTargetProfile(target);
        if (!source || !destination)
            return {};
        // No one-pixel cache: the transform may be used from a background thread too.
        return Transform(cmsCreateTransform(source.get(), TYPE_RGB_8, destination.get(), outputFormat,
                                            INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    }

    struct Entry {
        bool identity = false;
        Transform transform;
        int generation = 0;
        bool built = false;
    };
    cmsUInt32Number outputFormat_;
    std::mutex mutex_;
    std::array<Entry, 4> entries_;
};

TransformCache& transforms()
{
    static TransformCache cache(TYPE_RGB_FLT);
    return cache;
}

// 8-bit in and out lets Little CMS precompute the whole conversion: far quicker for images.
TransformCache& bytewiseTransforms()
{
    static TransformCache cache(TYPE_RGB_8);
    return cache;
}

float clipped(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

} // namespace

void convertDevicePixels(const uint8_t* rgb, std::size_t count, ColorSpaceType target, float* out)
{
    if (count == 0)
        return;
    bool done = false;
    if (target != ColorSpaceType::native) {
        transforms().with(target, [&](Conversion conversion) {
            if (conversion.identity || !conversion.transform)
                return;
            cmsDoTransform(conversion.transform, rgb, out, cmsUInt32Number(count));
            done = true;
        });
    }
    if (!done) {
        // Native, the display's own space, or a space that could not be built: the components
        // as captured.
        for (std::size_t i = 0; i < count * 3; ++i)
            out[i] = rgb[i] / 255.0f;
        return;
    }
    for (std::size_t i = 0; i < count * 3; ++i)
        out[i] = clipped(out[i]);
}

void convertDevicePixels(const uint8_t* rgb, std::size_t count, ColorSpaceType target, uint8_t* out)
{
    if (count == 0)
        return;
    bool done = false;
    if (target != ColorSpaceType::native) {
        bytewiseTransforms().with(target, [&](Conversion conversion) {
            if (conversion.identity || !conversion.transform)
                return;
            cmsDoTransform(conversion.transform, rgb, out, cmsUInt32Number(count));
            done = true;
        });
    }
    if (!done)
        std::copy(rgb, rgb + count * 3, out);
}

Color convertDevicePixel(uint8_t red, uint8_t green, uint8_t blue, ColorSpaceType target)
{
    if (target == ColorSpaceType::native)
        return {Color::Space::display, red / 255.0, green / 255.0, blue / 255.0};
    bool identity = false;
    transforms().with(target, [&](Conversion conversion) { identity = conversion.identity; });
    if (identity)
        return {colorSpace(target), red / 255.0, green / 255.0, blue / 255.0};
    // The Lens converts its centre pixel fifteen times a second, mostly the same one: the last
    // conversion is kept (per thread, for the same display profile).
    struct Last {
        std::array<uint8_t, 3> pixel;
        ColorSpaceType target;
        int generation;
        Color color;
    };
    thread_local std::optional<Last> last;
    const int generation = DisplayProfile::generation();
    const std::array<uint8_t, 3> pixel{red, green, blue};
    if (last && last->pixel == pixel && last->target == target && last->generation == generation)
        return last->color;
    float converted[3];
    convertDevicePixels(pixel.data(), 1, target, converted);
    const Color color(colorSpace(target), converted[0], converted[1], converted[2]);
    last = Last{pixel, target, generation, color};
    return color;
}

QString displayProfileDescription() { return displayProfileDescription(0); }

QString displayProfileDescription(int screen)
{
    Profile profile = openDisplayProfile(DisplayProfile::data(screen));
    if (!profile)
        return {};
    const cmsUInt32Number size = cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (size == 0)
        return {};
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", text.data(), size);
    return QString::fromWCharArray(text.data()).trimmed();
}

} // namespace solvandra
