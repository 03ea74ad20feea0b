/*
 * Tests the Appearance preferences tab in a full preferences window: the colour swatches, the
 * light and dark mode buttons and the capture-directory chooser. Clicks write the shared Theme or
 * PreferencesStore, and an event-loop pass lets the view redraw from them. Drawn results are
 * checked by grabbing the whole window and sampling pixels. File panels come from a fake that
 * returns queued answers and records each request.
 */
#include "preferences/AppearanceView.h"

#include "common/ButtonContainer.h"
#include "preferences/PreferencesTesting.h"
#include "support/ViewTesting.h"

#include <QDir>
#include <QTemporaryDir>

using namespace solvandra;
using test::sameColor;

namespace {

class AppearanceViewTest : public test::PreferencesTest {
protected:
    AppearanceView& appearance()
    {
        // Tab 0 is Appearance; the window opens only on the first call.
        if (!window())
            open(0);
        auto* view = tab<AppearanceView>();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // The colour drawn at a point of a view, in the view's coordinates.
    QColor pixel(QWidget* view, QPoint point)
    {
        // The whole window is grabbed, not the view, so a swatch drawn past its own bounds still
        // shows in the image. The view's point is then mapped into window coordinates.
        const QImage image = window()->grab().toImage();
        return image.pixelColor(view->mapTo(window(), point));
    }

    // Each answer is returned by one panel request in turn, and each request is recorded with its
    // kind and options.
    test::FakeFilePanels panels;
};

} // namespace

TEST_F(AppearanceViewTest, TheChosenSwatchIsSelectedAndDrawnLargerAndTheModeRecoloursTheSwatches)
{
    auto& view = appearance();
    // Checks that exactly one swatch is selected and that only that one is scaled; every other
    // swatch keeps a scale of 1.0.
    const auto expectSelected = [&](ColorType selected) {
        for (auto type : allCases<ColorType>()) {
            SCOPED_TRACE(rawValue(type));
            EXPECT_EQ(view.swatchButton(type)->isSelected(), type == selected);
            EXPECT_EQ(view.swatchScale(type), type == selected ? AppearanceView::selectedSwatchScale : 1.0);
        }
    };
    // Orange is the default colour type with fresh settings.
    expectSelected(ColorType::orange);

    auto* purple = view.swatchButton(ColorType::purple);
    test::click(purple, purple->rect().center());
    EXPECT_EQ(Theme::shared().colorType().get(), ColorType::purple);
    test::runOnePass();
    expectSelected(ColorType::purple);

    // The enlarged swatch reaches past its own bounds, a normal one does not.
    const QPoint outside(-1, purple->height() / 2);
    // The enlarged purple swatch covers that outside pixel within a tolerance of 12.
    EXPECT_TRUE(sameColor(pixel(purple, outside), purple->fillColor(), 12));
    auto* orange = view.swatchButton(ColorType::orange);
    // The looser tolerance of 40 makes this a firm check that the normal-sized orange swatch does
    // not spill out.
    EXPECT_FALSE(sameColor(pixel(orange, outside), purple->fillColor(), 40));
    // Each swatch shows its theme's primary colour of the current mode.
    EXPECT_TRUE(sameColor(pixel(orange, orange->rect().center()), Theme::lightThemes().at(ColorType::orange).primary));

    auto* dark = view.modeButton(InterfaceMode::dark);
    test::click(dark, dark->rect().center());
    EXPECT_EQ(Theme::shared().mode().get(), InterfaceMode::dark);
    test::runOnePass();
    EXPECT_TRUE(dark->isSelected());
    EXPECT_FALSE(view.modeButton(InterfaceMode::light)->isSelected());
    // Three swatches are sampled as a spot check of the dark-theme colours.
    for (auto type : {ColorType::red, ColorType::orange, ColorType::blue}) {
        auto* swatch = view.swatchButton(type);
        EXPECT_TRUE(sameColor(pixel(swatch, swatch->rect().center()), Theme::darkThemes().at(type).primary))
            << rawValue(type);
    }

    // The same choice again changes nothing.
    test::click(dark, dark->rect().center());
    test::runOnePass();
    EXPECT_EQ(Theme::shared().mode().get(), InterfaceMode::dark);
    EXPECT_TRUE(dark->isSelected());
}

TEST_F(AppearanceViewTest, TheCaptureDirectoryShowsItsPathOrNoDirectoryOnceTheFolderIsGone)
{
    auto& view = appearance();
    EXPECT_EQ(view.directoryText(), "No Directory selected.");
    EXPECT_TRUE(view.directoryButton()->isSelected()); // drawn selected with or without a directory

    auto folder = std::make_unique<QTemporaryDir>();
    // The displayed path is the canonical one, so the expected text resolves any symlinks in the
    // temporary path.
    const QString path = QDir(folder->path()).canonicalPath();
    panels.answers = {folder->path()};
    test::click(view.directoryButton(), view.directoryButton()->rect().center());
    // The panel answer is handled asynchronously, so the test waits for the text rather than
    // checking at once.
    ASSERT_TRUE(test::runUntil([&] { return view.directoryText() == path; }));
    ASSERT_EQ(panels.requests.size(), 1u);
    EXPECT_EQ(panels.requests[0].kind, "directory");
    // The panel is attached to the preferences window.
    EXPECT_EQ(panels.requests[0].options.window, window());
    const auto stored = PreferencesStore::shared().captureDirectoryBookmark.get();
    EXPECT_TRUE(stored.has_value());

    // Cancelling the panel keeps what was chosen.
    panels.answers = {std::nullopt};
    test::click(view.directoryButton(), view.directoryButton()->rect().center());
    ASSERT_TRUE(test::runUntil([&] { return panels.requests.size() == 2; }));
    // Waiting for the second request alone does not show its result, so one more pass runs before
    // the checks.
    test::runOnePass();
    EXPECT_EQ(view.directoryText(), path);
    EXPECT_EQ(PreferencesStore::shared().captureDirectoryBookmark.get(), stored);

    // The folder goes: coming back to the tab shows none, while the bookmark stays stored.
    folder.reset();
    // Moving to tab 2 and back rebuilds the Appearance view, which is why the later checks use a
    // fresh pointer.
    PreferencesStore::shared().selectedTab = 2;
    test::runOnePass();
    PreferencesStore::shared().selectedTab = 0;
    test::runOnePass();
    auto* again = tab<AppearanceView>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->directoryText(), "No Directory selected.");
    EXPECT_EQ(PreferencesStore::shared().captureDirectoryBookmark.get(), stored);

    // A folder that cannot be kept forgets the previous one.
    QTemporaryDir other;
    again->storeCaptureDirectory(QUrl::fromLocalFile(other.path()));
    ASSERT_TRUE(test::runUntil([&] { return again->directoryText() == QDir(other.path()).canonicalPath(); }));
    // A path inside a folder that does not exist cannot be bookmarked, and the stored bookmark is
    // cleared to nullopt rather than kept.
    again->storeCaptureDirectory(QUrl::fromLocalFile(other.path() + "/missing"));
    ASSERT_TRUE(test::runUntil([&] { return again->directoryText() == "No Directory selected."; }));
    EXPECT_EQ(PreferencesStore::shared().captureDirectoryBookmark.get(), std::nullopt);
}
