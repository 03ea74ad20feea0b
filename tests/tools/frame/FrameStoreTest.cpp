/*
 * Tests FrameStore's settings: their first-launch defaults, the JSON text each is stored as under
 * a "frame." key, which stored values are read back and which fall back to defaults, and how mode
 * changes, presets, reset and custom presets act on an attached fake window. The fixture reads the
 * settings file directly through QSettings, so tests see the stored text and not the store's
 * parsed values, and it can plant raw text for the store to read. Mode changes reach the window
 * through a subscription that runs on the next pass of the event loop, so tests call runOnePass
 * before they look at the window.
 */
#include "tools/frame/FrameStore.h"

#include "support/FakeFrameWindow.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QSettings>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using namespace solvandra;
using nlohmann::json;

namespace {

class FrameStoreTest : public ::testing::Test {
protected:
    QString rawStored(const QString& key) const
    {
        // The store writes through UserDefaults, so that has to be flushed before the file is read
        // behind its back, or recent values would be missing.
        UserDefaults::standard().synchronize();
        // The raw stored text, for example "[400,300]" for frame.size or "\"grid\"" with its
        // quotes for frame.mode.
        return QSettings(settings.path(), QSettings::IniFormat).value(key).toString();
    }
    QStringList storedKeys() const
    {
        UserDefaults::standard().synchronize();
        return QSettings(settings.path(), QSettings::IniFormat).allKeys();
    }
    // Stores the text as given, so tests can plant malformed JSON for the store to read.
    void store(const QString& key, const QString& text) { UserDefaults::standard().set(key, text); }

    // A store with a fake window at the store's frame.
    std::shared_ptr<test::FakeFrameWindow> attachWindow(FrameStore& frameStore)
    {
        // The fake starts at the store's current frame, so attaching it records no change of its
        // own.
        auto window = std::make_shared<test::FakeFrameWindow>(&frameStore, frameStore.frame);
        frameStore.window = window;
        return window;
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
};

const double golden = FrameStore::goldenRatio;

// The settings of a first launch, which a reset gives back.
void expectDefaultSettings(FrameStore& frameStore)
{
    EXPECT_EQ(frameStore.rows.get(), 1);
    EXPECT_EQ(frameStore.columns.get(), 1);
    EXPECT_EQ(frameStore.gutter.get(), 20);
    EXPECT_EQ(frameStore.goldenDivisions.get(), 5);
    EXPECT_EQ(frameStore.goldenGridCorner.get(), CornerType::topLeft);
    EXPECT_FALSE(frameStore.hasThickBorder.get());
    EXPECT_TRUE(frameStore.hasOverlay.get());
    EXPECT_EQ(frameStore.mode.get(), FrameMode::grid);
    // The default origin (100, 100) is beside the origin of the one fake screen at (0, 0).
    EXPECT_EQ(frameStore.frame.get(), Rect(100, 100, 400, 300));
    EXPECT_TRUE(frameStore.customPresets->empty());
}

} // namespace

TEST_F(FrameStoreTest, FirstLaunchHasTheDefaultsAndSavesThemInTheirStoredForms)
{
    FrameStore frameStore;
    expectDefaultSettings(frameStore);
    EXPECT_EQ(frameStore.visibleDialog.get(), VisibleDialogType::none);
    EXPECT_FALSE(frameStore.isActive.get());
    // 400 / 300, and one row by one column makes the cell the whole frame.
    EXPECT_DOUBLE_EQ(frameStore.aspectRatio(), 400.0 / 300);
    EXPECT_EQ(frameStore.cellSize(), (Size{400, 300}));
    // Nothing is written until the store saves.
    EXPECT_TRUE(storedKeys().isEmpty());

    // Ten keys: the frame is stored only as its size, never with its origin.
    frameStore.save();
    EXPECT_EQ(rawStored("frame.size"), "[400,300]");
    EXPECT_EQ(rawStored("frame.goldenGridCorner"), "\"topLeft\"");
    EXPECT_EQ(rawStored("frame.mode"), "\"grid\"");
    EXPECT_EQ(rawStored("frame.rows"), "1");
    EXPECT_EQ(rawStored("frame.gutter"), "20");
    EXPECT_EQ(rawStored("frame.thickBorder"), "false");
    EXPECT_EQ(rawStored("frame.overlay"), "true");
    EXPECT_EQ(rawStored("frame.customPresets"), "[]");
    QStringList keys = storedKeys();
    keys.sort();
    EXPECT_EQ(
        keys,
        (QStringList{"frame.columns", "frame.customPresets", "frame.goldenDivisions", "frame.goldenGridCorner",
                     "frame.gutter", "frame.mode", "frame.overlay", "frame.rows", "frame.size", "frame.thickBorder"}));
}

// The origin is rebuilt from the main screen, the first in the list: (30, 40) + (100, 100) = (130,
// 140). The stored size, rows and mode still come back.
TEST_F(FrameStoreTest, TheOriginIsNeverStoredAndEveryFrameStartsBesideTheMainScreensOrigin)
{
    {
        FrameStore frameStore;
        frameStore.frame = Rect(640, 20, 512, 256);
        frameStore.rows = 3;
        frameStore.mode = FrameMode::goldenGrid;
        frameStore.save();
    }
    screens.set(
        {test::FakeScreens::screen(Rect(30, 40, 1000, 700)), test::FakeScreens::screen(Rect(1030, 40, 500, 500))});
    FrameStore next;
    EXPECT_EQ(next.frame.get(), Rect(130, 140, 512, 256));
    EXPECT_EQ(next.rows.get(), 3);
    EXPECT_EQ(next.mode.get(), FrameMode::goldenGrid);

    // Without any screen, the origin falls back to (100, 100).
    screens.set({});
    FrameStore withoutScreens;
    EXPECT_EQ(withoutScreens.frame->origin, (Point{100, 100}));
}

TEST_F(FrameStoreTest, StoredValuesThatCannotServeReadAsTheirDefaults)
{
    // Each value here is unusable: not a finite number, not JSON, a corner or mode that does not
    // exist (names are case-sensitive: "Grid"), or a zero width.
    store("frame.rows", "nan");
    store("frame.columns", "inf");
    store("frame.gutter", "-inf");
    store("frame.goldenDivisions", "five");
    store("frame.goldenGridCorner", "\"middle\"");
    store("frame.mode", "\"Grid\"");
    store("frame.size", "[0,300]");
    FrameStore frameStore;
    EXPECT_EQ(frameStore.rows.get(), 1);
    EXPECT_EQ(frameStore.columns.get(), 1);
    EXPECT_EQ(frameStore.gutter.get(), 20);
    EXPECT_EQ(frameStore.goldenDivisions.get(), 5);
    EXPECT_EQ(frameStore.goldenGridCorner.get(), CornerType::topLeft);
    EXPECT_EQ(frameStore.mode.get(), FrameMode::grid);
    EXPECT_EQ(frameStore.frame->size, (Size{400, 300}));

    // A window far larger than the 1280 x 800 screen would take gigabytes of memory.
    for (const char* size :
         {"[1e999,300]", "[400,-2]", "[100000,300]", "[\"a\",2]", "7", "[32000,32000]", "[400,1700]"}) {
        store("frame.size", size);
        EXPECT_EQ(FrameStore().frame->size, (Size{400, 300})) << size;
    }
    // Odd but usable values stay as stored; the drawing copes with them.
    store("frame.rows", "-3");
    store("frame.columns", "1e12");
    store("frame.size", "[64,39.55]");
    // Built before frame.size is overwritten again, so it keeps 64 × 39.55 while the next store
    // reads 1920 × 1080.
    FrameStore odd;
    // A screen preset may leave the frame larger than the screen: that size is kept.
    store("frame.size", "[1920,1080]");
    EXPECT_EQ(FrameStore().frame->size, (Size{1920, 1080}));
    EXPECT_EQ(odd.rows.get(), -3);
    EXPECT_EQ(odd.columns.get(), 1e12);
    EXPECT_EQ(odd.frame->size, (Size{64, 39.55}));
}

TEST_F(FrameStoreTest, AModeChangeShapesTheWindowOnTheNextPassTheFirstValueToo)
{
    store("frame.mode", "\"goldenGrid\"");
    FrameStore frameStore;
    auto window = attachWindow(frameStore);
    // Attaching changes nothing by itself; the stored golden mode shapes the window only on the
    // next pass.
    EXPECT_TRUE(window->changes.empty());
    test::runOnePass();
    ASSERT_EQ(window->changes.size(), 1u);
    EXPECT_EQ(window->ratio, (Size{golden, 1}));
    // Landscape frame 400 × 300: the height stays and the width becomes 300 × golden = 485.41,
    // with the origin kept and the change animated.
    EXPECT_EQ(window->changes.back(), (test::FakeFrameWindow::Change{Rect(100, 100, 300 * golden, 300), true}));
    EXPECT_DOUBLE_EQ(frameStore.frame->size.width, 485.410196625);

    // Back to grid: free resizing again, the golden size kept.
    frameStore.mode = FrameMode::grid;
    // Until the next pass the window keeps the golden ratio; then its ratio is cleared and its
    // size stays as it was, with no new frame change.
    EXPECT_EQ(window->ratio, (Size{golden, 1}));
    test::runOnePass();
    EXPECT_EQ(window->ratio, std::nullopt);
    EXPECT_DOUBLE_EQ(window->windowFrame().width(), 485.410196625);
    EXPECT_EQ(window->changes.size(), 1u);

    // Nothing happens once the subscriptions are cancelled, nor without a window.
    frameStore.cancelSubscriptions();
    frameStore.mode = FrameMode::goldenGrid;
    test::runOnePass();
    EXPECT_EQ(window->ratio, std::nullopt);
    frameStore.window.reset();
    frameStore.modeChanged(FrameMode::goldenGrid);
    EXPECT_EQ(window->changes.size(), 1u);
}

TEST_F(FrameStoreTest, TheGoldenAspectFollowsTheFramesLongerSide)
{
    // The longer side stays and the other becomes side × golden; a square counts as vertical, so
    // its height grows to 300 × golden. The origin stays and the change is animated.
    const struct {
        Size size;
        Size ratio;
        Size result;
    } cases[] = {
        {{400, 300}, {golden, 1}, {485.410196625, 300}},
        {{300, 400}, {1, golden}, {300, 485.410196625}},
        {{300, 300}, {1, golden}, {300, 485.410196625}}, // a square counts as vertical
    };
    for (const auto& c : cases) {
        FrameStore frameStore;
        frameStore.frame = Rect(Point{10, 20}, c.size);
        auto window = attachWindow(frameStore);
        frameStore.modeChanged(FrameMode::goldenGrid);
        EXPECT_EQ(window->ratio, c.ratio);
        ASSERT_EQ(window->changes.size(), 1u);
        EXPECT_EQ(window->changes[0].frame.origin, (Point{10, 20}));
        EXPECT_NEAR(window->changes[0].frame.size.width, c.result.width, 1e-9);
        EXPECT_NEAR(window->changes[0].frame.size.height, c.result.height, 1e-9);
        EXPECT_TRUE(window->changes[0].animated);
    }
}

TEST_F(FrameStoreTest, ResetRestoresTheDefaultsEmptiesThePresetsAndMovesTheWindowBack)
{
    FrameStore frameStore;
    auto window = attachWindow(frameStore);
    frameStore.rows = 4;
    frameStore.columns = 6;
    frameStore.gutter = 0;
    frameStore.goldenDivisions = 2;
    frameStore.goldenGridCorner = CornerType::bottomRight;
    frameStore.hasThickBorder = true;
    frameStore.hasOverlay = false;
    frameStore.mode = FrameMode::goldenGrid;
    // One preset is saved under "half typed", then a second name is left typed in and a dialog is
    // left open, to see what reset clears.
    frameStore.createPreset.name = "half typed";
    frameStore.saveCustomPreset();
    frameStore.createPreset.name = "kept until reset";
    frameStore.visibleDialog = VisibleDialogType::customPresetName;
    test::runOnePass();
    // Changes from the setup pass are dropped, so only reset's own moves are counted.
    window->changes.clear();

    frameStore.reset();
    expectDefaultSettings(frameStore);
    // Reset moves the window back to the default frame in one animated change.
    EXPECT_EQ(window->changes, (std::vector<test::FakeFrameWindow::Change>{{Rect(100, 100, 400, 300), true}}));
    EXPECT_EQ(frameStore.createPreset.name.get(), "");
    EXPECT_FALSE(frameStore.createPreset.isNameValid.get());
    // Reset clears the typed name and its validity but leaves the visible dialog as it was.
    EXPECT_EQ(frameStore.visibleDialog.get(), VisibleDialogType::customPresetName);
    // The mode subscription frees the window's resizing on the next pass.
    test::runOnePass();
    EXPECT_EQ(window->ratio, std::nullopt);

    frameStore.save();
    EXPECT_EQ(rawStored("frame.customPresets"), "[]");
}

TEST_F(FrameStoreTest, ResetSettingsWritesEveryDefaultWithoutAStore)
{
    store("frame.rows", "9");
    store("frame.mode", "\"goldenGrid\"");
    store("frame.customPresets", R"([{"name": "x", "mode": "grid", "value": {}}])");
    // A static call that needs no FrameStore: it overwrites all ten keys, including the presets,
    // with their defaults.
    FrameStore::resetSettings();
    EXPECT_EQ(storedKeys().size(), 10);
    EXPECT_EQ(rawStored("frame.rows"), "1");
    EXPECT_EQ(rawStored("frame.mode"), "\"grid\"");
    EXPECT_EQ(rawStored("frame.size"), "[400,300]");
    EXPECT_EQ(rawStored("frame.customPresets"), "[]");
    EXPECT_EQ(rawStored("frame.goldenGridCorner"), "\"topLeft\"");
}

TEST_F(FrameStoreTest, PresetsSetTheGridTheGoldenGridOrTheSize)
{
    FrameStore frameStore;
    auto window = attachWindow(frameStore);
    frameStore.mode = FrameMode::goldenGrid;
    // A Grid preset sets rows, columns and gutter and also switches the mode to grid.
    frameStore.apply(FramePreset::Grid{3, 4, 5});
    EXPECT_EQ(frameStore.rows.get(), 3);
    EXPECT_EQ(frameStore.columns.get(), 4);
    EXPECT_EQ(frameStore.gutter.get(), 5);
    EXPECT_EQ(frameStore.mode.get(), FrameMode::grid);

    frameStore.apply(FramePreset::GoldenGrid{3, CornerType::bottomLeft});
    EXPECT_EQ(frameStore.goldenDivisions.get(), 3);
    EXPECT_EQ(frameStore.goldenGridCorner.get(), CornerType::bottomLeft);
    EXPECT_EQ(frameStore.mode.get(), FrameMode::goldenGrid);

    // A size keeps the origin and the mode, without animation.
    frameStore.apply(FramePreset::Screen{640, 480});
    EXPECT_EQ(window->changes.back(), (test::FakeFrameWindow::Change{Rect(100, 100, 640, 480), false}));
    EXPECT_EQ(frameStore.frame.get(), Rect(100, 100, 640, 480));
    EXPECT_EQ(frameStore.mode.get(), FrameMode::goldenGrid);

    // Larger than the window's screen: applied, then centred on that screen.
    frameStore.apply(FramePreset::Screen{1920, 1080});
    ASSERT_GE(window->changes.size(), 2u);
    EXPECT_EQ(window->changes[window->changes.size() - 2].frame, Rect(100, 100, 1920, 1080));
    EXPECT_EQ(window->windowFrame(), Rect(640 - 960, 400 - 540, 1920, 1080));

    // A group applies its items in order: the grid, its mode, and the size.
    frameStore.apply(FramePreset::Group{"", {FramePreset::Grid{2, 2, 0}, FramePreset::Screen{800, 600}}});
    EXPECT_EQ(frameStore.rows.get(), 2);
    EXPECT_EQ(frameStore.mode.get(), FrameMode::grid);
    EXPECT_EQ(window->windowFrame().size, (Size{800, 600}));
}

TEST_F(FrameStoreTest, ASizePresetNeedsAWindowOnAScreenAndASizeAWindowCanTake)
{
    FrameStore frameStore;
    // Without a window a size preset is ignored and the frame keeps its size.
    frameStore.apply(FramePreset::Screen{640, 480});
    EXPECT_EQ(frameStore.frame->size, (Size{400, 300}));

    auto window = attachWindow(frameStore);
    // A window that is on no screen gets no change either.
    window->onScreen.reset();
    frameStore.apply(FramePreset::Screen{640, 480});
    EXPECT_TRUE(window->changes.empty());

    window->onScreen = ScreenInfo{Rect(0, 0, 1280, 800), 1, 72, "Fake"};
    const double infinity = std::numeric_limits<double>::infinity();
    // Zero, negative, infinite, NaN and far too large widths are each refused, so the window
    // records no change.
    for (double side : {0.0, -5.0, infinity, std::nan(""), 1e9})
        frameStore.apply(FramePreset::Screen{side, 480});
    EXPECT_TRUE(window->changes.empty());
}

TEST_F(FrameStoreTest, SavingAPresetKeepsTheSizeAndTheModesSettingsUnderTheTrimmedNameFirst)
{
    FrameStore frameStore;
    frameStore.frame = Rect(10, 10, 485.5, 300);
    frameStore.customPresets = {CustomPreset::make("older", FrameMode::grid, FramePreset::Grid{})};
    frameStore.mode = FrameMode::goldenGrid;
    frameStore.goldenDivisions = 3;
    frameStore.goldenGridCorner = CornerType::bottomRight;
    frameStore.createPreset.name = "  my preset\t";
    // The name is trimmed of spaces and tabs, and the preset goes in front of the older one.
    frameStore.saveCustomPreset();

    ASSERT_EQ(frameStore.customPresets->size(), 2u);
    const CustomPreset& saved = frameStore.customPresets->front();
    EXPECT_EQ(saved.name, "my preset");
    // A saved preset is a nameless group: first the frame's size, then the settings of the current
    // mode only. Here that is the golden grid's divisions and corner, without the rows and
    // columns.
    EXPECT_EQ(json(saved), json::parse(R"({"name": "my preset", "mode": "goldenGrid", "value": {"group": {"name": "",
        "items": [{"screen": {"width": 485.5, "height": 300}}, {"goldenGrid": {"divisions": 3, "corner": "bottomRight"}}]}}})"));
    // Saving clears the name field and marks it invalid again.
    EXPECT_EQ(frameStore.createPreset.name.get(), "");
    EXPECT_FALSE(frameStore.createPreset.isNameValid.get());

    // In grid mode: the size, rows, columns and gutter. The same name twice makes two presets.
    frameStore.mode = FrameMode::grid;
    frameStore.rows = 2;
    frameStore.columns = 12;
    frameStore.gutter = 20;
    // Saving "cols" twice makes two presets with distinct ids; names need not be unique.
    for (int i = 0; i < 2; ++i) {
        frameStore.createPreset.name = "cols";
        frameStore.saveCustomPreset();
    }
    ASSERT_EQ(frameStore.customPresets->size(), 4u);
    EXPECT_EQ(frameStore.customPresets->at(0).value,
              FramePreset(FramePreset::Group{"", {FramePreset::Screen{485.5, 300}, FramePreset::Grid{2, 12, 20}}}));
    EXPECT_NE(frameStore.customPresets->at(0).id, frameStore.customPresets->at(1).id);
    // The group has an empty name, so its title ends after "Group: ".
    EXPECT_EQ(frameStore.customPresets->at(0).value.title(), "Group: ");

    // Kept across launches, in order.
    frameStore.save();
    FrameStore next;
    ASSERT_EQ(next.customPresets->size(), 4u);
    // The order is kept as stored, newest first: the two "cols", then "my preset", then "older".
    EXPECT_EQ(next.customPresets->at(2).name, "my preset");
    EXPECT_EQ(next.customPresets->at(3).name, "older");
}

TEST_F(FrameStoreTest, ItAnnouncesTheSavePresetDialogsChangesAsItsOwn)
{
    FrameStore frameStore;
    int announcements = 0;
    // The sink must stay alive in a variable to keep receiving. Changes to createPreset are
    // announced through the store's own objectWillChange, perhaps more than once.
    auto subscription = frameStore.objectWillChange.sink([&](const Void&) { ++announcements; });
    frameStore.createPreset.name = "a";
    EXPECT_GE(announcements, 1);
}

TEST_F(FrameStoreTest, TheAspectRatioDividesByAtLeastOne)
{
    FrameStore frameStore;
    // A zero height divides by one: 250 / 1 = 250.
    frameStore.frame = Rect(0, 0, 250, 0);
    EXPECT_EQ(frameStore.aspectRatio(), 250);
    frameStore.frame = Rect(0, 0, 400.7, 300);
    // 400.7 / 300 ≈ 1.3357; fractional sizes are used as they are.
    EXPECT_NEAR(frameStore.aspectRatio(), 1.3357, 1e-4);
}
