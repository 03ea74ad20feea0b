/*
 * Checks the presets popup, which lists fixed built-in preset buttons and one card per saved
 * custom preset, or an empty-state text when there are none. The fixture wires a `FrameStore` to a
 * fake frame window, so applying a preset's size can be read back as the window's frame. Clicking
 * buttons and cards writes mode, grid and size into the store. Editing the store's preset list
 * rebuilds the cards only after an event-loop pass.
 */
#include "tools/frame/PresetsPopupView.h"

#include "common/DeleteButton.h"
#include "common/Theme.h"
#include "support/ChildViews.h"
#include "support/FakeFrameWindow.h"
#include "support/FakeScreens.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"
#include "tools/frame/CustomPresetCardView.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/PresetButton.h"
#include "common/ThemedText.h"

#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// Wraps one size and one grid setting into a single-entry group with an empty group name, as a
// saved preset holds them.
CustomPreset saved(const QString& name, FrameMode mode, FramePreset::Screen size, FramePreset setting)
{
    return CustomPreset::make(name, mode, FramePreset::Group{"", {size, std::move(setting)}});
}

class PresetsPopupViewTest : public ::testing::Test {
protected:
    // Gives the store a window, so that presets which set a size have something to resize.
    PresetsPopupViewTest() { store.window = window; }

    std::unique_ptr<PresetsPopupView> makePopup()
    {
        // The create callback only counts requests, so the test can see that the button asked for
        // a new preset.
        auto popup = std::make_unique<PresetsPopupView>(ViewEnvironment{&Theme::shared(), true, true}, store,
                                                        [this] { ++createRequests; });
        // Qt reports a widget as visible only once it and its ancestors are shown, so the popup is
        // shown before the visibility checks.
        popup->show();
        return popup;
    }

    QStringList cardNames(const PresetsPopupView& popup) const
    {
        QStringList names;
        for (auto* card : popup.cards())
            names << card->preset().name;
        return names;
    }

    // The settings and screens are declared before the store, so they are constructed before it
    // and destroyed after it.
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    test::SharedSettings theme;
    FrameStore store;
    std::shared_ptr<test::FakeFrameWindow> window = std::make_shared<test::FakeFrameWindow>(&store);
    int createRequests = 0;
};

} // namespace

TEST_F(PresetsPopupViewTest, WithoutCustomPresetsItSaysSoAndOffersToCreateOne)
{
    auto popup = makePopup();
    EXPECT_TRUE(popup->emptyText()->isVisible());
    EXPECT_EQ(popup->emptyText()->text(), "No custom presets");
    EXPECT_FALSE(popup->cardsView()->isVisible());
    EXPECT_EQ(popup->createPresetButton()->text(), "Create Preset...");
    popup->createPresetButton()->click();
    EXPECT_EQ(createRequests, 1);
}

TEST_F(PresetsPopupViewTest, TheBuiltInPresetsAreButtonsThatApplyAndLeaveThePopupOpen)
{
    auto popup = makePopup();
    QStringList titles;
    for (PresetButton* button : popup->presetButtons())
        titles << static_cast<ThemedText*>(button->label())->text();
    // The golden-grid preset titles end with a corner symbol, built from this character.
    const QString bottomLeft(QChar(0x25E3));
    EXPECT_EQ(titles,
              (QStringList{"1 x 1", "2 x 2", "3 x 3", "4 x 4", "5 x 5", "1 x 12 [20]", "3 at " + bottomLeft,
                           "5 at " + bottomLeft, "400 x 300", "640 x 480", "800 x 600", "1280 x 720", "1920 x 1080"}));

    // Button 6 is the first golden preset: it switches to golden mode with 3 divisions.
    test::click(popup->presetButtons()[6], QPoint(5, 5));
    EXPECT_EQ(store.mode.get(), FrameMode::goldenGrid);
    EXPECT_EQ(store.goldenDivisions.get(), 3);
    // Button 10 is a plain size: it resizes the window to 800 × 600 but leaves the mode as golden
    // grid.
    test::click(popup->presetButtons()[10], QPoint(5, 5));
    EXPECT_EQ(window->windowFrame().size, (Size{800, 600}));
    EXPECT_EQ(store.mode.get(), FrameMode::goldenGrid);
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(PresetsPopupViewTest, CardsShowTheNewestFirstApplyOnClickAndDeleteOnlyTheirOwnPreset)
{
    // The newest preset was saved under the middle one's name: names do not tell presets apart.
    store.customPresets = {
        saved("Middle", FrameMode::goldenGrid, {640, 480}, FramePreset::GoldenGrid{3, CornerType::topRight}),
        saved("Middle", FrameMode::grid, {800, 600}, FramePreset::Grid{2, 3, 0}),
        saved("Oldest", FrameMode::grid, {400, 300}, FramePreset::Grid{1, 1, 20})};
    // The list is held newest first, so the first entry is the one the first card must show.
    const QUuid newest = store.customPresets->at(0).id;
    auto popup = makePopup();
    EXPECT_FALSE(popup->emptyText()->isVisible());
    EXPECT_TRUE(popup->cardsView()->isVisible());
    EXPECT_EQ(cardNames(*popup), (QStringList{"Middle", "Middle", "Oldest"}));
    EXPECT_EQ(popup->cards()[0]->preset().id, newest) << "the newest first";
    // A card's description is its size, then its grid counts.
    EXPECT_EQ(CustomPresetCardView::descriptionLines(popup->cards()[1]->preset().value),
              (QStringList{"800 x 600", "2 x 3"}));

    // A click on a card applies its size, then its grid and mode.
    test::click(popup->cards()[1]->button(), QPoint(5, 5));
    EXPECT_EQ(window->windowFrame().size, (Size{800, 600}));
    EXPECT_EQ(store.columns.get(), 3);
    EXPECT_EQ(store.mode.get(), FrameMode::grid);

    // The delete control shows while the pointer is over the card, and removes that preset only.
    CustomPresetCardView* middle = popup->cards()[1];
    EXPECT_FALSE(middle->deleteButton()->isVisible());
    test::hover(middle, true);
    EXPECT_TRUE(middle->deleteButton()->isVisible());
    // Rows are noted before deleting, to show that a click on the delete control does not also
    // apply that card's preset.
    const int rowsBefore = static_cast<int>(store.rows.get());
    test::click(middle->deleteButton(), QPoint(3, 3));
    // Deletion goes by the preset's id, so the newer preset of the same name survives.
    ASSERT_EQ(store.customPresets->size(), 2u);
    EXPECT_EQ(store.customPresets->at(0).id, newest) << "the preset of the same name stays";
    EXPECT_EQ(store.customPresets->at(1).name, "Oldest");
    EXPECT_EQ(store.rows.get(), rowsBefore);
    // The cards are rebuilt from the store only after the event loop runs once, so the card names
    // are read afterwards.
    test::runOnePass();
    EXPECT_EQ(cardNames(*popup), (QStringList{"Middle", "Oldest"}));

    // Emptying the list swaps the cards for the empty-state text again.
    store.customPresets = std::vector<CustomPreset>{};
    test::runOnePass();
    EXPECT_TRUE(popup->cards().empty());
    EXPECT_TRUE(popup->emptyText()->isVisible());
    EXPECT_FALSE(popup->cardsView()->isVisible());
}

TEST_F(PresetsPopupViewTest, ManyCardsScrollWithinTheWidthLimitAndLongNamesShortenInTheMiddle)
{
    std::vector<CustomPreset> many;
    many.reserve(12);
    for (int i = 0; i < 12; ++i)
        many.push_back(saved(QString("Preset with a rather long name %1").arg(i), FrameMode::goldenGrid, {1920, 1080},
                             FramePreset::GoldenGrid{5, CornerType::bottomLeft}));
    store.customPresets = many;
    auto popup = makePopup();
    // The scroll area stays within the width limit while its content is wider, so the cards scroll
    // sideways.
    EXPECT_LE(popup->cardsView()->width(), PresetsPopupView::maximumCardsWidth);
    EXPECT_GT(popup->cardsView()->widget()->width(), PresetsPopupView::maximumCardsWidth);
    CustomPresetCardView* card = popup->cards().front();
    EXPECT_LE(card->button()->width(), CustomPresetCardView::maximumWidth);
    const auto texts = test::viewsBelow<ThemedText>(card->button()->label());
    ASSERT_GE(texts.size(), 3);
    // The name is elided in the middle: it keeps its start and its trailing number, with the
    // elision mark between them.
    EXPECT_TRUE(texts[0]->shownText().contains(QChar(0x2026))) << texts[0]->shownText().toStdString();
    EXPECT_TRUE(texts[0]->shownText().startsWith("Pre"));
    EXPECT_TRUE(texts[0]->shownText().endsWith("0"));
    EXPECT_EQ(texts[1]->shownText(), "Golden Grid");
}

TEST_F(PresetsPopupViewTest, APresetButtonIsOutlinedHalfFilledWhenHoveredAndFilledWhenPressed)
{
    auto popup = makePopup();
    PresetButton* button = popup->presetButtons().front();
    const QColor primary = Theme::shared().color()->primary;
    // A preset button is transparent when idle, half-alpha primary when hovered, and full primary
    // while pressed.
    EXPECT_EQ(button->fillColor(), QColor(Qt::transparent));
    test::hover(button, true);
    EXPECT_EQ(button->fillColor().rgb(), primary.rgb());
    EXPECT_NEAR(button->fillColor().alphaF(), 0.5, 0.01);
    // Only a press is sent, with no release, so the button stays in its pressed state for the
    // check that follows.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    EXPECT_EQ(button->fillColor(), primary);
    // Leaving the button clears the fill even though the press was never released.
    test::hover(button, false);
    EXPECT_EQ(button->fillColor(), QColor(Qt::transparent));
}
