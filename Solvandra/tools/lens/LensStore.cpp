/*
 * Keeps the Lens's state: it reads the persisted settings with guards against damaged values,
 * keeps a capture of the screen around a point current through a timer-driven loop and the mouse,
 * and handles pixel selection, snapshots and palettes. The constructor sets every published value
 * first, then starts the capture loop and the mouse, and only then subscribes the store to its own
 * location, colour, zoom, size and selection mode. Each capture needs the lens window, held weakly
 * in window. The last request and a change stamp let a tick skip the screen read when nothing
 * changed. The destructor runs teardown() before the members go.
 */
#include "tools/lens/LensStore.h"

#include "tools/lens/palettes/AutoPalette.h"
#include "tools/lens/palettes/PaletteSerializer.h"
#include "base/DefaultsJson.h"
#include "tools/lens/palettes/PaletteRecordJson.h"
#include "base/Diagnostics.h"
#include "base/GeometryJson.h"
#include "platform/PointerSource.h"
#include "base/RepeatingTimer.h"
#include "platform/Screens.h"
#include "services/ColorTexts.h"
#include "services/CaptureLoop.h"
#include "services/MouseLocationPublisher.h"
#include "services/ScreenService.h"
#include "services/VisionService.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace solvandra {

// Explicit instantiations, made in this file, of the coding for each enum and for the palette list
// that Keys stores.
template struct DefaultsCoding<ColorFormatType>;
template struct DefaultsCoding<VisionSimulationType>;
template struct DefaultsCoding<ColorSpaceType>;
template struct DefaultsCoding<OverlayType>;
template struct DefaultsCoding<std::vector<PaletteRecord>>;

namespace {

// Shared by the setting's default, the fallback for an unreadable colour and reset(), so all three
// give the same grey; the dereferences below rely on this text parsing.
const QString defaultBackgroundColor = QStringLiteral("#999999");

// A hand-edited or damaged settings file must not give a zoom that capture divides by: a value
// that is not a number gives the default, one outside 1...64 the nearest bound.
double readZoom()
{
    const double stored = LensStore::Keys::zoom().read();
    // Example: NaN gives the default 1.0, 0.5 gives 1, and 100 gives 64.
    if (!std::isfinite(stored))
        return LensStore::Keys::zoom().defaultValue();
    return std::clamp(stored, 1.0, LensStore::maximumZoom);
}

// Likewise the lens size: not a number, or far larger than the screens (a window that takes
// gigabytes and captures it fifteen times a second), gives the default; below the smallest lens
// the minimum.
Size readSize()
{
    const Size stored = LensStore::Keys::size().read();
    // Example, with screens whose largest window is 2560 x 1440: 3000 x 300 gives the default 400
    // x 300, while 100 x 300 gives 256 x 300.
    const Size largest = Screens::largestWindowSize();
    if (!std::isfinite(stored.width) || !std::isfinite(stored.height) || stored.width > largest.width
        || stored.height > largest.height)
        return LensStore::Keys::size().defaultValue();
    return {std::max(stored.width, LensStore::minimumViewSize), std::max(stored.height, LensStore::minimumViewSize)};
}

// A text that is not a colour reads as the default grey.
Color readBackgroundColor()
{
    if (const auto parsed = colorFromHexString(LensStore::Keys::backgroundColor().read()))
        return *parsed;
    return *colorFromHexString(defaultBackgroundColor);
}

// Builds one palette object per stored record, in the same order, so a stored selected index names
// the same palette.
ColorPalettes makePalettes(const std::vector<PaletteRecord>& records)
{
    ColorPalettes palettes;
    for (const auto& record : records)
        palettes.push_back(ColorPalette::fromRecord(record));
    return palettes;
}

// A stored empty list would leave no palette to add colours to: it reads as the default.
ColorPalettes readPalettes()
{
    const auto stored = LensStore::Keys::palettes().read();
    return makePalettes(stored.empty() ? LensStore::Keys::palettes().defaultValue() : stored);
}

// A selection that names no palette reads as the first.
int readSelectedPalette(std::size_t count)
{
    const int stored = LensStore::Keys::selectedPalette().read();
    // Example with 2 palettes: a stored 2 or -1 gives 0, while a stored 1 stays 1.
    return stored >= 0 && std::size_t(stored) < count ? stored : 0;
}

// The whole part of a zoom, as the capture and the drawing use it; at least 1.
std::int64_t wholeZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom < 1)
        return 1;
    // Truncates rather than rounds, so 4.9 gives 4; 0.5 or NaN gives 1, and 100 gives 64.
    return static_cast<std::int64_t>(std::min(zoom, LensStore::maximumZoom));
}

// The offset, in magnified pixels from the centre pixel, of a view coordinate; a coordinate on
// the edge between two pixels belongs to the one farther from the centre.
double pixelOffset(double coordinate, double middle, double side)
{
    const double h = side * 0.5;
    // Dividing by half the side counts half-pixels from the middle; truncating toward zero and
    // then rounding half away from zero maps them to pixels. Example with side 4: an offset of 5
    // gives t = 2 and pixel 1, the edge at 6 gives t = 3 and pixel 2, and -2 gives t = -1 and
    // pixel -1.
    const double t = std::trunc((coordinate - middle) / h);
    return std::round(t * 0.5);
}

} // namespace

// MARK: - Settings

const DefaultsKey<Size>& LensStore::Keys::size()
{
    // Each key is a function-local static, built on its first call, so it exists whenever the
    // constructor or save() first reads it.
    static const DefaultsKey<Size> key("lens.size", Size{400, 300});
    return key;
}
const DefaultsKey<bool>& LensStore::Keys::pixelGrid()
{
    static const DefaultsKey<bool> key("lens.pixelGrid", true);
    return key;
}
const DefaultsKey<bool>& LensStore::Keys::crosshair()
{
    static const DefaultsKey<bool> key("lens.crosshair", true);
    return key;
}
const DefaultsKey<bool>& LensStore::Keys::retinaPixels()
{
    static const DefaultsKey<bool> key("lens.retinaPixels", false);
    return key;
}
const DefaultsKey<double>& LensStore::Keys::zoom()
{
    static const DefaultsKey<double> key("lens.zoom", 1.0);
    return key;
}
const DefaultsKey<QString>& LensStore::Keys::backgroundColor()
{
    static const DefaultsKey<QString> key("lens.backgroundColor", defaultBackgroundColor);
    return key;
}
const DefaultsKey<bool>& LensStore::Keys::contrastChecker()
{
    static const DefaultsKey<bool> key("lens.contrastChecker", true);
    return key;
}
const DefaultsKey<ColorFormatType>& LensStore::Keys::colorFormat()
{
    static const DefaultsKey<ColorFormatType> key("lens.colorFormat", ColorFormatType::hex);
    return key;
}
const DefaultsKey<VisionSimulationType>& LensStore::Keys::visionType()
{
    static const DefaultsKey<VisionSimulationType> key("lens.visionType", VisionSimulationType::normal);
    return key;
}
const DefaultsKey<ColorSpaceType>& LensStore::Keys::colorSpace()
{
    static const DefaultsKey<ColorSpaceType> key("lens.colorSpace", ColorSpaceType::srgb);
    return key;
}
const DefaultsKey<OverlayType>& LensStore::Keys::overlayType()
{
    static const DefaultsKey<OverlayType> key("lens.overlayType", OverlayType::all);
    return key;
}
const DefaultsKey<std::vector<PaletteRecord>>& LensStore::Keys::palettes()
{
    // One empty palette named "Default": the list that readPalettes() and reset() fall back on.
    static const DefaultsKey<std::vector<PaletteRecord>> key("lens.palettes", {PaletteRecord{"Default", {}}});
    return key;
}
const DefaultsKey<int>& LensStore::Keys::selectedPalette()
{
    static const DefaultsKey<int> key("lens.selectedPalette", 0);
    return key;
}

// MARK: - Life cycle

LensStore::LensStore()
{
    // In the order the state is laid out: the capture modes fixed, the settings read.
    isActive = false;
    image_ = std::nullopt;
    // These assignments come before any of the store's own subscriptions exist, so none of them
    // starts a capture or a resize.
    zoom = readZoom();
    size = readSize();
    location_ = Point{};
    relativeLocation_ = Point{};
    color_ = std::nullopt;
    palettes = readPalettes();
    // Needs the palettes already read, because the stored index is checked against their count.
    selectedPalette = readSelectedPalette(palettes->size());
    backgroundColor = readBackgroundColor();
    hasContrastChecker = Keys::contrastChecker().read();
    contrastLevel_ = ConformanceLevel(7.0);
    colorFormat = Keys::colorFormat().read();
    visionType = Keys::visionType().read();
    colorSpace = Keys::colorSpace().read();
    isAutoPaletteInProgress = false;
    overlayType = Keys::overlayType().read();
    trackMouse = true;
    isFrozen = false;
    hasPixelGrid = Keys::pixelGrid().read();
    hasCrosshair = Keys::crosshair().read();
    showAsRetinaPixels = Keys::retinaPixels().read();
    isSelectingPixels = false;
    selection_ = std::nullopt;

    // Also works out relativeLocation. No location subscription exists yet, so this captures
    // nothing.
    setLocation(PointerSource::shared().mouseLocation());
    // Until the tool hands in a lens window, each tick finds none and returns true, which keeps
    // the loop awake.
    startCaptureTimer();
    startMouseSubscription();

    // Each runs once now: the captures and the resize find no window yet, the contrast has no
    // colour to grade, and the selection is emptied.
    std::vector<Cancellable> subscriptions;
    // The location and zoom reactions pass the new value to captureAt(), because the property
    // still holds the old one while its subscribers run.
    subscriptions.push_back(location_.sink([this](const Point& at) { captureAt(at, zoom.get()); }));
    subscriptions.push_back(color_.sink([this](const std::optional<Color>& newColor) { updateContrast(newColor); }));
    subscriptions.push_back(zoom.sink([this](const double& newZoom) { captureAt(location_.get(), newZoom); }));
    subscriptions.push_back(size.sink([this](const Size& newSize) { resizeWindow(newSize); }));
    subscriptions.push_back(isSelectingPixels.sink([this](const bool& selecting) { selectionModeChanged(selecting); }));
    // Stored only once all five exist, so teardown() cancels the whole set.
    propertySubscriptions_ = std::move(subscriptions);
}

LensStore::~LensStore()
{
    // Cancels the timer, the mouse and the self-subscriptions while the members they call into
    // still exist.
    teardown();
    printDeinit(typeid(*this));
}

void LensStore::setLocation(Point point)
{
    location_ = point;
    // Example: on a screen with minX 0 and maxY 1080, the point (12.5, 1072.8) gives (12, 7), the
    // floored distances from the left and top edges.
    if (const auto screen = ScreenService::shared().screen(point)) {
        relativeLocation_ = Point{std::floor(std::abs(point.x - screen->frame.minX())),
                                  std::floor(std::abs(point.y - screen->frame.maxY()))};
    } else {
        relativeLocation_ = ScreenService::noLocation;
    }
}

void LensStore::save() const
{
    // Writes every setting the constructor reads, including the retina-pixel setting that reset()
    // leaves alone.
    Keys::size().write(size.get());
    Keys::visionType().write(visionType.get());
    Keys::colorFormat().write(colorFormat.get());
    Keys::colorSpace().write(colorSpace.get());
    Keys::zoom().write(zoom.get());
    Keys::overlayType().write(overlayType.get());
    Keys::crosshair().write(hasCrosshair.get());
    Keys::pixelGrid().write(hasPixelGrid.get());
    Keys::retinaPixels().write(showAsRetinaPixels.get());
    std::vector<PaletteRecord> records;
    // Each palette is written as its record in list order, so the selected index saved next names
    // the same palette on the next read.
    for (const auto& palette : palettes.get())
        records.push_back(palette->record());
    Keys::palettes().write(records);
    Keys::selectedPalette().write(selectedPalette.get());
    Keys::contrastChecker().write(hasContrastChecker.get());
    // Written with a leading "#", like the default text; readBackgroundColor() turns any text it
    // cannot parse into the default grey.
    Keys::backgroundColor().write("#" + hexString(backgroundColor.get()));
}

void LensStore::teardown()
{
    // Only the weak references are forgotten; after this, captures find no window and read
    // nothing.
    window.reset();
    paletteWindow.reset();
    infoWindow.reset();
    image_ = std::nullopt;
    timerSubscription.cancel();
    mouseSubscription.cancel();
    // Emptied after cancelling, so a second teardown, such as the destructor's after an explicit
    // call, has nothing left to cancel.
    if (propertySubscriptions_) {
        for (auto& subscription : *propertySubscriptions_)
            subscription.cancel();
        propertySubscriptions_->clear();
    }
}

void LensStore::startCaptureTimer()
{
    // The loop makes its repeating timer through the factory, wakes on the store's
    // objectWillChange, and calls captureTick() on each tick.
    timerSubscription = captureLoop([](std::function<void()> fn) { return repeatingTimer(captureInterval, fn); },
                                    objectWillChange.publisher(), [this] { return captureTick(); });
}

void LensStore::startMouseSubscription()
{
    // Assigning the new handle replaces the previous subscription's handle.
    mouseSubscription = MouseLocationPublisher().sink([this](Point point) { mouseMoved(point); });
}

void LensStore::reset()
{
    // Changes only memory; the stored settings keep their values until save() or resetSettings().
    // The assignments fire the store's reactions: the zoom recaptures, the size resizes the lens
    // window, and turning selection mode off clears the selection.
    setLocation(PointerSource::shared().mouseLocation());
    zoom = Keys::zoom().defaultValue();
    size = Keys::size().defaultValue();
    overlayType = Keys::overlayType().defaultValue();
    visionType = Keys::visionType().defaultValue();
    colorSpace = Keys::colorSpace().defaultValue();
    colorFormat = Keys::colorFormat().defaultValue();
    trackMouse = true;
    isFrozen = false;
    hasPixelGrid = Keys::pixelGrid().defaultValue();
    hasCrosshair = Keys::crosshair().defaultValue();
    isSelectingPixels = false;
    // Built anew from the default records, so the current palettes and their colours leave the
    // list.
    palettes = makePalettes(Keys::palettes().defaultValue());
    selectedPalette = Keys::selectedPalette().defaultValue();
    hasContrastChecker = Keys::contrastChecker().defaultValue();
    backgroundColor = *colorFromHexString(defaultBackgroundColor);
}

void LensStore::resetSettings()
{
    // Static: rewrites the stored values and leaves a live store's properties as they are.
    Keys::size().writeDefault();
    Keys::pixelGrid().writeDefault();
    Keys::crosshair().writeDefault();
    Keys::retinaPixels().writeDefault();
    Keys::zoom().writeDefault();
    Keys::contrastChecker().writeDefault();
    Keys::backgroundColor().writeDefault();
    Keys::colorFormat().writeDefault();
    Keys::visionType().writeDefault();
    Keys::colorSpace().writeDefault();
    Keys::overlayType().writeDefault();
    Keys::palettes().writeDefault();
    Keys::selectedPalette().writeDefault();
}

// MARK: - Capture loop

void LensStore::mouseMoved(Point to)
{
    // While frozen or not tracking, the centre stays where it is.
    if (trackMouse.get() && !isFrozen.get())
        setLocation(to);
}

bool LensStore::captureTick()
{
    // A frozen lens waits for the store's change that thaws it.
    return !isFrozen.get() && captureAt(location_.get(), zoom.get());
}

void LensStore::capture() { captureAt(location_.get(), zoom.get()); }

bool LensStore::captureAt(Point center, double zoomValue)
{
    const auto lens = window.lock();
    if (!lens)
        return true; // a window may come without a word from the store: look again
    // The image and the colour under its centre come from one read of the screen.
    CaptureConfig config;
    config.center = center;
    config.size = size.get();
    config.zoom = wholeZoom(zoomValue);
    config.windowId = lens->windowNumber();
    // The check uses zoomValue before truncation, so a zoom of 1.5 asks for nominal resolution
    // even though it draws at 1.
    config.imageOptions = WindowImageOption::shouldBeOpaque
        | (zoomValue == 1 || showAsRetinaPixels.get() ? WindowImageOption::bestResolution
                                                      : WindowImageOption::nominalResolution);
    // The same request again reads the screen only when something below changed since.
    const CaptureRequest request{config, colorSpace.get(), visionType.get()};
    ScreenService& screen = ScreenService::shared();
    // The colour space and the vision type belong to the request, so switching either one reads
    // the screen again even when the screen is unchanged.
    if (lastCapture_ == request && !screen.changedSince(captureStamp_, config))
        return false;
    // The stamp is taken before the read, so a change made during it still counts as new on the
    // next tick.
    captureStamp_ = screen.changeStamp();
    lastCapture_ = request;
    auto frame = screen.captureImageAndColor(config, colorSpace.get());
    image_ = std::move(frame.image);

    // Where nothing readable lies the colour is unknown, not black.
    if (!frame.centerColor || visionType.get() == VisionSimulationType::normal) {
        color_ = frame.centerColor;
        return true;
    }
    const Color& picked = *frame.centerColor;
    const auto seen = VisionService::simulate(
        {float(picked.redComponent()), float(picked.greenComponent()), float(picked.blueComponent())},
        visionType.get());
    // The simulated components become an opaque sRGB colour.
    color_ = Color::sRGB(seen[0], seen[1], seen[2], 1);
    return true;
}

void LensStore::updateContrast(const std::optional<Color>& with)
{
    contrastLevel_ = with ? std::optional(contrast(*with, backgroundColor.get())) : std::nullopt;
}

void LensStore::resizeWindow(Size to)
{
    if (const auto lens = window.lock())
        lens->setFrame(Rect(lens->frame().origin, to), true);
}

void LensStore::selectionModeChanged(bool selecting)
{
    if (const auto lens = window.lock())
        lens->setMovableByWindowBackground(!selecting);
    // Leaving selection mode drops the selection, so no selection outlives the mode.
    if (!selecting)
        selection_ = std::nullopt;
}

// MARK: - Pixel selection

double LensStore::pixelSide() const { return static_cast<double>(wholeZoom(zoom.get())); }

void LensStore::selectPixels(Point from, Point to)
{
    const Size s = size.get();
    const Point mid{s.width / 2, s.height / 2};
    const double side = pixelSide();
    // Example: a 400 x 300 lens at zoom 4 has mid (200, 150) and side 4; the points (207, 150) and
    // (190, 141) give the offsets (2, 0) and (-3, -2).
    const auto offset = [&](Point p) { return Point{pixelOffset(p.x, mid.x, side), pixelOffset(p.y, mid.y, side)}; };
    selection_ = PixelSelectionInfo{offset(from), offset(to)};
}

Rect LensStore::selectionRect() const
{
    if (!selection_.get())
        return {};
    const Size s = size.get();
    const Point mid{s.width / 2, s.height / 2};
    const double side = pixelSide();
    const auto square = [&](Point o) {
        // Each offset becomes the square of that magnified pixel, whose centre lies offset times
        // side from mid.
        return Rect(mid.x + o.x * side - side / 2, mid.y + o.y * side - side / 2, side, side);
    };
    const Rect a = square(selection_.get()->from);
    const Rect b = square(selection_.get()->to);
    const double x0 = std::min(a.minX(), b.minX());
    const double y0 = std::min(a.minY(), b.minY());
    // The union of both corner squares, whichever order they were set in. Continuing the example,
    // (2, 0) gives (206, 148, 4, 4) and (-3, -2) gives (186, 140, 4, 4), so the rectangle is (186,
    // 140, 24, 12).
    return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

// MARK: - Snapshot and palettes

std::optional<QImage> LensStore::snapshotImage() const
{
    const auto& current = image_.get();
    if (!current)
        return std::nullopt;
    QImage pixels = current->captured();
    // The vision simulation is drawn into the pixels here, while captureAt() applies it only to
    // the centre colour. With no filter for the type, the pixels stay as captured.
    if (const auto filter = VisionService::shared().filter(visionType.get()))
        pixels = filter->apply(pixels);
    // Falls back to 1 when the image carries no positive ratio.
    const double ratio = pixels.devicePixelRatio() > 0 ? pixels.devicePixelRatio() : 1;
    return current->withCaptured(std::move(pixels)).render(ratio);
}

void LensStore::addColorToSelectedPalette(const Color& newColor)
{
    const auto& list = palettes.get();
    const int index = selectedPalette.get();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    // The change goes through the palette's own object; the palettes property is not reassigned.
    list[static_cast<std::size_t>(index)]->add(newColor);
}

void LensStore::removeSelectedColors()
{
    const auto& list = palettes.get();
    const int index = selectedPalette.get();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    const auto& palette = list[static_cast<std::size_t>(index)];
    // The selection is read before the removal and emptied after it, so it keeps no colour the
    // palette no longer holds.
    palette->removeColors(palette->selectedColors.get());
    palette->selectedColors = std::vector<Color>{};
}

void LensStore::clearPalette(int index)
{
    const auto& list = palettes.get();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    const auto& palette = list[static_cast<std::size_t>(index)];
    palette->colors = std::vector<Color>{};
    palette->selectedColors = std::vector<Color>{};
}

void LensStore::deletePalette(int index)
{
    // Checked before erasing, because erasing past the end of a vector is undefined.
    if (index < 0 || index >= static_cast<int>(palettes->size()))
        return;
    palettes.modify([index](ColorPalettes& list) { list.erase(list.begin() + index); });
    // Example: with three palettes and the third selected, deleting any one leaves two, and the
    // selection falls back to 0.
    if (selectedPalette.get() >= static_cast<int>(palettes->size()))
        selectedPalette = 0;
}

void LensStore::addPalette()
{
    palettes.modify([](ColorPalettes& list) { list.push_back(std::make_shared<ColorPalette>("New Palette")); });
}

std::optional<ColorSpaceType> LensStore::autoPaletteColorSpace(ColorSpaceType type)
{
    // Example: native gives none, and sRGB gives sRGB.
    if (type == ColorSpaceType::native)
        return std::nullopt;
    return type;
}

void LensStore::createAutoPalette()
{
    // The handlers may run after the Lens has closed: they then do nothing.
    const std::weak_ptr<bool> alive = lifetime_;
    // lifetime_ is destroyed with the store, so the weak copy expires then; each handler checks it
    // before using the captured this.
    AutoPalette::shared().start(
        autoPaletteColorSpace(colorSpace.get()),
        [this, alive] {
            if (!alive.expired())
                isAutoPaletteInProgress = true;
        },
        [this, alive](const std::vector<Color>& colors) {
            if (!alive.expired())
                applyAutoPalette(colors);
        });
}

void LensStore::applyAutoPalette(const std::vector<Color>& colors)
{
    for (const Color& color : colors) {
        // The add goes through the palette object and assigns no store property, so this send is
        // what tells the store's subscribers about each colour.
        objectWillChange.send(Void{});
        addColorToSelectedPalette(color);
    }
    // Turned off only after the last colour; with an empty list it turns off at once.
    isAutoPaletteInProgress = false;
}

void LensStore::exportPalette(const std::optional<QString>& path, const std::vector<Color>& colors)
{
    // Without a path, nothing is written and no notice shows.
    if (!path)
        return;
    QString error;
    if (PaletteSerializer::shared().saveJSON(colors, *path, &error))
        return;
    std::cout << "Failed to save JSON" << std::endl;
    // The user chose the file and must know it was not written, and why.
    Notifier::shared().show(
        3, Notifier::iconNotice("lens-tool", Notifier::labelledValue(QStringLiteral("Failed to save JSON"), error)));
}

void LensStore::importPalette(const QString& path)
{
    QString error;
    const auto colors = PaletteSerializer::shared().loadJSON(path, &error);
    if (!colors) {
        // Nothing is added; the notice carries the error text from the reader.
        Notifier::shared().show(
            3,
            Notifier::iconNotice("lens-tool", Notifier::labelledValue(QStringLiteral("Failed to load JSON"), error)));
        return;
    }
    auto palette = std::make_shared<ColorPalette>("New Palette from JSON");
    if (colors->size() > maxImportedColors) {
        // Example: a file of 250000 colours keeps the first 100000, prints "Imported the first
        // 100000 of 250000 colors" with the path, and shows the same text.
        const QString text = QString("Imported the first %1 of %2 colors").arg(maxImportedColors).arg(colors->size());
        std::cout << text.toStdString() << " from " << path.toStdString() << std::endl;
        Notifier::shared().show(3, Notifier::iconNotice("lens-tool", text));
        palette->colors = std::vector<Color>(colors->begin(), colors->begin() + std::ptrdiff_t(maxImportedColors));
    } else {
        palette->colors = *colors;
    }
    // The new palette goes to the end of the list, and the selected index stays as it was.
    palettes.modify([&palette](ColorPalettes& list) { list.push_back(palette); });
}

} // namespace solvandra
