/*
 * Checks the tool button's badge and click handling, and the indicator bar that marks the active
 * tool in a row of buttons. Each button is built by makeButton from the three inputs that
 * ToolButton::Inputs::forCount derives from a tool and its count. It is then shown in a
 * test::ViewHost and judged by the colours of grabbed pixels. Row lays out one fixed-size widget
 * per tool and reduces their geometry into an ItemGeometryPreferenceKey value. The indicator is
 * given that value with setItems before setTool, and its bar is read back through targetBar and
 * currentBar.
 */
#include "app/IndicatorViewModifier.h"
#include "app/ToolButton.h"
#include "common/ButtonContainer.h"
#include "common/Theme.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace solvandra;
using test::sameColor;

namespace {

class ToolButtonTest : public ::testing::Test {
protected:
    test::ScopedSettings settings;
    Theme theme;
    // Declared after theme because members are built in declaration order, so the pointer taken
    // here refers to a theme that already exists.
    ViewEnvironment environment{&theme, true, true};

    static QWidget* label()
    {
        // A blank widget of fixed 24 x 24 size gives the button content of known size that paints
        // nothing over the pixels the tests read.
        auto* widget = new QWidget;
        widget->setFixedSize(24, 24);
        return widget;
    }

    ToolButton* makeButton(
        ToolType type, int count, std::function<void()> action = [] {})
    {
        // Going through forCount keeps these buttons in step with the mapping the first test pins
        // down, rather than setting badge, active and highlight by hand.
        const auto inputs = ToolButton::Inputs::forCount(type, count);
        return new ToolButton(environment, label(), std::move(action), inputs.badge, inputs.active,
                              inputs.highlightBadge);
    }

    // The button's badge rectangle in the button's coordinates.
    static QRect badgeFrame(ToolButton* button)
    {
        QWidget* badge = button->badgeView();
        // Both origins are mapped to the common window and subtracted, so the result holds even
        // where the badge reaches outside the button: a badge at 110, 7 and a button at 80, 10 in
        // the window give 30, -3.
        return QRect(badge->mapTo(button->window(), QPoint(0, 0)) - button->mapTo(button->window(), QPoint(0, 0)),
                     badge->size());
    }
};

} // namespace

TEST_F(ToolButtonTest, PaletteInputsFollowTheCountAndTheToolsLimit)
{
    struct Case {
        ToolType type;
        int count;
        std::optional<int> badge;
        bool active, highlight;
    };
    // The rows show the per-tool limits: a badge only from a count of 2, the button active from a
    // count of 1, and the highlight at 2 for lens, at 4 but not 2 for ruler, and already at 1 for
    // frame.
    const Case cases[] = {
        {ToolType::lens, 0, std::nullopt, false, false},
        {ToolType::lens, 1, std::nullopt, true, false},
        {ToolType::lens, 2, 2, true, true},
        {ToolType::ruler, 2, 2, true, false},
        {ToolType::ruler, 4, 4, true, true},
        {ToolType::frame, 1, std::nullopt, true, true},
        {ToolType::guide, 0, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        // Names the tool's raw value and the count on any failure, as all cases share one set of
        // checks.
        SCOPED_TRACE(testing::Message() << rawValue(c.type) << " x" << c.count);
        const auto inputs = ToolButton::Inputs::forCount(c.type, c.count);
        EXPECT_EQ(inputs.badge, c.badge);
        EXPECT_EQ(inputs.active, c.active);
        EXPECT_EQ(inputs.highlightBadge, c.highlight);
    }
}

TEST_F(ToolButtonTest, ShowsNoBadgeAtCountsZeroAndOne)
{
    for (int count : {0, 1}) {
        auto* button = makeButton(ToolType::ruler, count);
        test::ViewHost host(button);
        EXPECT_EQ(button->badgeView(), nullptr);
        // At count 1 the button is active yet still carries no badge; at 0 it is neither.
        EXPECT_EQ(button->isActive(), count == 1);
        // Nothing stands beside the button's top-trailing corner.
        EXPECT_TRUE(sameColor(host.pixel({button->width() + 2, -2}), Qt::white));
    }
}

TEST_F(ToolButtonTest, DrawsTheCountBadgeAtTheTopTrailingCorner)
{
    auto* button = makeButton(ToolType::ruler, 2);
    test::ViewHost host(button);
    ASSERT_NE(button->badgeView(), nullptr);
    const QRect badge = badgeFrame(button);
    // QRect::right() is left + width - 1, so the added 1 gives the exclusive trailing edge; the
    // badge thus overhangs the button's right edge and its top by badgeOffset each.
    EXPECT_EQ(badge.right() + 1, button->width() + ToolButton::badgeOffset);
    EXPECT_EQ(badge.top(), -ToolButton::badgeOffset);

    // The capsule is filled with the badge colour and carries the digit in the badge text colour.
    const QImage image = host.grab();
    // The grabbed image is in window coordinates, so each badge point, given in button
    // coordinates, is shifted by the button's origin in the window.
    const QPoint origin = button->mapTo(host.window(), QPoint(0, 0));
    int fill = 0, text = 0;
    for (int y = badge.top(); y <= badge.bottom(); ++y) {
        for (int x = badge.left(); x <= badge.right(); ++x) {
            const QColor c = image.pixelColor(origin + QPoint(x, y));
            fill += sameColor(c, theme.color()->badge) ? 1 : 0;
            // The wider tolerance of 40 admits pixels near the badge text colour, such as the
            // edges of the digit.
            text += sameColor(c, theme.color()->badgeText, 40) ? 1 : 0;
        }
    }
    // More than a third of the capsule must be fill: for a 20 x 16 capsule that is over 106 of its
    // 320 pixels, while a few text pixels suffice to show a digit is there.
    EXPECT_GT(fill, badge.width() * badge.height() / 3);
    EXPECT_GT(text, 3);
    // Two pixels in from the left edge at the vertical centre lies inside the capsule but before
    // the digit, so it shows the plain fill.
    EXPECT_TRUE(
        sameColor(image.pixelColor(origin + QPoint(badge.left() + 2, badge.center().y())), theme.color()->badge));
}

TEST_F(ToolButtonTest, HighlightsTheBadgeAtTheLimitAndKeepsItsTextColour)
{
    // Two is the lens's limit per the table above, so the badge starts highlighted.
    auto* button = makeButton(ToolType::lens, 2);
    test::ViewHost host(button);
    EXPECT_TRUE(button->highlightBadge());
    const QRect badge = badgeFrame(button);
    EXPECT_TRUE(sameColor(host.pixel({badge.left() + 2, badge.center().y()}), ToolButton::highlightedBadgeFill()));

    // Two-digit counts widen the capsule.
    const int width = badge.width();
    // Badge 12, active, no highlight: the capsule must grow for the second digit and its fill go
    // back to the ordinary badge colour.
    button->setInputs({12, true, false});
    EXPECT_GT(badgeFrame(button).width(), width);
    // Read on the old capsule's vertical centre line, two pixels in from the new left edge.
    EXPECT_TRUE(sameColor(host.pixel({badgeFrame(button).left() + 2, badge.center().y()}), theme.color()->badge));

    // Count 1 removes the badge, so the point above where it stood must be back to the white
    // background.
    button->setInputs(ToolButton::Inputs::forCount(ToolType::lens, 1));
    EXPECT_EQ(button->badgeView(), nullptr);
    EXPECT_TRUE(sameColor(host.pixel({badge.center().x(), -2}), Qt::white));
}

TEST_F(ToolButtonTest, ClicksOnTheLabelAndOnTheBadgeRunTheAction)
{
    int calls = 0;
    // Three is under the ruler's limit of 4, so the badge shows without highlight while the button
    // is active.
    auto* button = makeButton(ToolType::ruler, 3, [&] { ++calls; });
    test::ViewHost host(button);
    // At count 3 the button's container reports itself selected.
    EXPECT_TRUE(button->container()->isSelected());
    test::click(button, {button->width() / 2, button->height() / 2});
    EXPECT_EQ(calls, 1);
    test::click(button, {button->width() + 2, -3}); // the part of the badge outside the button
    EXPECT_EQ(calls, 2);
    // Under the disabled environment neither the label nor the badge runs the action, so the count
    // stays at 2.
    button->setEnvironment(environment.disabled());
    test::click(button, {button->width() / 2, button->height() / 2});
    test::click(button, {button->width() + 2, -3});
    EXPECT_EQ(calls, 2);
}

namespace {

// A row of six 30-point buttons from x = 0, one per tool, in a window with room around it.
struct Row {
    // Each test hands this widget to a test::ViewHost, which shows it in a window with room around
    // it.
    QWidget* row = new QWidget;
    std::vector<QWidget*> buttons;
    // The indicator reads this value to find the button of a tool.
    ItemGeometryPreferenceKey::Value items;

    explicit Row(PaletteLayoutType layout)
    {
        // The cast to the common QBoxLayout base gives both branches of the conditional one type.
        QBoxLayout* box = layout == PaletteLayoutType::horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(row))
                                                                  : static_cast<QBoxLayout*>(new QVBoxLayout(row));
        // With no margins or spacing the i-th button spans 30i to 30i + 30 along the row, so its
        // centre is at 30i + 15: 15 for the first, 75 for the third, 165 for the sixth.
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        for (ToolType type : allCases<ToolType>()) {
            auto* button = new QWidget;
            button->setFixedSize(30, 30);
            box->addWidget(button);
            buttons.push_back(button);
            // Each call adds one tool's entry to the value, in the order of allCases.
            ItemGeometryPreferenceKey::reduce(items, {ItemGeometry{type, button}});
        }
    }
};

} // namespace

TEST_F(ToolButtonTest, IndicatorRestsWhereTheFormulaPutsItInBothOrientations)
{
    struct Case {
        PaletteLayoutType layout;
        ToolType tool;
        QRectF bar;
    };
    // For frame in a horizontal row the button spans 60 to 90, so a 16-long bar centred at 75 runs
    // from 67 to 83; across the row it is 3 thick and centred 3 points outside the top edge, from
    // -4.5 to -1.5. The vertical cases swap the axes.
    const Case cases[] = {
        {PaletteLayoutType::horizontal, ToolType::frame, QRectF(75 - 8, -3 - 1.5, 16, 3)},
        {PaletteLayoutType::horizontal, ToolType::lens, QRectF(15 - 8, -3 - 1.5, 16, 3)},
        {PaletteLayoutType::vertical, ToolType::frame, QRectF(-3 - 1.5, 75 - 8, 3, 16)},
        {PaletteLayoutType::vertical, ToolType::crosshair, QRectF(-3 - 1.5, 165 - 8, 3, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.layout) << " " << rawValue(c.tool));
        Row row(c.layout);
        auto* indicator = new IndicatorViewModifier(environment, row.row, c.layout, 3, 16);
        test::ViewHost host(row.row);
        indicator->setItems(row.items);
        // Passing false jumps to the end state, so the current bar must already equal the target.
        indicator->setTool(c.tool, false); // the end state; the spring has its own test
        EXPECT_EQ(indicator->targetBar(), c.bar);
        EXPECT_EQ(indicator->currentBar(), c.bar);
        // The bar's centre, outside the row, must show the primary colour, while the row's own
        // corner stays white.
        EXPECT_TRUE(sameColor(host.pixel(c.bar.center().toPoint()), theme.color()->primary));
        // Nothing else is drawn over the row.
        EXPECT_TRUE(sameColor(host.pixel({0, 0}), Qt::white));
    }
}

TEST_F(ToolButtonTest, IndicatorMarksTheFirstEntryAndHidesWithoutATool)
{
    Row row(PaletteLayoutType::horizontal);
    auto* indicator = new IndicatorViewModifier(environment, row.row, PaletteLayoutType::horizontal, 4, 8);
    test::ViewHost host(row.row);
    auto items = row.items;
    // A second lens entry, on the fifth button, is added after the first one.
    ItemGeometryPreferenceKey::reduce(items, {ItemGeometry{ToolType::lens, row.buttons[4]}});
    indicator->setItems(items);
    indicator->setTool(ToolType::lens, false);
    // The bar stays centred over the first button at 15, so the entry added first for a tool is
    // the one marked; with 4 as the first number the centre sits 4 points above the row.
    EXPECT_EQ(indicator->currentBar().center(), QPointF(15, -4));

    // No tool gives an empty rect, and the whole 180-point length of the row at the bar's height
    // must then be white.
    indicator->setTool(std::nullopt, false);
    EXPECT_EQ(indicator->currentBar(), QRectF());
    const QImage image = host.grab();
    for (int x = 0; x < 180; ++x)
        ASSERT_TRUE(sameColor(image.pixelColor(row.row->mapTo(host.window(), QPoint(x, -4))), Qt::white)) << x;

    // A tool without a button in the list has nothing to mark either.
    indicator->setItems({});
    // With no items even a named tool yields an empty rect.
    indicator->setTool(ToolType::ruler, false);
    EXPECT_EQ(indicator->currentBar(), QRectF());
}

TEST_F(ToolButtonTest, IndicatorSpringsOutOfTheOriginToTheActiveTool)
{
    Row row(PaletteLayoutType::horizontal);
    auto* indicator = new IndicatorViewModifier(environment, row.row, PaletteLayoutType::horizontal, 3, 16);
    test::ViewHost host(row.row);
    indicator->setItems(row.items);
    // Without false the move is animated.
    indicator->setTool(ToolType::guide);
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(indicator->currentBar(), QRectF()); // it starts at the origin
    ASSERT_TRUE(test::runUntil([&] { return !indicator->isAnimating(); }));
    // The guide's button is the fourth, centred at 3 x 30 + 15 = 105, and the bar settles 3 points
    // above the row.
    EXPECT_EQ(indicator->currentBar().center(), QPointF(105, -3));

    // The spring overshoots a little before it settles.
    double peak = 0;
    // Samples the curve every 5 ms over the animation, turning milliseconds into the seconds that
    // spring takes.
    for (int ms = 0; ms <= IndicatorViewModifier::animationDuration; ms += 5)
        peak = std::max(peak, IndicatorViewModifier::spring(ms / 1000.0));
    // The peak lies above 1 but under 1.05, an overshoot of less than 5 percent.
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.05);
    EXPECT_EQ(IndicatorViewModifier::spring(0), 0.0);
    // The curve is exactly 0 at the start and exactly 1 at the end of the duration, so the settled
    // bar equals the target with nothing left over.
    EXPECT_EQ(IndicatorViewModifier::spring(IndicatorViewModifier::animationDuration / 1000.0), 1.0);
}
