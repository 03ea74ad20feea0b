#pragma once

#include "SolvandraTool/NudgeActions.h"
#include "SolvandraTool/ShortcutsHelper.h"
#include "base/DefaultsKey.h"
#include "base/Geometry.h"
#include "platform/HeldModifiers.h"
#include "base/Published.h"
#include "tools/frame/CornerType.h"
#include "tools/frame/CreatePresetStore.h"
#include "tools/frame/CustomPreset.h"
#include "tools/frame/FrameMode.h"
#include "tools/frame/FramePreset.h"
#include "tools/frame/FrameWindowHandle.h"
#include "tools/frame/RecordingConfiguration.h"
#include "tools/frame/ScreenRecorder.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

class AttachedWindow;

// The one modal dialog the Frame shows, if any. While it is not none the information panel is
// disabled.
enum class VisibleDialogType {
    none,
    snapshotSaveFile,
    recordingConfigurator,
    customPresetName,
    missingCaptureDirectoryAlert
};

// The state of one Frame: the grid and golden-grid settings, the frame rectangle, the mode, the
// user's presets and the open dialog, with the operations of its keys, snapshots and presets.
// It keeps the frame window's shape in line with the mode (golden-grid mode keeps the golden
// ratio), records the framed area through the shared screen recorder, and refers to its windows
// weakly.
class FrameStore {
public:
    enum class ShortcutAction {
        toggleThickBorder,
        toggleInfo,
        cycleMode,
        cycleGoldenGridCorner,
        flipFrame,
        copySnapshotToClipboard,
        copySnapshotWithGridToClipboard,
        saveSnapshotToFile,
        saveSnapshotWithGridToFile,
        increaseColumnsBy1,
        increaseRowsBy1,
        decreaseColumnsBy1,
        decreaseRowsBy1,
        increaseGutterBy1,
        decreaseGutterBy1,
        moveLeftBy1,
        moveLeftBy10,
        moveRightBy1,
        moveRightBy10,
        moveUpBy1,
        moveUpBy10,
        moveDownBy1,
        moveDownBy10,
        increaseWidthBy1,
        increaseWidthBy10,
        increaseHeightBy1,
        increaseHeightBy10,
        decreaseWidthBy1,
        decreaseWidthBy10,
        decreaseHeightBy1,
        decreaseHeightBy10,
    };
    enum class Category { gridControl, displayBehavior, copyingSnapshot, windowMovement, windowSizing };
    // The arrow keys' moves of the frame's window.
    static constexpr NudgeActions<ShortcutAction, "move"> moves{ShortcutAction::moveLeftBy1, "Move"};
    enum class Axis { horizontal, vertical };

    struct Keys {
        static const DefaultsKey<double>& rows();
        static const DefaultsKey<double>& columns();
        static const DefaultsKey<double>& gutter();
        static const DefaultsKey<double>& goldenDivisions();
        static const DefaultsKey<CornerType>& goldenGridCorner();
        static const DefaultsKey<bool>& thickBorder();
        static const DefaultsKey<bool>& overlay();
        static const DefaultsKey<FrameMode>& mode();
        static const DefaultsKey<Size>& size();
        static const DefaultsKey<std::vector<CustomPreset>>& customPresets();
    };

    // The smallest frame the keyboard resize makes, and the smallest the frame view draws.
    static constexpr Size minimumFrameSize{64, 64};
    // Where a new or reset frame starts, from the main screen's origin.
    static constexpr Point frameOriginOffset{100, 100};
    // The window's golden aspect ratio and the golden resize.
    static constexpr double goldenRatio = 1.61803398875;

    // The Frame's keys, read once from "frame.shortcuts.json".
    static const ShortcutsHelper<ShortcutAction>& shortcuts();
    static QString description(ShortcutAction action);
    // A category's actions in display order.
    static std::vector<ShortcutAction> actions(Category category);

    FrameStore();
    ~FrameStore();
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};
    Published<double> rows{1, &objectWillChange};
    Published<double> columns{1, &objectWillChange};
    Published<double> gutter{20, &objectWillChange};
    Published<double> goldenDivisions{5, &objectWillChange};
    Published<CornerType> goldenGridCorner{CornerType::topLeft, &objectWillChange};
    Published<bool> hasThickBorder{false, &objectWillChange};
    // Whether the information panel is attached to the frame window.
    Published<bool> hasOverlay{true, &objectWillChange};
    Published<FrameMode> mode{FrameMode::grid, &objectWillChange};
    // The frame window's frame in screen points (y up); follows the window's resizes, not its moves.
    Published<Rect> frame{Rect(), &objectWillChange};
    // Newest first.
    Published<std::vector<CustomPreset>> customPresets{{}, &objectWillChange};
    Published<VisibleDialogType> visibleDialog{VisibleDialogType::none, &objectWillChange};
    // The save-preset dialog's state; its changes are announced as the store's own.
    CreatePresetStore createPreset;
    // The options the recording dialog edits; its changes are announced as the store's own.
    RecordingConfiguration recordingConfig;

    // The modifier keys held now (Alt alone on the record control opens the recording dialog, on
    // the bar's snapshot button it saves to a file); tests give their own.
    std::function<ModifierFlags()> modifierFlags = heldModifierFlags;

    // Set by the tool when it makes its windows.
    std::weak_ptr<FrameWindowHandle> window;
    std::weak_ptr<AttachedWindow> infoWindow;

    // Width over height, the height counted as at least 1.
    double aspectRatio() const;
    Size cellSize() const;

    void save() const;
    // Back to the default settings; the custom presets go too.
    void reset();
    void cancelSubscriptions();
    void teardown() { cancelSubscriptions(); }
    static void resetSettings();

    // Shapes the frame window for the mode: the golden aspect ratio, or free resizing.
    void modeChanged(FrameMode to);
    // Gives the window the golden aspect ratio along the axis, growing it to the right or upwards.
    void applyGoldenAspect(FrameWindowHandle& window, Axis axis, bool animated);
    void apply(const FramePreset& preset);

    // The keyboard actions.
    void handleShortcut(ShortcutAction action);
    // Resizes the window by the deltas (points), never below the minimum frame size; golden-grid
    // mode keeps the window's aspect ratio.
    void resizeWindow(double byWidth, double byHeight);

    // Snapshots of the screen under the frame window: without the grid what lies below the
    // window, with it everything on screen there, the Frame's own drawing included.
    void takeSnapshot(bool toFile, bool withGrid);
    std::optional<QImage> captureImage(bool withGrid) const;
    // The end of the snapshot's save panel: the chosen path, or none when cancelled.
    void saveSnapshot(const QImage& image, const std::optional<QString>& path);

    // Keeps the current size and grid or golden grid, under the typed name, as the newest preset.
    void saveCustomPreset();

    // The record button: stops a running recording; else asks for a capture directory when
    // there is none, opens the recording dialog when Alt alone is held, or records with the
    // default options.
    void toggleRecording();
    // Records the area under the frame window into the capture directory, the window locked
    // until the recording ends.
    void startRecording(const RecordingConfiguration& config);
    // The end of the capture-directory chooser: keeps the folder, then goes on as the record
    // button would.
    void captureDirectoryChosen(const QUrl& folder);
    // The recording dialog's Apply: the dialog closes, and the recording starts with its options
    // on the next pass.
    void applyRecordingConfig();
    // The end of a recording, however it ended: the window is unlocked.
    void recordingCompleted(std::optional<ScreenRecorder::Error> error);

private:
    // The frame of a new or reset Frame: the main screen's origin plus the offset, at this size.
    static Rect initialFrame(Size size);
    void moveWindow(double dx, double dy);
    void flipFrame();
    // Whether the modifiers held are Alt alone (caps lock counts as another).
    bool isOptionAloneHeld() const;
    // With a capture directory: the recording dialog when Alt alone is held, else a recording
    // with the default options.
    void recordOrConfigure();

    std::vector<Cancellable> subscriptions_;
    // Work that reports back later (the save panel) checks that the store still exists.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

template <> struct RawValues<FrameStore::ShortcutAction> {
    using A = FrameStore::ShortcutAction;
    // The nudge actions' names come from their blocks.
    static constexpr std::array<std::pair<A, std::string_view>, 23> others{{
        {A::toggleThickBorder, "toggleThickBorder"},
        {A::toggleInfo, "toggleInfo"},
        {A::cycleMode, "cycleMode"},
        {A::cycleGoldenGridCorner, "cycleGoldenGridCorner"},
        {A::flipFrame, "flipFrame"},
        {A::copySnapshotToClipboard, "copySnapshotToClipboard"},
        {A::copySnapshotWithGridToClipboard, "copySnapshotWithGridToClipboard"},
        {A::saveSnapshotToFile, "saveSnapshotToFile"},
        {A::saveSnapshotWithGridToFile, "saveSnapshotWithGridToFile"},
        {A::increaseColumnsBy1, "increaseColumnsBy1"},
        {A::increaseRowsBy1, "increaseRowsBy1"},
        {A::decreaseColumnsBy1, "decreaseColumnsBy1"},
        {A::decreaseRowsBy1, "decreaseRowsBy1"},
        {A::increaseGutterBy1, "increaseGutterBy1"},
        {A::decreaseGutterBy1, "decreaseGutterBy1"},
        {A::increaseWidthBy1, "increaseWidthBy1"},
        {A::increaseWidthBy10, "increaseWidthBy10"},
        {A::increaseHeightBy1, "increaseHeightBy1"},
        {A::increaseHeightBy10, "increaseHeightBy10"},
        {A::decreaseWidthBy1, "decreaseWidthBy1"},
        {A::decreaseWidthBy10, "decreaseWidthBy10"},
        {A::decreaseHeightBy1, "decreaseHeightBy1"},
        {A::decreaseHeightBy10, "decreaseHeightBy10"},
    }};
    static constexpr auto table = withNudgeActions(others, FrameStore::moves);
};

template <> struct RawValues<FrameStore::Category> {
    using C = FrameStore::Category;
    static constexpr std::array<std::pair<C, std::string_view>, 5> table{{
        {C::gridControl, "gridControl"},
        {C::displayBehavior, "displayBehavior"},
        {C::copyingSnapshot, "copyingSnapshot"},
        {C::windowMovement, "windowMovement"},
        {C::windowSizing, "windowSizing"},
    }};
};

} // namespace solvandra
