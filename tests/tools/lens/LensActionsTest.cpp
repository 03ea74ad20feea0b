/*
 * Drives the lens store's keyboard actions against the fake desk and checks their effects: the
 * action catalogue and its categories, the reading of the shortcut file, and what each kind of
 * action does to zoom, centre, window frame, switches, cycles, clipboard and palettes. Notices are
 * read back from the shared notifier, mostly by comparing its shown count before and after an
 * action. Console output is caught by swapping the buffer of std::cout. Tests that move or size
 * the window, capture or copy attach a window to the store, while the others work on a store with
 * no window.
 */
#include "tools/lens/LensStore.h"

#include "platform/Bundle.h"
#include "services/ColorTexts.h"
#include "support/LensTesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace solvandra;

namespace {

using Action = LensStore::ShortcutAction;
using Category = LensStore::Category;

// Yields an empty value both when nothing has been shown and when the last notice carries another
// kind of message, so a comparison fails instead of reaching into nothing.
LabelledValue lastLabelledValue()
{
    const auto& notice = Notifier::shared().lastNotice();
    if (!notice)
        return {};
    const auto* value = std::get_if<LabelledValue>(&notice->content.message);
    return value ? *value : LabelledValue{};
}

// A Lens with its window on the test desk.
struct AttachedLens {
    // The store only keeps a reference to its window that can expire, so the shared handle is held
    // here beside it for as long as the lens lives; the default frame has the default lens size of
    // 400 x 300.
    explicit AttachedLens(test::LensDesk& desk, Rect frame = Rect(100, 100, 400, 300)) : window(desk.lensWindow(frame))
    {
        store.window = window;
    }
    LensStore store;
    std::shared_ptr<test::FakeWindowHandle> window;
};

// Puts a folder with the given shortcut file first in the bundle for one test.
class ScopedShortcutFile {
public:
    // Saves the bundle's current resource folders, writes the given bytes as lens.shortcuts.json
    // in a fresh temporary folder and makes that folder the bundle's resource folder; the
    // destructor switches back to the first saved folder.
    explicit ScopedShortcutFile(const QByteArray* contents) : saved_(Bundle::main().resourceDirectories())
    {
        QFile file(QDir(dir_.path()).filePath("lens.shortcuts.json"));
        file.open(QIODevice::WriteOnly);
        file.write(*contents);
        file.close();
        Bundle::main().useResourceDirectory(dir_.path());
    }
    ~ScopedShortcutFile() { Bundle::main().useResourceDirectory(saved_.front()); }

private:
    // Removed with its file only after the destructor body has switched the bundle back, since
    // members go after the body runs.
    QTemporaryDir dir_;
    QStringList saved_;
};

} // namespace

TEST(LensActions, EveryActionHasItsTitleAndBelongsToExactlyOneCategory)
{
    // A multiset, so an action listed under two categories would be counted twice.
    std::multiset<Action> seen;
    for (auto category : allCases<Category>()) {
        for (auto action : LensStore::actions(category))
            seen.insert(action);
    }
    // 45 is the total of all category lists; with each action counted exactly once below, that is
    // also the number of actions.
    EXPECT_EQ(seen.size(), 45u);
    for (auto action : allCases<Action>()) {
        EXPECT_EQ(seen.count(action), 1u) << rawValue(action);
        EXPECT_FALSE(LensStore::description(action).isEmpty()) << rawValue(action);
    }
    EXPECT_EQ(LensStore::description(Action::toggleTrackMouse), "Toggle Mouse Lock");
    EXPECT_EQ(LensStore::description(Action::toggleContrastChecker), "Toggle Contrast checker");
    EXPECT_EQ(LensStore::description(Action::moveCenterDownBy10), "Move center Down by 10px");
    EXPECT_EQ(LensStore::description(Action::decreaseZoomBy1), "Decrease window zoom by 1");
    EXPECT_EQ(LensStore::title(Category::copyingToClipboard), "Copying to Clipboard");
    EXPECT_EQ(LensStore::actions(Category::colorManagement).front(), Action::addColor);
    EXPECT_EQ(LensStore::actions(Category::displayBehavior).back(), Action::cycleOverlay);
    // Raw values are the case names; a name with no case, such as zoomIn, gives no value.
    EXPECT_EQ(fromRawValue<Action>("moveWindowUpBy10"), Action::moveWindowUpBy10);
    EXPECT_FALSE(fromRawValue<Action>("zoomIn"));
}

TEST(LensActions, TheShortcutFileBindsEveryActionAndIsSharedByEveryLens)
{
    // The same helper object comes back on each call, so every lens shares one set of bindings.
    const auto& helper = LensStore::shortcuts();
    EXPECT_EQ(&helper, &LensStore::shortcuts());
    // Every action must have at least one key in the action-to-shortcuts map.
    for (auto action : allCases<Action>())
        EXPECT_TRUE(helper.actionShortcutsMap.count(action)) << rawValue(action) << " has no key";
    // One binding is looked up the other way, from key to action, to check the reverse map as
    // well.
    const auto c = helper.shortcuts.find(KeyCombo(0, 8));
    ASSERT_NE(c, helper.shortcuts.end());
    EXPECT_EQ(c->second, Action::copyColorToClipboard);
}

TEST(LensActions, ACorruptShortcutFileGivesNoBindingsAndABadEntryIsReportedAndSkipped)
{
    // Cut off after the first entry, so the text is not valid JSON.
    const QByteArray corrupt = "{ \"G\": \"togglePixelGrid\", ";
    {
        ScopedShortcutFile file(&corrupt);
        // Each helper is built while its scoped file is first in the bundle, and each block's end
        // restores the bundle before the next case.
        EXPECT_TRUE(ShortcutsHelper<Action>("lens.shortcuts.json").shortcuts.empty());
    }
    {
        // A missing file reads like this one: the reader gives nothing for either.
        const QByteArray notAnObject = "[]";
        ScopedShortcutFile file(&notAnObject);
        EXPECT_TRUE(ShortcutsHelper<Action>("lens.shortcuts.json").shortcuts.empty());
    }
    // Three entries: G binds a real action, H names an action that does not exist, and Cmd+ is a
    // shortcut that cannot be read with a real action.
    const QByteArray partly = R"({"G": "togglePixelGrid", "H": "zoomIn", "Cmd+": "addColor"})";
    ScopedShortcutFile file(&partly);
    std::ostringstream out;
    // The helper reports bad entries on std::cout, so the stream is redirected only while the
    // helper is built.
    auto* old = std::cout.rdbuf(out.rdbuf());
    const ShortcutsHelper<Action> helper("lens.shortcuts.json");
    std::cout.rdbuf(old);
    // Only the G entry survives; the two bad ones are printed and dropped without stopping the
    // read.
    EXPECT_EQ(helper.shortcuts.size(), 1u);
    EXPECT_NE(out.str().find("Invalid Shortcut or Action for H: zoomIn"), std::string::npos);
    EXPECT_NE(out.str().find("Invalid Shortcut or Action for Cmd+: addColor"), std::string::npos);
}

TEST(LensActions, WhileFrozenTheCentreMovesAndZoomStepsDoNothingAndEverythingElseStillWorks)
{
    test::LensDesk desk;
    AttachedLens lens(desk);
    auto& store = lens.store;
    // The centre and zoom are set before freezing; all 12 ignored actions are then sent and must
    // leave both as they were.
    store.setLocation({400, 400});
    store.zoom = 5;
    store.isFrozen = true;
    for (auto action : LensStore::actionsIgnoredWhenFrozen())
        store.handleShortcut(action);
    EXPECT_EQ(LensStore::actionsIgnoredWhenFrozen().size(), 12u);
    EXPECT_EQ(store.location().get(), (Point{400, 400}));
    EXPECT_EQ(store.zoom.get(), 5);

    store.handleShortcut(Action::togglePixelGrid);
    // The pixel grid starts on by default, so one toggle turns it off even while frozen.
    EXPECT_FALSE(store.hasPixelGrid.get());
    store.handleShortcut(Action::moveWindowRightBy10);
    // Window moves still apply while frozen: x goes from 100 to 110.
    EXPECT_EQ(lens.window->frame().origin, (Point{110, 100}));
    store.handleShortcut(Action::increaseWindowHeightBy10);
    // A taller window keeps its bottom-left origin at (110, 100) and grows from 300 to 310.
    EXPECT_EQ(lens.window->frame(), Rect(110, 100, 400, 310));
}

TEST(LensActions, ZoomStepsStayWithinOneTo64AndKeepFractions)
{
    test::LensDesk desk;
    AttachedLens lens(desk);
    auto& store = lens.store;
    struct Case {
        double from;
        Action action;
        double to;
    };
    // Each case sets the zoom, sends one step and checks the clamped result: 1.5 − 1 = 0.5 rises
    // to 1, 1.5 + 1 keeps its fraction as 2.5, 60 + 10 = 70 drops to 64, 12 − 10 = 2 stands, and 3
    // − 10 = −7 rises to 1.
    const Case cases[] = {
        {1.5, Action::decreaseZoomBy1, 1},  {1.5, Action::increaseZoomBy1, 2.5}, {60, Action::increaseZoomBy10, 64},
        {64, Action::increaseZoomBy10, 64}, {1, Action::decreaseZoomBy1, 1},     {12, Action::decreaseZoomBy10, 2},
        {3, Action::decreaseZoomBy10, 1},
    };
    for (const auto& c : cases) {
        store.zoom = c.from;
        store.handleShortcut(c.action);
        EXPECT_EQ(store.zoom.get(), c.to) << c.from << " " << rawValue(c.action);
    }
    // At a bound the zoom is assigned again all the same, which captures once more.
    store.zoom = 64;
    // Two requests follow: the image, and the one-pixel colour read that comes after it.
    desk.capture.requests.clear();
    store.handleShortcut(Action::increaseZoomBy1);
    EXPECT_EQ(desk.capture.requests.size(), 2u);
}

TEST(LensActions, SwitchesShowTheirNewStateAndTheContrastCheckerNone)
{
    test::LensDesk desk;
    LensStore store;
    // A bare store with no window: the switches still change and announce themselves.
    store.handleShortcut(Action::toggleRetinaPixels);
    // Retina pixels start off, so the first toggle shows ON.
    EXPECT_EQ(lastLabelledValue(), (LabelledValue{"Retina Pixels is", "ON"}));
    store.handleShortcut(Action::toggleRetinaPixels);
    EXPECT_EQ(lastLabelledValue(), (LabelledValue{"Retina Pixels is", "OFF"}));
    EXPECT_EQ(Notifier::shared().lastNotice()->content.icon, "lens-tool");
    // Switch notices carry the lens icon and a duration of 3.
    EXPECT_EQ(Notifier::shared().lastNotice()->duration, 3);

    store.handleShortcut(Action::togglePixelGrid);
    EXPECT_EQ(lastLabelledValue(), (LabelledValue{"Pixel Grid is", "OFF"}));
    store.handleShortcut(Action::toggleCrosshairs);
    // Only the crosshair title's length is pinned here; its value goes from the default on to OFF.
    EXPECT_EQ(lastLabelledValue().title.size(), 12);
    EXPECT_EQ(lastLabelledValue().value, "OFF");
    store.handleShortcut(Action::togglePixelSelection);
    // Pixel selection starts off, so the toggle turns it on.
    EXPECT_EQ(lastLabelledValue(), (LabelledValue{"Pixel Selection is", "ON"}));

    // Taken before the last two actions, which change the state without raising any notice.
    const int shown = Notifier::shared().shownCount();
    store.handleShortcut(Action::toggleContrastChecker);
    EXPECT_FALSE(store.hasContrastChecker.get());
    store.handleShortcut(Action::cycleOverlay);
    // The overlay steps from its default, all, to none.
    EXPECT_EQ(store.overlayType.get(), OverlayType::none);
    EXPECT_EQ(Notifier::shared().shownCount(), shown);
}

TEST(LensActions, FreezingKeepsTheCentreAndUnfreezingOrTrackingAgainTakesTheMouse)
{
    test::LensDesk desk;
    LensStore store;
    store.setLocation({50, 60});
    // The pointer is put away from the centre, so whether an action takes the mouse can be told
    // apart.
    desk.pointer.location = {500, 500};
    // Freezing keeps the centre where it was, not where the mouse is.
    store.handleShortcut(Action::toggleFrozenFrame);
    EXPECT_TRUE(store.isFrozen.get());
    EXPECT_EQ(store.location().get(), (Point{50, 60}));
    EXPECT_EQ(lastLabelledValue(), (LabelledValue{"Frozen frame is", "ON"}));

    // Tracking turned off and on while frozen: the centre stays.
    store.handleShortcut(Action::toggleTrackMouse);
    EXPECT_EQ(lastLabelledValue(), (LabelledValue{"Mouse Tracking is", "OFF"}));
    store.handleShortcut(Action::toggleTrackMouse);
    EXPECT_EQ(store.location().get(), (Point{50, 60}));

    // Unfreezing takes the mouse even without tracking.
    store.handleShortcut(Action::toggleTrackMouse);
    // Tracking is off again before the thaw, yet the centre still jumps to the mouse at (500,
    // 500).
    store.handleShortcut(Action::toggleFrozenFrame);
    EXPECT_EQ(store.location().get(), (Point{500, 500}));

    desk.pointer.location = {700, 100};
    // Turning tracking back on moves the centre to the mouse at once, with no pointer move needed.
    store.handleShortcut(Action::toggleTrackMouse);
    EXPECT_TRUE(store.trackMouse.get());
    EXPECT_EQ(store.location().get(), (Point{700, 100}));
}

TEST(LensActions, CyclesStepToTheNextCaseAndNameIt)
{
    test::LensDesk desk;
    LensStore store;
    store.colorSpace = ColorSpaceType::generic;
    // Generic steps to native, and the notice names the new case by its description text.
    store.handleShortcut(Action::cycleColorSpace);
    EXPECT_EQ(store.colorSpace.get(), ColorSpaceType::native);
    EXPECT_EQ(lastLabelledValue(), (LabelledValue{"Color Space set to", description(ColorSpaceType::native)}));
    store.colorFormat = ColorFormatType::yCbCr;
    // The format after yCbCr is the one whose name reads Hex.
    store.handleShortcut(Action::cycleColorFormat);
    EXPECT_EQ(lastLabelledValue(), (LabelledValue{"Color Format set to", "Hex"}));
    store.visionType = VisionSimulationType::protanopia;
    store.handleShortcut(Action::cycleVisionSimulation);
    EXPECT_EQ(store.visionType.get(), VisionSimulationType::dueteranopia);
    EXPECT_EQ(lastLabelledValue().title, "Vision Simulation set to");
    store.overlayType = OverlayType::color;
    store.handleShortcut(Action::cycleOverlay);
    // From color the overlay steps to all.
    EXPECT_EQ(store.overlayType.get(), OverlayType::all);
}

TEST(LensActions, CopyingPutsTheColourTextOrTheSnapshotOnTheClipboard)
{
    test::LensDesk desk;
    // One window of a single colour over the whole 1280 x 800 screen, so any capture reads 0x33,
    // 0x66, 0xCC.
    desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(0x33, 0x66, 0xCC));
    AttachedLens lens(desk);
    auto& store = lens.store;

    // Before the first capture there is no snapshot: nothing copied, nothing shown.
    const int shown = Notifier::shared().shownCount();
    store.handleShortcut(Action::copySnapshotToClipboard);
    EXPECT_EQ(desk.pasteboard.writes, 0);
    EXPECT_EQ(Notifier::shared().shownCount(), shown);

    store.capture();
    store.colorFormat = ColorFormatType::rgb;
    // Colour texts follow the store's format; in rgb the components are written as 0 to 255
    // decimals, so 0x33, 0x66 and 0xCC give 51, 102 and 204.
    store.handleShortcut(Action::copyColorToClipboard);
    EXPECT_EQ(desk.pasteboard.text, "rgb(51, 102, 204)");
    const auto* message = std::get_if<CustomMessage>(&Notifier::shared().lastNotice()->content.message);
    ASSERT_TRUE(message);
    // The copy notice is a custom message: the copied text followed by a fixed phrase.
    EXPECT_EQ(message->text, "rgb(51, 102, 204) Color copied to Clipboard");
    EXPECT_EQ(Notifier::shared().lastNotice()->content.icon, "lens-tool");

    // The snapshot has the lens size of 400 x 300, its centre pixel shows the window below, and
    // this notice also carries the image.
    store.handleShortcut(Action::copySnapshotToClipboard);
    const QImage copied = desk.pasteboard.image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(400, 300));
    EXPECT_EQ(copied.pixel(200, 150), qRgb(0x33, 0x66, 0xCC));
    EXPECT_FALSE(Notifier::shared().lastNotice()->content.image.isNull());
}

// Where nothing readable lies below the centre the colour is unknown: it is shown as none, and
// copying it, keeping it in a palette or taking it as the background is refused with a notice.
TEST(LensActions, AnUnknownColourIsNeitherCopiedNorKeptAndTheUserIsTold)
{
    test::LensDesk desk;
    // A transparent capture background with no window added: nothing below the centre can be read.
    desk.capture.background = Qt::transparent;
    AttachedLens lens(desk);
    auto& store = lens.store;
    // Kept as hex, to compare after each refused action.
    const QString background = hexString(store.backgroundColor.get());
    store.capture();
    ASSERT_FALSE(store.color()->has_value());
    for (const Action refused : {Action::copyColorToClipboard, Action::addColor, Action::setBackgroundColor}) {
        SCOPED_TRACE(rawValue(refused));
        // Counted per action, so each refusal must raise exactly one notice.
        const int shown = Notifier::shared().shownCount();
        store.handleShortcut(refused);
        EXPECT_EQ(desk.pasteboard.writes, 0);
        // The selected palette is the first one, and it stays empty because every addColor so far
        // was refused.
        EXPECT_TRUE(store.palettes->front()->colors->empty());
        EXPECT_EQ(hexString(store.backgroundColor.get()), background);
        ASSERT_EQ(Notifier::shared().shownCount(), shown + 1);
        const auto* text = std::get_if<QString>(&Notifier::shared().lastNotice()->content.message);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, "No color can be read here");
        EXPECT_EQ(Notifier::shared().lastNotice()->content.icon, "lens-tool");
    }

    // A desktop that can be read: known again, and copied.
    desk.capture.background = QColor(0x33, 0x66, 0xCC);
    store.capture();
    EXPECT_TRUE(store.color()->has_value());
    store.handleShortcut(Action::copyColorToClipboard);
    // The format was never changed, so the default hex form with its # is copied.
    EXPECT_EQ(desk.pasteboard.text, "#3366CC");
}

TEST(LensActions, TheBackgroundColourIsTheCurrentColourAndTurnsTheCheckerOn)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(10, 20, 30));
    AttachedLens lens(desk);
    lens.store.capture();
    // The checker is turned off first, so that turning it on can be seen.
    lens.store.hasContrastChecker = false;
    lens.store.handleShortcut(Action::setBackgroundColor);
    EXPECT_TRUE(lens.store.hasContrastChecker.get());
    // 10, 20 and 30 in hex are 0A, 14 and 1E.
    EXPECT_EQ(hexString(lens.store.backgroundColor.get()), "0A141E");
}

TEST(LensActions, ColoursGoToTheFrontOfTheSelectedPaletteOnceAndSelectedOnesGo)
{
    test::LensDesk desk;
    desk.addWindow(5, Rect(0, 0, 1280, 800), QColor(10, 20, 30));
    AttachedLens lens(desk);
    auto& store = lens.store;
    store.capture();
    int announced = 0;
    // Counts announcements while the sink handle lives; adding a colour must announce at least one
    // change.
    auto counting = store.objectWillChange.sink([&](const Void&) { ++announced; });
    store.handleShortcut(Action::addColor);
    EXPECT_GT(announced, 0);
    const auto& palette = store.palettes->front();
    ASSERT_EQ(palette->colors->size(), 1u);
    // The added colour equals the store's current colour.
    EXPECT_EQ(palette->colors->front(), store.color().get());

    // A second add of the same colour leaves one entry and shows a notice naming the colour in
    // hex.
    store.handleShortcut(Action::addColor);
    EXPECT_EQ(palette->colors->size(), 1u);
    const auto* duplicate = std::get_if<CustomMessage>(&Notifier::shared().lastNotice()->content.message);
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->text, "#0A141E is already in your palette");

    // Three colours with the middle one selected: removal takes just that one and clears the
    // selection.
    palette->colors =
        std::vector<Color>{Color::calibrated(1, 0, 0), Color::calibrated(0, 1, 0), Color::calibrated(0, 0, 1)};
    palette->selectedColors = std::vector<Color>{Color::calibrated(0, 1, 0)};
    store.handleShortcut(Action::removeSelectedColors);
    EXPECT_EQ(palette->colors.get(), (std::vector<Color>{Color::calibrated(1, 0, 0), Color::calibrated(0, 0, 1)}));
    EXPECT_TRUE(palette->selectedColors->empty());

    // A selected palette that is not there (a damaged setting) takes nothing.
    store.selectedPalette = 7;
    store.handleShortcut(Action::addColor);
    store.handleShortcut(Action::removeSelectedColors);
    // Still the two colours left after the removal: neither action touched palette 0.
    EXPECT_EQ(palette->colors->size(), 2u);
}

TEST(LensActions, WindowMovesAndSizesKeepTheBottomLeftCornerAndTheMinimumSize)
{
    test::LensDesk desk;
    // 256 wide: a decrease by 10 from here leaves the width as it is.
    AttachedLens lens(desk, Rect(100, 100, 256, 300));
    auto& store = lens.store;
    store.handleShortcut(Action::moveWindowLeftBy1);
    store.handleShortcut(Action::moveWindowDownBy10);
    // Left 1 moves x from 100 to 99; down 10 lowers y from 100 to 90, as y grows upward.
    EXPECT_EQ(lens.window->frame(), Rect(99, 90, 256, 300));
    store.handleShortcut(Action::decreaseWindowWidthBy10);
    // The width does not go below 256 here.
    EXPECT_EQ(lens.window->frame(), Rect(99, 90, 256, 300));
    store.handleShortcut(Action::increaseWindowWidthBy1);
    store.handleShortcut(Action::decreaseWindowHeightBy10);
    // The width grows to 257 and the height shrinks to 290, with the bottom-left corner fixed at
    // (99, 90).
    EXPECT_EQ(lens.window->frame(), Rect(99, 90, 257, 290));
    // Without a window nothing moves and nothing fails.
    LensStore loose;
    loose.handleShortcut(Action::moveWindowUpBy10);
    loose.handleShortcut(Action::increaseWindowWidthBy10);
}

TEST(LensActions, CentreMovesStepInScreenPoints)
{
    test::LensDesk desk;
    LensStore store;
    // Tracking is off, so the real pointer cannot move the centre between steps.
    store.trackMouse = false;
    store.setLocation({300, 300});
    store.handleShortcut(Action::moveCenterLeftBy10);
    store.handleShortcut(Action::moveCenterUpBy1);
    // Left 10 takes x from 300 to 290, and up 1 takes y from 300 to 301: screen points with y
    // growing upward.
    EXPECT_EQ(store.location().get(), (Point{290, 301}));
    store.handleShortcut(Action::moveCenterRightBy1);
    store.handleShortcut(Action::moveCenterDownBy10);
    // Right 1 gives 291, and down 10 takes y from 301 to 291.
    EXPECT_EQ(store.location().get(), (Point{291, 291}));
}
