/*
 * Tests Toolbar, a row of buttons bound to an integer selection. Buttons are laid out with row
 * padding and item spacing, and spacer items stretch to fill the row but never shrink below a
 * minimum width. Spacers take up an index without getting a button. A click writes the clicked
 * index into the binding, and changes to the binding move the mark. A themed underline below the
 * row takes the primary colour while the window is active.
 */
#include "common/ButtonContainer.h"
#include "common/Theme.h"
#include "common/Toolbar.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;
using test::sameColor;

namespace {

class ToolbarTest : public ::testing::Test {
protected:
    test::ScopedSettings settings;
    Theme theme;
    ViewEnvironment environment{&theme, true, true};
    // The bound selection starts at 0, so the first button is marked on creation.
    Published<int> selected{0};

    static Toolbar::Item item(const char* title) { return Toolbar::Item(title, QStringLiteral("delete")); }

    // The preferences bar: three tabs, the gap, the last tab.
    std::vector<Toolbar::Item> preferencesItems()
    {
        return {item("General"), item("Appearance"), item("Hotkeys"), Toolbar::Item::spacer(), item("About")};
    }

    Toolbar* makeBar(std::vector<Toolbar::Item> items, int width = 600)
    {
        // The binding ties the bar to selected in both directions: clicks write into it, and
        // assignments to it reach the bar.
        auto* bar = new Toolbar(environment, std::move(items), Binding<int>::to(selected));
        bar->setFixedWidth(width);
        return bar;
    }

    static QRect frame(Toolbar* bar, int index)
    {
        auto* button = bar->button(index);
        // Maps the button's origin into the bar's coordinates, so frames compare with bar-relative
        // positions such as the padding.
        return QRect(button->mapTo(bar, QPoint(0, 0)), button->size());
    }
};

} // namespace

TEST_F(ToolbarTest, PreferencesBarKeepsTheLastTabAtTheTrailingEdge)
{
    auto* bar = makeBar(preferencesItems());
    test::ViewHost host(bar);
    // QRect::right() is the last pixel inside, hence the +1 in the spacing check and the −1 at the
    // trailing edge: with width 600 the last tab ends at pixel 599 − rowPadding.
    EXPECT_EQ(frame(bar, 0).left(), Toolbar::rowPadding);
    EXPECT_EQ(frame(bar, 1).left(), frame(bar, 0).right() + 1 + Toolbar::itemSpacing);
    EXPECT_EQ(frame(bar, 4).right(), 600 - Toolbar::rowPadding - 1);
    ASSERT_EQ(bar->spacerRects().size(), 1u);
    EXPECT_GE(bar->spacerRects()[0].width(), Toolbar::spacerMinimumWidth);
    // Index 3 is the spacer, so no button exists for it.
    EXPECT_EQ(bar->button(3), nullptr);

    // Even a narrow bar keeps a gap of at least 100 points.
    auto* narrow = makeBar(preferencesItems(), 100);
    test::ViewHost narrowHost(narrow);
    // At 100 points there is not enough room, and the spacer keeps its minimum width anyway
    // instead of collapsing.
    EXPECT_GE(narrow->spacerRects()[0].width(), Toolbar::spacerMinimumWidth);
}

TEST_F(ToolbarTest, ClickingAnItemSelectsItsIndex)
{
    auto* bar = makeBar(preferencesItems());
    test::ViewHost host(bar);
    EXPECT_TRUE(bar->button(0)->isSelected());

    const QRect last = frame(bar, 4);
    test::click(bar, last.center());
    EXPECT_EQ(selected.get(), 4); // the gap counts as an index
    EXPECT_TRUE(bar->button(4)->isSelected());
    EXPECT_FALSE(bar->button(0)->isSelected());
    // A pixel 3 points in from the left edge at mid-height lies inside the selection fill, which
    // uses the theme's primary colour.
    const QPoint fill = last.topLeft() + QPoint(3, last.height() / 2);
    EXPECT_TRUE(sameColor(host.pixel(fill), theme.color()->primary));

    // A click into the gap selects nothing.
    test::click(bar, bar->spacerRects()[0].center());
    EXPECT_EQ(selected.get(), 4);

    // Clicking the selected item again writes it again and keeps the mark.
    int writes = 0;
    // The subscription delivers the current value once on creation, so the count is reset before
    // the click being measured.
    auto counter = selected.publisher().sink([&](const int&) { ++writes; });
    writes = 0;
    test::click(bar, last.center());
    // Exactly one write happens even though the index does not change.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(bar->button(4)->isSelected());
}

TEST_F(ToolbarTest, TwoLikeItemsAreSeparateButtons)
{
    // Items with the same title and icon are still distinct, so each click selects its own index.
    auto* bar = makeBar({item("Same"), item("Same")});
    test::ViewHost host(bar);
    test::click(bar, frame(bar, 1).center());
    EXPECT_EQ(selected.get(), 1);
    test::click(bar, frame(bar, 0).center());
    EXPECT_EQ(selected.get(), 0);
}

TEST_F(ToolbarTest, FollowsTheBoundIndexAndMarksNothingOutOfRange)
{
    // Indices 1 and 3 are spacers, so buttons sit only at 0, 2 and 4.
    auto* bar = makeBar({item("A"), Toolbar::Item::spacer(), item("B"), Toolbar::Item::spacer(), item("C")});
    test::ViewHost host(bar);
    EXPECT_EQ(bar->spacerRects().size(), 2u);
    selected = 2;
    EXPECT_TRUE(bar->button(2)->isSelected());
    // A spacer index, an index past the end and a negative one each leave every button unmarked,
    // with nothing thrown.
    for (int index : {1, 7, -1}) {
        selected = index;
        for (int i : {0, 2, 4})
            EXPECT_FALSE(bar->button(i)->isSelected()) << "index " << index << " button " << i;
    }
}

TEST_F(ToolbarTest, RowWithoutGapIsCentred)
{
    auto* bar = makeBar({item("A"), item("B")});
    test::ViewHost host(bar);
    const int left = frame(bar, 0).left();
    const int right = 600 - frame(bar, 1).right() - 1;
    // With no spacer the leftover width is split on both sides; an odd leftover makes them differ
    // by 1.
    EXPECT_NEAR(left, right, 1);
}

TEST_F(ToolbarTest, UnderlineFollowsTheWindowState)
{
    auto* bar = makeBar({});
    test::ViewHost host(bar);
    // An empty row keeps its top padding; the underline stands 10 points below it.
    EXPECT_EQ(bar->underlineRect(), QRect(0, Toolbar::rowPadding + Toolbar::underlineSpacing, 600, 2));
    // The height of an empty bar is the underline's top plus its 2-point thickness: 20 + 2 = 22.
    EXPECT_EQ(bar->height(), 22);
    // The underline covers rows 20 and 21, while row 19 just above shows the host's white
    // background.
    EXPECT_TRUE(sameColor(host.pixel({300, 20}), theme.color()->primary));
    EXPECT_TRUE(sameColor(host.pixel({300, 21}), theme.color()->primary));
    EXPECT_TRUE(sameColor(host.pixel({300, 19}), Qt::white));
    bar->setEnvironment(environment.windowActive(false));
    // Once the window is marked inactive, the underline switches from primary to secondaryControl.
    EXPECT_TRUE(sameColor(host.pixel({300, 20}), theme.color()->secondaryControl));
}

TEST(ToolbarItem, TheSpacerIsOneSharedItemAndEveryOtherItemIsNew)
{
    // Each call to spacer() returns the same id, so all spacers compare as one item.
    EXPECT_EQ(Toolbar::Item::spacer().id, Toolbar::Item::spacer().id);
    EXPECT_TRUE(Toolbar::Item::spacer().title.isEmpty());
    const Toolbar::Item a("A", QStringLiteral("x"));
    const Toolbar::Item b("A", QStringLiteral("x"));
    // Each constructed item gets a fresh id, even when its title and icon match another's.
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.isSpacer());
}
