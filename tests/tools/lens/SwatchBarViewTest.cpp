/*
 * Builds swatch bars over a shared lens store holding two palettes, one with red and blue and one
 * empty, and checks how each bar behaves by its index. A bar over an existing palette shows its
 * clear, delete, preview and export buttons while hovered. The first index past the palettes
 * offers add and import at once; later indices show those buttons disabled. Tests also drive
 * selection, deletion, the colour strip's drawing, a failed preview's notice, and export and
 * import through file panels that need the store's lens window. Several checks follow a run-loop
 * pass after an action.
 */
#include "tools/lens/SwatchBarView.h"

#include "tools/lens/palettes/ColorPalette.h"
#include "tools/lens/palettes/PaletteSerializer.h"
#include "common/ImageButton.h"
#include "common/Theme.h"
#include "support/ChildViews.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "tools/lens/LensStore.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// Made on first use, once the application (and its fonts) exist.
const ViewEnvironment& environment()
{
    // Every bar in these tests shares this one environment.
    static const ViewEnvironment made{&Theme::shared(), true, true};
    return made;
}

// Palette 0 gets red and blue, and addPalette appends an empty second one. Indices 0 and 1
// therefore have palettes, 2 is the first free slot, and 3 lies beyond it.
struct Bars {
    test::LensDesk desk;
    std::shared_ptr<LensStore> store = std::make_shared<LensStore>();

    Bars()
    {
        store->palettes->front()->colors = std::vector<Color>{Color::calibrated(1, 0, 0), Color::calibrated(0, 0, 1)};
        store->addPalette(); // "New Palette", empty
    }
    std::unique_ptr<SwatchBarView> bar(int index, bool canDelete = true)
    {
        // Each bar is fixed at 280 points wide and keeps the height it chose for itself.
        auto made = std::make_unique<SwatchBarView>(environment(), store, index, canDelete);
        made->resize(280, made->height());
        return made;
    }
};

// Looks up a button by its text. A missing button records a test failure naming the text, and
// counts as disabled.
bool enabled(const SwatchBarView& bar, const QString& text)
{
    ImageButton* button = bar.button(text);
    EXPECT_TRUE(button) << text.toStdString();
    return button && button->environment().isEnabled;
}

} // namespace

TEST(SwatchBarView, OnlyTheFirstFreeSlotOffersWorkingAddAndImport)
{
    Bars bars;
    auto second = bars.bar(1);
    auto firstFree = bars.bar(2);
    auto beyond = bars.bar(3);
    EXPECT_TRUE(second->paletteExists());
    EXPECT_FALSE(firstFree->paletteExists());
    EXPECT_EQ(firstFree->buttonTexts(), (std::vector<QString>{SwatchBarView::addText, SwatchBarView::importText}));
    EXPECT_TRUE(enabled(*firstFree, SwatchBarView::addText));
    EXPECT_TRUE(enabled(*firstFree, SwatchBarView::importText));
    // Index 3 is past the first free slot, so its add and import buttons are present but disabled.
    EXPECT_FALSE(enabled(*beyond, SwatchBarView::addText));
    EXPECT_FALSE(enabled(*beyond, SwatchBarView::importText));
    EXPECT_TRUE(firstFree->buttonRow()->isVisibleTo(firstFree.get())); // no hover needed

    // Adding through the first free bar appends a third palette without selecting it. The bar at
    // index 3 then becomes the first free slot, which it shows only after refresh.
    firstFree->addPalette();
    test::runOnePass();
    EXPECT_EQ(bars.store->palettes->size(), 3u);
    EXPECT_TRUE(firstFree->paletteExists());
    EXPECT_FALSE(firstFree->isSelected());
    beyond->refresh();
    EXPECT_TRUE(enabled(*beyond, SwatchBarView::addText));
}

TEST(SwatchBarView, PaletteButtonsShowWhileHoveringAndNeedColours)
{
    Bars bars;
    // Made with canDelete false, the first palette's bar has no delete button. The empty palette's
    // bar may delete, so it lists delete second.
    auto full = bars.bar(0, false);
    auto empty = bars.bar(1);
    EXPECT_EQ(full->buttonTexts(),
              (std::vector<QString>{SwatchBarView::clearText, SwatchBarView::previewText, SwatchBarView::exportText}));
    EXPECT_EQ(empty->buttonTexts(),
              (std::vector<QString>{SwatchBarView::clearText, SwatchBarView::deleteText, SwatchBarView::previewText,
                                    SwatchBarView::exportText}));
    // The row stays hidden until hover and hides again when hover ends.
    EXPECT_FALSE(full->buttonRow()->isVisibleTo(full.get()));
    test::hover(full.get(), true);
    EXPECT_TRUE(full->buttonRow()->isVisibleTo(full.get()));
    test::hover(full.get(), false);
    EXPECT_FALSE(full->buttonRow()->isVisibleTo(full.get()));

    EXPECT_TRUE(enabled(*full, SwatchBarView::clearText));
    // Clear, preview and export need colours, so the empty palette's bar disables them while
    // delete stays enabled.
    EXPECT_FALSE(enabled(*empty, SwatchBarView::clearText));
    EXPECT_FALSE(enabled(*empty, SwatchBarView::previewText));
    EXPECT_FALSE(enabled(*empty, SwatchBarView::exportText));
    EXPECT_TRUE(enabled(*empty, SwatchBarView::deleteText));
}

TEST(SwatchBarView, AClickSelectsItsPaletteAndTheSelectedBarIsFramedInPrimary)
{
    Bars bars;
    auto first = bars.bar(0);
    auto second = bars.bar(1);
    auto free = bars.bar(2);
    // The second bar goes into a host window and is found again below it. The point (3, 20) on its
    // left edge is not yet in the primary colour.
    test::ViewHost host(second.release());
    auto* shown = test::firstBelow<SwatchBarView>(host.window());
    const QColor primary = Theme::shared().color()->primary;
    EXPECT_FALSE(test::sameColor(host.pixel({3, 20}), primary));
    // A click inside the bar selects palette 1. After refresh, its frame at (3, 20) is drawn in
    // the theme's primary colour.
    test::click(shown, {100, 20});
    EXPECT_EQ(bars.store->selectedPalette.get(), 1);
    shown->refresh();
    EXPECT_TRUE(test::sameColor(host.pixel({3, 20}), primary));
    // The free slot has no palette to select, so the selection stays at 1.
    free->select();
    EXPECT_EQ(bars.store->selectedPalette.get(), 1);

    // Deleting the selected last palette moves the selection to the first.
    shown->deletePalette();
    EXPECT_EQ(bars.store->palettes->size(), 1u);
    EXPECT_EQ(bars.store->selectedPalette.get(), 0);
}

TEST(SwatchBarView, TheStripShowsEachColourInOrderSharingTheWidth)
{
    Bars bars;
    auto* bar = bars.bar(0).release();
    test::ViewHost host(bar);
    // Sampling at a quarter and at three quarters of the padded inner width lands in the first and
    // the second of the two equal swatches. The inner left edge is the border, drawn in the icon
    // colour.
    const QRect inner = bar->rect().marginsRemoved(SwatchBarView::padding);
    EXPECT_TRUE(test::sameColor(host.pixel({inner.left() + inner.width() / 4, inner.center().y()}), Qt::red));
    EXPECT_TRUE(test::sameColor(host.pixel({inner.left() + 3 * inner.width() / 4, inner.center().y()}), Qt::blue));
    EXPECT_TRUE(
        test::sameColor(host.pixel({inner.left(), inner.center().y()}), Theme::shared().color()->icon)); // border
}

TEST(SwatchBarView, AFailedPreviewWarnsForFiveSeconds)
{
    Bars bars;
    test::FakeWorkspace workspace;
    auto bar = bars.bar(0);
    // The old cache variable is kept and restored right after the first preview call, so the
    // second preview runs with the normal cache folder.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir blocked;
    // A file where the private folder would go: the sheet cannot be written.
    QFile file(blocked.filePath("solvandra"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_CACHE_HOME", blocked.path().toLocal8Bit());
    // Notifier is shared across tests, so the check waits for one more notice than before rather
    // than a fixed count.
    const int shown = Notifier::shared().shownCount();
    bar->previewPalette();
    qputenv("XDG_CACHE_HOME", cache);
    ASSERT_TRUE(test::runUntil([&] { return Notifier::shared().shownCount() == shown + 1; }));
    const auto& notice = *Notifier::shared().lastNotice();
    // The notice carries a duration of 5 and the warning icon.
    EXPECT_EQ(notice.duration, 5);
    EXPECT_EQ(notice.content.icon, "warning");
    // The cause below the specified text.
    EXPECT_EQ(
        std::get<LabelledValue>(notice.content.message),
        (LabelledValue{SwatchBarView::previewFailedText,
                       "\u201Csolvandra/color-sheet\u201D in your cache folder is not a private folder of yours."}));
    EXPECT_TRUE(workspace.opened.empty());

    // With the cache variable restored, a second preview opens one item in the fake workspace.
    bar->previewPalette();
    EXPECT_TRUE(test::runUntil([&] { return workspace.opened.size() == 1u; }));
}

TEST(SwatchBarView, ExportAndImportGoThroughPanelsOnTheLensWindow)
{
    Bars bars;
    test::FakeFilePanels panels;
    QTemporaryDir dir;
    auto bar = bars.bar(0);
    auto free = bars.bar(2);
    // Without a lens window no panel shows.
    bar->exportPalette();
    free->importPalette();
    test::runOnePass();
    EXPECT_TRUE(panels.requests.empty());

    // The lens window as the store holds it: a window handle that is also a widget.
    struct LensWindow final : QWidget, WindowHandle {
        std::uint32_t windowNumber() const override { return 1; }
        Rect frame() const override { return {}; }
        void setFrame(const Rect&, bool) override {}
        Size minSize() const override { return {}; }
        bool isMovableByWindowBackground() const override { return false; }
        void setMovableByWindowBackground(bool) override {}
    };
    auto window = std::make_shared<LensWindow>();
    bars.store->window = window;
    // Two answers are taken in order, both naming the same file: the first for the export's save
    // panel, the second for the import's open panel.
    panels.answers = {dir.filePath("colors.json"), dir.filePath("colors.json")};
    bar->exportPalette();
    test::runOnePass();
    ASSERT_EQ(panels.requests.size(), 1u);
    EXPECT_EQ(panels.requests[0].kind, "save");
    EXPECT_EQ(panels.requests[0].options.nameFieldStringValue, "colors");
    EXPECT_EQ(panels.requests[0].options.allowedExtensions, QStringList{"json"});
    EXPECT_EQ(panels.requests[0].options.window, window.get());
    // The saved file holds the palette's two colours.
    EXPECT_EQ(PaletteSerializer::shared().loadJSON(dir.filePath("colors.json"))->size(), 2u);

    // Importing from the free slot reads the file just exported and appends it as a third palette
    // with both colours.
    free->importPalette();
    test::runOnePass();
    ASSERT_EQ(panels.requests.size(), 2u);
    EXPECT_EQ(panels.requests[1].kind, "open");
    ASSERT_EQ(bars.store->palettes->size(), 3u);
    EXPECT_EQ(bars.store->palettes->back()->name.get(), "New Palette from JSON");
    EXPECT_EQ(bars.store->palettes->back()->colors->size(), 2u);

    // A name typed with another extension still makes a palette file, named as typed plus ".json".
    panels.answers = {dir.filePath("x.txt")};
    bar->exportPalette();
    test::runOnePass();
    ASSERT_EQ(panels.requests.size(), 3u);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.txt")));
    ASSERT_TRUE(PaletteSerializer::shared().loadJSON(dir.filePath("x.txt.json")));
    EXPECT_EQ(PaletteSerializer::shared().loadJSON(dir.filePath("x.txt.json"))->size(), 2u);
}
