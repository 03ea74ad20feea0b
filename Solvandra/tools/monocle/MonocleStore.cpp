#include "tools/monocle/MonocleStore.h"

#include "common/Notifier.h"
#include "base/Clock.h"
#include "base/DefaultsJson.h"
#include "base/Diagnostics.h"
#include "platform/PointerSource.h"
#include "platform/Screens.h"
#include "services/CaptureConfig.h"
#include "services/CaptureLoop.h"
#include "services/MouseLocationPublisher.h"
#include "services/ScreenService.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace solvandra {

template struct DefaultsCoding<MonocleShape>;

namespace {

// A hand-edited or damaged settings file must give numbers the Monocle can use: one that is not
// a number reads as the default, one outside its range as the nearest bound. A zoom below 1
// would otherwise reach the capture as a whole zoom of 0.
double readClamped(const DefaultsKey<double>& key, double lowest, double highest)
{
    const double stored = key.read();
    if (!std::isfinite(stored))
        return key.defaultValue();
    return std::clamp(stored, lowest, highest);
}

// The whole part of a zoom, as the capture uses it; at least 1.
std::int64_t wholeZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom < 1)
        return 1;
    return static_cast<std::int64_t>(std::min(zoom, MonocleStore::maxZoom));
}

} // namespace

// MARK: - Settings

const DefaultsKey<double>& MonocleStore::Keys::sizeLevel()
{
    static const DefaultsKey<double> key("monocle.sizeLevel", 3.0);
    return key;
}
const DefaultsKey<double>& MonocleStore::Keys::shade()
{
    static const DefaultsKey<double> key("monocle.shade", 0.5);
    return key;
}
const DefaultsKey<bool>& MonocleStore::Keys::hasShade()
{
    static const DefaultsKey<bool> key("monocle.hasShade", false);
    return key;
}
const DefaultsKey<double>& MonocleStore::Keys::zoom()
{
    static const DefaultsKey<double> key("monocle.zoom", 1.0);
    return key;
}
const DefaultsKey<MonocleShape>& MonocleStore::Keys::shape()
{
    static const DefaultsKey<MonocleShape> key("monocle.shape", MonocleShape::circle);
    return key;
}
const DefaultsKey<bool>& MonocleStore::Keys::infoVisible()
{
    static const DefaultsKey<bool> key("monocle.infoVisible", false);
    return key;
}

// MARK: - Life cycle

MonocleStore::MonocleStore()
{
    isActive = false;
    isPinned = false;
    isInfoVisible = Keys::infoVisible().read();
    hasShade = Keys::hasShade().read();
    shade = readClamped(Keys::shade(), 0, 1);
    location = PointerSource::shared().mouseLocation();
    mouseLocation = PointerSource::shared().mouseLocation();
    zoom = readClamped(Keys::zoom(), 1, maxZoom);
    sizeLevel = readClamped(Keys::sizeLevel(), 1, maxSizeLevel);
    shape = Keys::shape().read();
    image_ = std::nullopt;
    color_ = std::nullopt;
    start();

    // From now on every assignment is announced, the first delivery is the current value.
    auto initial = std::make_shared<bool>(true);
    pinningHook_ = isPinned.sink([this, initial](const bool& pinned) {
        if (std::exchange(*initial, false))
            return;
        pinningChanged(pinned);
    });
}

MonocleStore::~MonocleStore()
{
    teardown();
    pinningHook_.cancel();
    printDeinit(typeid(*this));
}

void MonocleStore::start()
{
    teardown();
    std::vector<Cancellable> list;
    list.push_back(location.sink([this](const Point& to) { followScreen(to); }));
    list.push_back(captureLoop([](std::function<void()> fn) { return Clock::shared().every(captureInterval, fn); },
                               objectWillChange.publisher(), [this] { return capture(); }));
    list.push_back(MouseLocationPublisher().sink([this](Point to) { mouseMoved(to); }));
    subscriptions_ = std::move(list);
}

void MonocleStore::teardown()
{
    if (!subscriptions_)
        return;
    for (auto& subscription : *subscriptions_)
        subscription.cancel();
    subscriptions_.reset();
}

void MonocleStore::save() const
{
    Keys::sizeLevel().write(sizeLevel.get());
    Keys::infoVisible().write(isInfoVisible.get());
    Keys::shade().write(shade.get());
    Keys::hasShade().write(hasShade.get());
    Keys::shape().write(shape.get());
    Keys::zoom().write(zoom.get());
}

void MonocleStore::reset()
{
    location = PointerSource::shared().mouseLocation();
    mouseLocation = PointerSource::shared().mouseLocation();
    zoom = Keys::zoom().defaultValue();
    shade = Keys::shade().defaultValue();
    hasShade = Keys::hasShade().defaultValue();
    sizeLevel = Keys::sizeLevel().defaultValue();
    shape = Keys::shape().defaultValue();
    isPinned = false;
    isInfoVisible = Keys::infoVisible().defaultValue();
}

void MonocleStore::resetSettings()
{
    Keys::sizeLevel().writeDefault();
    Keys::shade().writeDefault();
    Keys::hasShade().writeDefault();
    Keys::zoom().writeDefault();
    Keys::shape().writeDefault();
    Keys::infoVisible().writeDefault();
}

// MARK: - Derived values

bool MonocleStore::showsGridOverlay() const { return zoom.get() >= 4 && isInfoVisible.get(); }

Size MonocleStore::monocleSize() const
{
    if (window.expired())
        return {0, 0};
    const double level = std::isfinite(sizeLevel.get()) ? std::clamp(sizeLevel.get(), 1.0, maxSizeLevel) : 1;
    const double s = std::floor(level);
    if (shape.get() == MonocleShape::rectangle)
        return {s * 150 + 1, s * 80 + 1};
    return {s * 100 + 1, s * 100 + 1};
}

Point MonocleStore::locationInWindow() const
{
    const auto monocle = window.lock();
    if (!monocle)
        return {0, 0};
    const Rect frame = monocle->frame();
    return {std::floor(location->x - frame.minX()), std::floor(frame.maxY() - location->y)};
}

// MARK: - Following the pointer

void MonocleStore::mouseMoved(Point to)
{
    mouseLocation = to;
    if (!isPinned.get())
        location = to;
    capture();
}

void MonocleStore::followScreen(Point to)
{
    const auto monocle = window.lock();
    if (!monocle)
        return;
    // Only the plain frame test: a point on a screen's top edge leaves the window where it is.
    for (const ScreenInfo& screen : Screens::list()) {
        if (!screen.frame.contains(to))
            continue;
        if (monocle->frame() != screen.frame)
            monocle->setFrame(screen.frame, false);
        return;
    }
}

void MonocleStore::pinningChanged(bool pinned)
{
    Notifier::shared().show(
        3, Notifier::iconNotice("monocle-tool", Notifier::labelledValue("Pinning is", pinned ? "ON" : "OFF")));
}

bool MonocleStore::capture()
{
    const auto monocle = window.lock();
    if (!monocle)
        return true; // a window may come without a word from the store: look again
    // The image and the colour under its centre come from one read of the screen.
    CaptureConfig config;
    config.center = mouseLocation.get();
    config.size = monocleSize();
    config.zoom = wholeZoom(zoom.get());
    config.windowId = monocle->windowNumber();
    config.imageOptions = WindowImageOption::nominalResolution | WindowImageOption::shouldBeOpaque;
    // The same request again reads the screen only when something below changed since.
    ScreenService& screen = ScreenService::shared();
    if (lastCapture_ == config && !screen.changedSince(captureStamp_, config))
        return false;
    captureStamp_ = screen.changeStamp();
    lastCapture_ = config;
    auto frame = screen.captureImageAndColor(config, ColorSpaceType::srgb);
    image_ = std::move(frame.image);
    // Where nothing readable lies the colour is unknown, not black.
    color_ = frame.centerColor;
    return true;
}

} // namespace solvandra
