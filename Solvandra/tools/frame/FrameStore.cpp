#include "tools/frame/FrameStore.h"

#include "common/Notifier.h"
#include "base/DefaultsJson.h"
#include "base/GeometryJson.h"
#include "base/Diagnostics.h"
#include "platform/Screens.h"
#include "services/ScreenService.h"

#include <cmath>

namespace solvandra {

template struct DefaultsCoding<CornerType>;
template struct DefaultsCoding<FrameMode>;

namespace {

template <class T> DefaultsKey<T> makeKey(const char* name, T defaultValue)
{
    return DefaultsKey<T>(QStringLiteral("frame.") + QLatin1String(name), std::move(defaultValue));
}

// Counts and widths come from a text in the settings file, which may say "nan" or "inf": such a
// value reads as the key's default.
double readFinite(const DefaultsKey<double>& key)
{
    const double value = key.read();
    return std::isfinite(value) ? value : key.defaultValue();
}

// The largest window side the window system takes.
constexpr double largestSide = 32767;

bool isUsableSide(double side) { return std::isfinite(side) && side > 0 && side <= largestSide; }

// A stored size the window cannot take (not finite, not positive, or beyond what the window
// system can show) reads as the default; so does one far larger than the screens, which only a
// damaged file holds and whose window would take gigabytes.
Size readSize()
{
    const Size size = FrameStore::Keys::size().read();
    const Size largest = Screens::largestWindowSize();
    if (isUsableSide(size.width) && isUsableSide(size.height) && size.width <= largest.width
        && size.height <= largest.height)
        return size;
    return FrameStore::Keys::size().defaultValue();
}

bool containsRect(const Rect& outer, const Rect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY()
        && inner.maxY() <= outer.maxY();
}

} // namespace

// MARK: - Settings

const DefaultsKey<double>& FrameStore::Keys::rows()
{
    static const auto key = makeKey<double>("rows", 1);
    return key;
}

const DefaultsKey<double>& FrameStore::Keys::columns()
{
    static const auto key = makeKey<double>("columns", 1);
    return key;
}

const DefaultsKey<double>& FrameStore::Keys::gutter()
{
    static const auto key = makeKey<double>("gutter", 20);
    return key;
}

const DefaultsKey<double>& FrameStore::Keys::goldenDivisions()
{
    static const auto key = makeKey<double>("goldenDivisions", 5);
    return key;
}

const DefaultsKey<CornerType>& FrameStore::Keys::goldenGridCorner()
{
    static const auto key = makeKey("goldenGridCorner", CornerType::topLeft);
    return key;
}

const DefaultsKey<bool>& FrameStore::Keys::thickBorder()
{
    static const auto key = makeKey("thickBorder", false);
    return key;
}

const DefaultsKey<bool>& FrameStore::Keys::overlay()
{
    static const auto key = makeKey("overlay", true);
    return key;
}

const DefaultsKey<FrameMode>& FrameStore::Keys::mode()
{
    static const auto key = makeKey("mode", FrameMode::grid);
    return key;
}

const DefaultsKey<Size>& FrameStore::Keys::size()
{
    static const auto key = makeKey("size", Size{400, 300});
    return key;
}

const DefaultsKey<std::vector<CustomPreset>>& FrameStore::Keys::customPresets()
{
    static const auto key = makeKey("customPresets", std::vector<CustomPreset>{});
    return key;
}

// MARK: - Life cycle

FrameStore::FrameStore()
    : rows(readFinite(Keys::rows()), &objectWillChange),
      columns(readFinite(Keys::columns()), &objectWillChange),
      gutter(readFinite(Keys::gutter()), &objectWillChange),
      goldenDivisions(readFinite(Keys::goldenDivisions()), &objectWillChange),
      goldenGridCorner(Keys::goldenGridCorner().read(), &objectWillChange),
      hasThickBorder(Keys::thickBorder().read(), &objectWillChange),
      hasOverlay(Keys::overlay().read(), &objectWillChange),
      mode(Keys::mode().read(), &objectWillChange),
      frame(initialFrame(readSize()), &objectWillChange),
      customPresets(Keys::customPresets().read(), &objectWillChange)
{
    // Views bound to the store redraw when the save-preset dialog's state changes.
    subscriptions_.push_back(
        createPreset.objectWillChange.sink([this](const Void&) { objectWillChange.send(Void{}); }));
    subscriptions_.push_back(
        recordingConfig.objectWillChange.sink([this](const Void&) { objectWillChange.send(Void{}); }));
    // The window follows the mode once the change that caused it has returned; the current mode
    // too, on the next pass.
    subscriptions_.push_back(mode.publisher().receiveOnMain().sink([this](FrameMode value) { modeChanged(value); }));
}

FrameStore::~FrameStore()
{
    subscriptions_.clear();
    printDeinit(typeid(*this));
}

void FrameStore::cancelSubscriptions()
{
    for (auto& subscription : subscriptions_)
        subscription.cancel();
    subscriptions_.clear();
}

Rect FrameStore::initialFrame(Size size)
{
    // On the screen the user works on; without any screen, from the origin of the screen space.
    const auto main = ScreenService::shared().mainScreen();
    const Point origin = main ? main->frame.origin : Point{};
    return Rect(Point{origin.x + frameOriginOffset.x, origin.y + frameOriginOffset.y}, size);
}

double FrameStore::aspectRatio() const { return frame->size.width / std::max(frame->size.height, 1.0); }

Size FrameStore::cellSize() const { return {frame->size.width / columns.get(), frame->size.height / rows.get()}; }

void FrameStore::save() const
{
    Keys::size().write(frame->size);
    Keys::rows().write(rows);
    Keys::columns().write(columns);
    Keys::goldenDivisions().write(goldenDivisions);
    Keys::goldenGridCorner().write(goldenGridCorner);
    Keys::gutter().write(gutter);
    Keys::mode().write(mode);
    Keys::overlay().write(hasOverlay);
    Keys::thickBorder().write(hasThickBorder);
    Keys::customPresets().write(customPresets);
}

void FrameStore::reset()
{
    rows = Keys::rows().defaultValue();
    columns = Keys::columns().defaultValue();
    gutter = Keys::gutter().defaultValue();
    goldenDivisions = Keys::goldenDivisions().defaultValue();
    goldenGridCorner = Keys::goldenGridCorner().defaultValue();
    mode = Keys::mode().defaultValue();
    hasThickBorder = Keys::thickBorder().defaultValue();
    hasOverlay = Keys::overlay().defaultValue();
    frame = initialFrame(Keys::size().defaultValue());
    // Resetting the Frame deletes the user's presets: the tool saves right after a reset.
    customPresets = Keys::customPresets().defaultValue();
    if (auto handle = window.lock())
        handle->setWindowFrame(frame, true);
    createPreset.name = QString();
    createPreset.isNameValid = false;
}

void FrameStore::resetSettings()
{
    Keys::rows().writeDefault();
    Keys::columns().writeDefault();
    Keys::gutter().writeDefault();
    Keys::goldenDivisions().writeDefault();
    Keys::goldenGridCorner().writeDefault();
    Keys::thickBorder().writeDefault();
    Keys::overlay().writeDefault();
    Keys::mode().writeDefault();
    Keys::size().writeDefault();
    Keys::customPresets().writeDefault();
}

// MARK: - Window shape and presets

void FrameStore::modeChanged(FrameMode to)
{
    auto handle = window.lock();
    if (!handle)
        return;
    switch (to) {
    case FrameMode::goldenGrid:
        // A square frame counts as vertical.
        applyGoldenAspect(*handle, frame->width() > frame->height() ? Axis::horizontal : Axis::vertical, true);
        break;
    case FrameMode::grid:
        handle->setAspectRatio(std::nullopt);
        break;
    }
}

void FrameStore::applyGoldenAspect(FrameWindowHandle& handle, Axis axis, bool animated)
{
    const Rect current = handle.windowFrame();
    Size size;
    if (axis == Axis::horizontal) {
        handle.setAspectRatio(Size{goldenRatio, 1});
        size = {current.height() * goldenRatio, current.height()};
    } else {
        handle.setAspectRatio(Size{1, goldenRatio});
        size = {current.width(), current.width() * goldenRatio};
    }
    // The origin is the bottom left corner: the window grows to the right or upwards.
    handle.setWindowFrame(Rect(current.origin, size), animated);
}

void FrameStore::apply(const FramePreset& preset)
{
    if (const auto* grid = std::get_if<FramePreset::Grid>(&preset.kind)) {
        rows = grid->rows;
        columns = grid->columns;
        gutter = grid->gutter;
        mode = FrameMode::grid;
    } else if (const auto* golden = std::get_if<FramePreset::GoldenGrid>(&preset.kind)) {
        goldenDivisions = golden->divisions;
        goldenGridCorner = golden->corner;
        mode = FrameMode::goldenGrid;
    } else if (const auto* screen = std::get_if<FramePreset::Screen>(&preset.kind)) {
        auto handle = window.lock();
        if (!handle)
            return;
        const auto onScreen = handle->screen();
        // A size no window can take (a damaged stored preset) changes nothing.
        if (!onScreen || !isUsableSide(screen->width) || !isUsableSide(screen->height))
            return;
        const Rect resized(handle->windowFrame().origin, Size{screen->width, screen->height});
        handle->setWindowFrame(resized, false);
        if (!containsRect(onScreen->frame, resized)) {
            const Rect& area = onScreen->frame;
            handle->setWindowFrame(Rect(area.midX() - resized.width() / 2, area.midY() - resized.height() / 2,
                                        resized.width(), resized.height()),
                                   false);
        }
    } else if (const auto* group = std::get_if<FramePreset::Group>(&preset.kind)) {
        for (const FramePreset& item : group->items)
            apply(item);
    }
}

void FrameStore::saveCustomPreset()
{
    std::vector<FramePreset> items{FramePreset::Screen{frame->size.width, frame->size.height}};
    if (mode.get() == FrameMode::goldenGrid)
        items.push_back(FramePreset::GoldenGrid{goldenDivisions, goldenGridCorner});
    else
        items.push_back(FramePreset::Grid{rows, columns, gutter});
    CustomPreset preset = CustomPreset::make(CreatePresetStore::trimmed(createPreset.name), mode,
                                             FramePreset::Group{QString(), std::move(items)});
    customPresets.modify([&preset](std::vector<CustomPreset>& list) { list.insert(list.begin(), std::move(preset)); });
    createPreset.name = QString();
    createPreset.isNameValid = false;
}

} // namespace solvandra
