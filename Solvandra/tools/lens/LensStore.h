#pragma once

#include "SolvandraTool/NudgeActions.h"
#include "SolvandraTool/ShortcutsHelper.h"
#include "tools/lens/palettes/ColorPalette.h"
#include "common/Notifier.h"
#include "base/Cancellable.h"
#include "base/DefaultsKey.h"
#include "base/Geometry.h"
#include "base/Published.h"
#include "platform/WindowHandle.h"
#include "services/CaptureConfig.h"
#include "services/Color.h"
#include "services/ColorFormatType.h"
#include "services/ColorSpaceType.h"
#include "services/ConformanceLevel.h"
#include "services/MagnifiedImage.h"
#include "services/VisionSimulationType.h"
#include "tools/lens/OverlayType.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

// The selected block of magnified pixels: its two corner pixels as whole-pixel offsets from the
// lens's centre pixel ((1, 0) is the centre's right neighbour, (0, 1) the pixel below it), in
// the order the user set them.
struct PixelSelectionInfo {
    Point from;
    Point to;
    bool operator==(const PixelSelectionInfo&) const = default;
};

// The whole state of one Lens: the magnified capture around a point and the colour of the pixel
// there (kept live by a timer 15 times a second and by the mouse), the view settings kept across
// launches ("lens." settings), the contrast of the colour against a background colour, the
// pixel selection and the colour palettes. Every capture goes through the lens window, which
// the tool hands in as `window`; without it nothing is captured.
//
// Published values reach their subscribers before they are stored: the store's own reactions
// therefore work from the value they are handed, never from the property.
class LensStore {
public:
    // The 45 things a user can do to a Lens by key, button or Touch Bar.
    enum class ShortcutAction {
        togglePixelGrid,
        toggleCrosshairs,
        toggleFrozenFrame,
        toggleTrackMouse,
        togglePixelSelection,
        toggleRetinaPixels,
        cycleOverlay,
        cycleColorFormat,
        cycleVisionSimulation,
        cycleColorSpace,
        addColor,
        setBackgroundColor,
        toggleContrastChecker,
        removeSelectedColors,
        autoPalette,
        copyColorToClipboard,
        copySnapshotToClipboard,
        moveWindowLeftBy1,
        moveWindowLeftBy10,
        moveWindowRightBy1,
        moveWindowRightBy10,
        moveWindowUpBy1,
        moveWindowUpBy10,
        moveWindowDownBy1,
        moveWindowDownBy10,
        moveCenterLeftBy1,
        moveCenterLeftBy10,
        moveCenterRightBy1,
        moveCenterRightBy10,
        moveCenterUpBy1,
        moveCenterUpBy10,
        moveCenterDownBy1,
        moveCenterDownBy10,
        increaseWindowWidthBy1,
        increaseWindowWidthBy10,
        increaseWindowHeightBy1,
        increaseWindowHeightBy10,
        decreaseWindowWidthBy1,
        decreaseWindowWidthBy10,
        decreaseWindowHeightBy1,
        decreaseWindowHeightBy10,
        increaseZoomBy1,
        increaseZoomBy10,
        decreaseZoomBy1,
        decreaseZoomBy10,
    };

    // How the shortcut viewer groups the actions, in its order.
    enum class Category {
        colorManagement,
        copyingToClipboard,
        zooming,
        displayBehavior,
        pixelMovement,
        windowMovement,
        windowSizing,
    };
    // The arrow keys' moves of the lens window and of the point it magnifies.
    static constexpr NudgeActions<ShortcutAction, "moveWindow"> windowMoves{ShortcutAction::moveWindowLeftBy1,
                                                                            "Move window", NudgeWords::capitalized};
    static constexpr NudgeActions<ShortcutAction, "moveCenter"> centerMoves{ShortcutAction::moveCenterLeftBy1,
                                                                            "Move center", NudgeWords::capitalized};

    struct Keys {
        static const DefaultsKey<Size>& size();
        static const DefaultsKey<bool>& pixelGrid();
        static const DefaultsKey<bool>& crosshair();
        static const DefaultsKey<bool>& retinaPixels();
        static const DefaultsKey<double>& zoom();
        static const DefaultsKey<QString>& backgroundColor();
        static const DefaultsKey<bool>& contrastChecker();
        static const DefaultsKey<ColorFormatType>& colorFormat();
        static const DefaultsKey<VisionSimulationType>& visionType();
        static const DefaultsKey<ColorSpaceType>& colorSpace();
        static const DefaultsKey<OverlayType>& overlayType();
        static const DefaultsKey<std::vector<PaletteRecord>>& palettes();
        static const DefaultsKey<int>& selectedPalette();
    };

    static constexpr double minimumViewSize = 256;
    static constexpr double maximumZoom = 64;
    static constexpr Size initialWindowOffset{100, 100};
    static constexpr double selectionHandleSize = 10;
    static constexpr double captureInterval = 1.0 / 15;

    // Reads the settings, centres on the mouse and starts the capture loop.
    LensStore();
    ~LensStore();
    LensStore(const LensStore&) = delete;
    LensStore& operator=(const LensStore&) = delete;

    // Published, in declaration order.
    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};
    const Published<std::optional<MagnifiedImage>>& image() const { return image_; }
    Published<double> zoom{1, &objectWillChange};
    Published<Size> size{{}, &objectWillChange};
    // Screen points, y up; setLocation() also works out relativeLocation.
    const Published<Point>& location() const { return location_; }
    void setLocation(Point point);
    // Whole points from the top-left corner of the screen under location, y down; noLocation
    // when no screen lies there.
    const Published<Point>& relativeLocation() const { return relativeLocation_; }
    // The colour under the centre in the chosen colour space, with the vision simulation applied;
    // none before the first capture and where nothing readable lies below the centre (no window
    // and no desktop background we can read): an unknown colour is never copied or kept.
    const Published<std::optional<Color>>& color() const { return color_; }
    Published<ColorPalettes> palettes{{}, &objectWillChange};
    Published<int> selectedPalette{0, &objectWillChange};
    Published<Color> backgroundColor{{}, &objectWillChange};
    Published<bool> hasContrastChecker{true, &objectWillChange};
    // The grade of color() against backgroundColor; none while the colour is unknown.
    const Published<std::optional<ConformanceLevel>>& contrastLevel() const { return contrastLevel_; }
    Published<ColorFormatType> colorFormat{ColorFormatType::hex, &objectWillChange};
    Published<VisionSimulationType> visionType{VisionSimulationType::normal, &objectWillChange};
    Published<ColorSpaceType> colorSpace{ColorSpaceType::srgb, &objectWillChange};
    Published<bool> isAutoPaletteInProgress{false, &objectWillChange};
    Published<OverlayType> overlayType{OverlayType::all, &objectWillChange};
    Published<bool> trackMouse{true, &objectWillChange};
    Published<bool> isFrozen{false, &objectWillChange};
    Published<bool> hasPixelGrid{true, &objectWillChange};
    Published<bool> hasCrosshair{true, &objectWillChange};
    Published<bool> showAsRetinaPixels{false, &objectWillChange};
    Published<bool> isSelectingPixels{false, &objectWillChange};
    const Published<std::optional<PixelSelectionInfo>>& selection() const { return selection_; }

    // The lens window, and the two attached windows (kept only to drop them in teardown()).
    std::weak_ptr<WindowHandle> window;
    std::weak_ptr<void> infoWindow;
    std::weak_ptr<void> paletteWindow;

    // The capture loop's two sources; the lens window stops and restarts them around a resize.
    Cancellable timerSubscription;
    Cancellable mouseSubscription;

    void save() const;
    void teardown();
    // Starts the 1/15-second capture loop, replacing a running one; it sleeps while there is
    // nothing new to read (see captureLoop()).
    void startCaptureTimer();
    // Subscribes mouseMoved() to the pointer, replacing a running subscription.
    void startMouseSubscription();
    // One capture of the image and the colour; nothing without a lens window.
    void capture();
    // The persisted settings (all but the retina-pixel setting) and the capture modes back to
    // their defaults, in memory.
    void reset();
    static void resetSettings();

    // The selection from two points of the lens view (its own top-left-origin points).
    void selectPixels(Point from, Point to);
    // The selection in lens-view points; the zero rectangle without one.
    Rect selectionRect() const;
    // The side of one magnified pixel that the selection counts in: the whole part of the zoom,
    // the size the image draws its pixels at.
    double pixelSide() const;

    // The image as shown: magnified, with the vision simulation drawn into it; none before the
    // first capture.
    std::optional<QImage> snapshotImage() const;

    // The reactions of the capture loop and of the store's own subscriptions.
    void mouseMoved(Point to);
    // False when the tick found nothing to read (frozen, or nothing new below): the capture loop
    // then sleeps until the screen or the store changes.
    bool captureTick();
    void updateContrast(const std::optional<Color>& with);
    void resizeWindow(Size to);
    void selectionModeChanged(bool selecting);

    // Palettes. An index that names no palette changes nothing.
    // The colour goes to the front of the selected palette (or the duplicate notice shows).
    void addColorToSelectedPalette(const Color& color);
    // The selected palette's selected colours go, and its selection empties.
    void removeSelectedColors();
    // The palette keeps its name and place, without colours or selection.
    void clearPalette(int index);
    // The palette goes; a selection that no longer names a palette falls back to the first.
    void deletePalette(int index);
    // Appends an empty "New Palette"; the selection stays where it was.
    void addPalette();
    // Starts the automatic palette in the Lens's colour space: once the user's area is captured
    // isAutoPaletteInProgress turns on, and the colours found go into the selected palette.
    void createAutoPalette();
    // Adds the colours one by one in order (so the first ends up last), then ends the progress.
    void applyAutoPalette(const std::vector<Color>& colors);
    // Writes the colours to a colour file; nothing without a path. A failure is printed and shown.
    void exportPalette(const std::optional<QString>& path, const std::vector<Color>& colors);
    // Appends "New Palette from JSON" with the file's colours; a file that cannot be read or is
    // not JSON adds nothing and shows "Failed to load JSON". Of a longer file it takes the first
    // maxImportedColors colours and says so.
    void importPalette(const QString& path);
    // Every palette is saved with the settings at each quit, which a session manager allows a few
    // seconds: a palette from a file stops here.
    static constexpr std::size_t maxImportedColors = 100000;
    // The automatic palette's colour space for a Lens colour space: none for native.
    static std::optional<ColorSpaceType> autoPaletteColorSpace(ColorSpaceType type);

    // Actions (LensActions.cpp).
    void handleShortcut(ShortcutAction action);
    static const ShortcutsHelper<ShortcutAction>& shortcuts();
    static const std::vector<ShortcutAction>& actionsIgnoredWhenFrozen();
    static QString description(ShortcutAction action);
    static QString title(Category category);
    static std::vector<ShortcutAction> actions(Category category);
    // The notice of a copied colour: the Lens icon, the colour's swatch and text, and a caption.
    static NoticeContent colorCopiedNotice(const Color& color, const QString& text);

private:
    // False when it read nothing: the request is the last one and nothing below changed since.
    bool captureAt(Point center, double zoomValue);
    void moveWindow(double dx, double dy);
    void resizeWindowBy(double dw, double dh);
    void stepZoom(double delta);
    void toggleFrozenFrame();
    void toggleTrackMouse();

    Published<std::optional<MagnifiedImage>> image_{std::nullopt, &objectWillChange};
    Published<Point> location_{{}, &objectWillChange};
    Published<Point> relativeLocation_{{}, &objectWillChange};
    Published<std::optional<Color>> color_{std::nullopt, &objectWillChange};
    Published<std::optional<ConformanceLevel>> contrastLevel_{std::nullopt, &objectWillChange};
    Published<std::optional<PixelSelectionInfo>> selection_{std::nullopt, &objectWillChange};

    // The last capture's request and the moment it read the screen: a tick repeats it only when
    // something below changed since.
    struct CaptureRequest {
        CaptureConfig config;
        ColorSpaceType colorSpace;
        VisionSimulationType visionType;
        bool operator==(const CaptureRequest&) const = default;
    };
    std::optional<CaptureRequest> lastCapture_;
    std::uint64_t captureStamp_ = 0;

    // Made last, cancelled first: they call into the members above.
    std::optional<std::vector<Cancellable>> propertySubscriptions_;
    // Work that ends after the store may be gone (the automatic palette's handlers) checks this.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

template <> struct RawValues<LensStore::ShortcutAction> {
    using A = LensStore::ShortcutAction;
    // The nudge actions' names come from their blocks.
    static constexpr std::array<std::pair<A, std::string_view>, 29> others{{
        {A::togglePixelGrid, "togglePixelGrid"},
        {A::toggleCrosshairs, "toggleCrosshairs"},
        {A::toggleFrozenFrame, "toggleFrozenFrame"},
        {A::toggleTrackMouse, "toggleTrackMouse"},
        {A::togglePixelSelection, "togglePixelSelection"},
        {A::toggleRetinaPixels, "toggleRetinaPixels"},
        {A::cycleOverlay, "cycleOverlay"},
        {A::cycleColorFormat, "cycleColorFormat"},
        {A::cycleVisionSimulation, "cycleVisionSimulation"},
        {A::cycleColorSpace, "cycleColorSpace"},
        {A::addColor, "addColor"},
        {A::setBackgroundColor, "setBackgroundColor"},
        {A::toggleContrastChecker, "toggleContrastChecker"},
        {A::removeSelectedColors, "removeSelectedColors"},
        {A::autoPalette, "autoPalette"},
        {A::copyColorToClipboard, "copyColorToClipboard"},
        {A::copySnapshotToClipboard, "copySnapshotToClipboard"},
        {A::increaseWindowWidthBy1, "increaseWindowWidthBy1"},
        {A::increaseWindowWidthBy10, "increaseWindowWidthBy10"},
        {A::increaseWindowHeightBy1, "increaseWindowHeightBy1"},
        {A::increaseWindowHeightBy10, "increaseWindowHeightBy10"},
        {A::decreaseWindowWidthBy1, "decreaseWindowWidthBy1"},
        {A::decreaseWindowWidthBy10, "decreaseWindowWidthBy10"},
        {A::decreaseWindowHeightBy1, "decreaseWindowHeightBy1"},
        {A::decreaseWindowHeightBy10, "decreaseWindowHeightBy10"},
        {A::increaseZoomBy1, "increaseZoomBy1"},
        {A::increaseZoomBy10, "increaseZoomBy10"},
        {A::decreaseZoomBy1, "decreaseZoomBy1"},
        {A::decreaseZoomBy10, "decreaseZoomBy10"},
    }};
    static constexpr auto table = withNudgeActions(others, LensStore::windowMoves, LensStore::centerMoves);
};

template <> struct RawValues<LensStore::Category> {
    using C = LensStore::Category;
    static constexpr std::array<std::pair<C, std::string_view>, 7> table{{
        {C::colorManagement, "colorManagement"},
        {C::copyingToClipboard, "copyingToClipboard"},
        {C::zooming, "zooming"},
        {C::displayBehavior, "displayBehavior"},
        {C::pixelMovement, "pixelMovement"},
        {C::windowMovement, "windowMovement"},
        {C::windowSizing, "windowSizing"},
    }};
};

} // namespace solvandra
