/*
 * Checks ruler tick geometry, labels and the pointer marker through MarkingsView's static helpers.
 * Two local helpers turn the results into lists that are easy to compare. The helper xs keeps the
 * x of each line whose lower end sits at a given height, which picks out one tick class. The
 * helper texts keeps only the label strings.
 */
#include "tools/ruler/MarkingsView.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace solvandra;

namespace {

std::vector<double> xs(const std::vector<QLineF>& lines, double height)
{
    std::vector<double> result;
    for (const QLineF& line : lines) {
        // Tick classes differ only in length, so y2 picks the class: 10 for large, 5 for medium
        // and 2 for small pixel ticks.
        if (line.y2() == height)
            result.push_back(line.x1());
    }
    return result;
}

std::vector<QString> texts(const std::vector<MarkingsView::Label>& labels)
{
    std::vector<QString> result;
    for (const auto& label : labels)
        result.push_back(label.text);
    return result;
}

} // namespace

TEST(MarkingsView, TicksOfEachClassFromTheZeroToOnePastTheEnd)
{
    const Tick pixels = tick(UnitType::pixel, 72);
    const auto lines = MarkingsView::tickLines(pixels, 100);
    // 21 + 1 small, 10 + 2 medium, 2 + 2 large (n + 2 each), hanging from the top edge.
    EXPECT_EQ(lines.size(), 22u + 12u + 4u);
    // Each line sits at x + 0.5 so that a one-point line covers whole pixels. Large ticks every 50
    // run to 150, one past the end at 100, and medium ticks stop at 110.
    EXPECT_EQ(xs(lines, 10), (std::vector<double>{0.5, 50.5, 100.5, 150.5}));
    EXPECT_EQ(xs(lines, 5).front(), 0.5);
    EXPECT_EQ(xs(lines, 5).back(), 110.5);
    for (const QLineF& line : lines)
        EXPECT_EQ(line.y1(), 0);

    // Fractional gaps sit at floor(j g) + 0.5.
    const auto millimetres = xs(MarkingsView::tickLines(tick(UnitType::mm, 72), 20), 3);
    // With a gap near 5.67 points, floor gives 5, 11, 17 and 22; the tick at 22.5 is the one past
    // the length of 20.
    EXPECT_EQ(millimetres, (std::vector<double>{0.5, 5.5, 11.5, 17.5, 22.5}));
}

TEST(MarkingsView, LabelsEveryLargeTickButTheZero)
{
    const Tick pixels = tick(UnitType::pixel, 72);
    const auto labels = MarkingsView::labels(pixels, 300, 11);
    // The zero keeps an empty label, so labels still line up one to one with large ticks; 350 is
    // the one past the length of 300.
    EXPECT_EQ(texts(labels), (std::vector<QString>{"", "50", "100", "150", "200", "250", "300", "350"}));
    EXPECT_EQ(labels[1].centre, QPointF(50, 21));
    // Shorter than one large gap: only the zero and the first large tick, past the end.
    EXPECT_EQ(texts(MarkingsView::labels(pixels, 30, 11)), (std::vector<QString>{"", "50"}));
    EXPECT_EQ(texts(MarkingsView::labels(tick(UnitType::mm, 72), 120, 11)),
              (std::vector<QString>{"", "20", "40", "60"}));
    EXPECT_EQ(texts(MarkingsView::labels(tick(UnitType::inch, 72), 150, 11)),
              (std::vector<QString>{"", "1", "2", "3"}));
}

TEST(MarkingsView, OnlyTheVisiblePartOfALongRulerIsMade)
{
    const Tick pixels = tick(UnitType::pixel, 72);
    // Given the visible span 1000 to 1100, a ruler 100000 long yields fewer than 60 lines, yet the
    // small ticks still reach both ends of the span.
    const auto lines = MarkingsView::tickLines(pixels, 100000, 1000, 1100);
    EXPECT_LT(lines.size(), 60u);
    const auto small = xs(lines, 2);
    EXPECT_LE(small.front(), 1000.5);
    EXPECT_GE(small.back(), 1100.5);
}

TEST(MarkingsView, PointerMarker)
{
    const auto marker = MarkingsView::pointerMarker(0, 60);
    ASSERT_EQ(marker.size(), 3u);
    // The marker is one full-height line at x + 0.5 and two short lines one point to each side,
    // running from 45 to the bottom at 60.
    EXPECT_EQ(marker[0], QLineF(0.5, 0, 0.5, 60));
    EXPECT_EQ(marker[1], QLineF(-0.5, 45, -0.5, 60));
    EXPECT_EQ(marker[2], QLineF(1.5, 45, 1.5, 60));
    EXPECT_EQ(MarkingsView::pointerMarker(45, 60)[0], QLineF(45.5, 0, 45.5, 60));
}
