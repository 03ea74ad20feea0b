/*
 * Checks the golden-section grid both as geometry and as drawn pixels. The pure tests call the
 * static helpers directly: `goldenRects` splits a size into successive rects, `dividerRect` places
 * each cut, `arcPath` gives each quarter circle and `showsArcs` decides whether arcs are drawn.
 * The drawing tests build a `FrameStore` under scoped settings and one fake screen, set its frame,
 * divisions and corner, and render the view onto a transparent image. They then count or compare
 * pixels by alpha, using the dividers from the same helpers to tell arc pixels from divider
 * pixels.
 */
#include "tools/frame/GoldenGridView.h"

#include "support/FakeScreens.h"
#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace solvandra;
using Side = GoldenRect::HeavySide;

namespace {

// With a height of 300 this width makes the frame golden, so the first cut leaves a 300 × 300
// square and a 185.41 × 300 rest.
const double goldenWidth = 300 * FrameStore::goldenRatio; // 485.41, the golden size of 400 x 300

// The image starts fully transparent and the render flags omit the window background, so every
// pixel with alpha came from the view's own painting. The final conversion turns premultiplied
// values into plain ARGB, so `qAlpha` reads true coverage.
QImage render(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Pixels drawn away from every divider: the arcs.
int arcPixels(const QImage& image, const std::vector<GoldenRect>& rects)
{
    // Only pixels with alpha of at least 100 count, so faint antialiased fringes are ignored.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) < 100)
                continue;
            bool onDivider = false;
            for (const GoldenRect& g : rects)
                onDivider = onDivider
                    || GoldenGridView::dividerRect(g, 1).adjusted(-2, -2, 2, 2).contains(QPointF(x + 0.5, y + 0.5));
            count += onDivider ? 0 : 1;
        }
    }
    return count;
}

// The share of the pixels drawn firmly in `a` near which `b` draws too, up to two pixels away: a
// divider goes to the pixel centre at or right of (below) its cut, so a mirrored one may sit up to two
// pixels from the mirror of the other, and a thin arc spreads over the pixels it crosses.
double shareDrawnInBoth(const QImage& a, const QImage& b)
{
    // Reads outside the image give 0, so the 5 × 5 neighbourhood search below needs no bounds
    // checks at the edges.
    const auto alpha = [](const QImage& image, int x, int y) {
        return image.rect().contains(x, y) ? qAlpha(image.pixel(x, y)) : 0;
    };
    int inA = 0;
    int inBoth = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // A pixel of `a` must be firm (alpha ≥ 100), but `b` only needs alpha ≥ 30 nearby, so
            // a faint antialiased copy of the same stroke still matches.
            if (alpha(a, x, y) < 100)
                continue;
            ++inA;
            bool near = false;
            // The `!near` conditions stop both loops at the first matching neighbour.
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = alpha(b, x + dx, y + dy) >= 30;
            inBoth += near ? 1 : 0;
        }
    }
    // An image with nothing drawn gives 0 rather than dividing by zero, so a blank render fails
    // the `> 0.97` checks.
    return inA > 0 ? double(inBoth) / inA : 0;
}

} // namespace

// The view reads the corner from the store when it paints, so one view is re-rendered for each
// corner.
TEST(GoldenGridView, EachStartingCornerDrawsTheSpiralOfTheTopLeftMirroredIntoIt)
{
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    FrameStore store;
    store.goldenDivisions = 4;
    // 485 × 300 is golden only to within a point (ratio about 1.617). It is still treated as
    // golden, so arcs are drawn.
    store.frame = Rect(0, 0, 485, 300);
    GoldenGridView view(
        store, [] { return QColor(20, 120, 220); }, nullptr);
    view.resize(485, 300);
    const auto drawnFrom = [&](CornerType corner) {
        store.goldenGridCorner = corner;
        return render(view);
    };
    const QImage topLeft = drawnFrom(CornerType::topLeft);
    // Asserting more than 300 arc pixels first makes sure the reference really has arcs, so the
    // mirror comparisons cannot pass on dividers alone.
    ASSERT_GT(arcPixels(topLeft, GoldenGridView::goldenRects({485, 300}, 4, CornerType::topLeft)), 300);
    const struct {
        CornerType corner;
        bool acrossTheWidth, acrossTheHeight;
    } cases[] = {{CornerType::topRight, true, false},
                 {CornerType::bottomLeft, false, true},
                 {CornerType::bottomRight, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.corner));
        // `QImage::mirrored(horizontal, vertical)`: top right is the reference flipped left to
        // right, bottom left flipped top to bottom, and bottom right flipped both ways.
        const QImage expected = topLeft.mirrored(c.acrossTheWidth, c.acrossTheHeight);
        const QImage drawn = drawnFrom(c.corner);
        // The share is checked in both directions, so neither image can hold strokes that the
        // other lacks.
        EXPECT_GT(shareDrawnInBoth(drawn, expected), 0.97);
        EXPECT_GT(shareDrawnInBoth(expected, drawn), 0.97);
    }
}

TEST(GoldenGridView, EachStepCutsTheGoldenSectionOffItsCornersSideAndMirrorsTheCorner)
{
    // Trace for a golden 485.41 × 300 frame from the top left: the frame is wider than tall, so it
    // is horizontal and its radius is the height, 300. The square is on the left, and the cut is
    // at x = 0 + 300.
    const auto rects = GoldenGridView::goldenRects({goldenWidth, 300}, 2, CornerType::topLeft);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(rects[0].isHorizontal);
    EXPECT_NEAR(rects[0].radius, 300, 1e-6);
    EXPECT_EQ(rects[0].heavySide, Side::left);
    EXPECT_NEAR(rects[0].frame.minX() + rects[0].radius, 300, 1e-6); // the divider at x = 300

    // The remainder (x from 300 to 485.41) is taller than wide, so the next step is vertical. Its
    // corner flips to the bottom left and its radius is its width, 185.41, so the square sits at
    // the bottom and the cut is at 300 − 185.41.
    EXPECT_NEAR(rects[1].frame.minX(), 300, 1e-6);
    EXPECT_NEAR(rects[1].frame.width(), 185.41, 0.005);
    EXPECT_EQ(rects[1].frame.height(), 300);
    EXPECT_FALSE(rects[1].isHorizontal);
    EXPECT_EQ(rects[1].corner, CornerType::bottomLeft);
    EXPECT_EQ(rects[1].heavySide, Side::bottom);
    EXPECT_NEAR(rects[1].radius, 185.41, 0.005);
    EXPECT_NEAR(rects[1].frame.maxY() - rects[1].radius, 114.59, 0.005); // the divider at y = 114.59
    EXPECT_TRUE(GoldenGridView::showsArcs(rects));

    // The corners alternate so that the arcs join: each ends where the next one begins.
    const auto five = GoldenGridView::goldenRects({goldenWidth, 300}, 5, CornerType::topLeft);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_TRUE(GoldenGridView::showsArcs(five));
    // Each arc's start (percent 0) is compared with the following arc's end (percent 1), so the
    // whole spiral traces one unbroken curve.
    for (std::size_t i = 0; i + 1 < five.size(); ++i) {
        const QPointF start = GoldenGridView::arcPath(five[i]).pointAtPercent(0);
        const QPointF end = GoldenGridView::arcPath(five[i + 1]).pointAtPercent(1);
        EXPECT_NEAR(start.x(), end.x(), 0.01) << i;
        EXPECT_NEAR(start.y(), end.y(), 0.01) << i;
    }
    // The first arc: a quarter circle from the square's bottom right to the frame's top left.
    const QPainterPath first = GoldenGridView::arcPath(five[0]);
    EXPECT_NEAR(first.pointAtPercent(0).x(), 300, 0.01);
    EXPECT_NEAR(first.pointAtPercent(0).y(), 300, 0.01);
    EXPECT_NEAR(first.pointAtPercent(1).x(), 0, 0.01);
    EXPECT_NEAR(first.pointAtPercent(1).y(), 0, 0.01);
    // The midpoint lies at 45° on a circle of radius 300 centred at (300, 300): x = 300 − 300/√2 ≈
    // 87.87. The half-point tolerance allows for the path's curve approximation.
    EXPECT_NEAR(first.pointAtPercent(0.5).x(), 300 - 300 / std::sqrt(2), 0.5);
}

TEST(GoldenGridView, ArcsOnlyOnGoldenProportionsAndFromTwoStepsOn)
{
    // A single step has no following rect to join, and 640 × 480 (ratio 1.33) is not golden, so
    // neither shows arcs. The portrait golden frame from the bottom right does.
    EXPECT_FALSE(GoldenGridView::showsArcs(GoldenGridView::goldenRects({goldenWidth, 300}, 1, CornerType::topLeft)));
    EXPECT_FALSE(GoldenGridView::showsArcs(GoldenGridView::goldenRects({640, 480}, 5, CornerType::topLeft)));
    EXPECT_TRUE(GoldenGridView::showsArcs(GoldenGridView::goldenRects({300, goldenWidth}, 5, CornerType::bottomRight)));
    // Whole-point window sizes stay within the point.
    EXPECT_TRUE(GoldenGridView::showsArcs(GoldenGridView::goldenRects({485, 300}, 5, CornerType::topRight)));
    // Zero or negative division counts yield no rects at all.
    EXPECT_TRUE(GoldenGridView::goldenRects({400, 300}, 0, CornerType::topLeft).empty());
    EXPECT_TRUE(GoldenGridView::goldenRects({400, 300}, -2, CornerType::topLeft).empty());
    // A huge count is capped: this 400 × 300 frame gives exactly 400 rects, not a loop of 10¹²
    // steps.
    EXPECT_EQ(GoldenGridView::goldenRects({400, 300}, 1e12, CornerType::topLeft).size(), 400u);
}

TEST(GoldenGridView, TheDividerSitsOnAPixelCentreAlongItsFixedCoordinateOnly)
{
    // The second argument acts as a scale. At 1 the cut 300.05 moves to the pixel centre 300.5. At
    // 2 it is 600.1 device pixels, which moves to 600.5, that is 300.25 points. The line width
    // stays 1 in both cases.
    const GoldenRect horizontal(Rect(0, 0, 485.5, 300), CornerType::topLeft); // cut at x = 300.05
    EXPECT_EQ(GoldenGridView::dividerRect(horizontal, 1), QRectF(300.5, 0, 1, 300));
    EXPECT_EQ(GoldenGridView::dividerRect(horizontal, 2), QRectF(300.25, 0, 1, 300));
    // From the bottom right the square is on the right, so the cut is measured back from the right
    // edge, 10 + 485.5 = 495.5. It is floored to a whole pixel plus a half, like the left-hand
    // cut.
    const GoldenRect right(Rect(10, 20, 485.5, 300), CornerType::bottomRight);
    EXPECT_EQ(right.heavySide, Side::right);
    EXPECT_EQ(GoldenGridView::dividerRect(right, 1).left(), std::floor(495.5 - right.radius) + 0.5);
    // Only the coordinate across the cut is snapped, here y from 114.59 to 114.5. The x position
    // and the 185.41 width pass through unrounded.
    const GoldenRect vertical(Rect(300, 0, 185.41, 300), CornerType::bottomLeft);
    EXPECT_EQ(GoldenGridView::dividerRect(vertical, 1), QRectF(300, 114.5, 185.41, 1));
}

TEST(GoldenGridView, GoldenFramesShowOpaqueDividersAndArcsOthersFaintDividersOnly)
{
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    FrameStore store;
    store.goldenDivisions = 3;
    GoldenGridView view(
        store, [] { return QColor(20, 120, 220); }, nullptr);

    store.frame = Rect(0, 0, 485, 300);
    view.resize(485, 300);
    const QImage golden = render(view);
    const auto goldenRects = GoldenGridView::goldenRects({485, 300}, 3, CornerType::topLeft);
    const QRectF divider = GoldenGridView::dividerRect(goldenRects[0], 1);
    // The divider is sampled at row 150, halfway down. A golden frame draws it at full opacity.
    EXPECT_EQ(qAlpha(golden.pixel(int(std::lround(divider.left())), 150)), 255);
    EXPECT_GT(arcPixels(golden, goldenRects), 300);

    store.frame = Rect(0, 0, 640, 300);
    view.resize(640, 300);
    const QImage plain = render(view);
    const auto plainRects = GoldenGridView::goldenRects({640, 300}, 3, CornerType::topLeft);
    // The non-golden 640 × 300 frame still draws its dividers, but at about a quarter opacity (64
    // of 255) and with no arcs.
    EXPECT_NEAR(qAlpha(plain.pixel(int(std::lround(GoldenGridView::dividerRect(plainRects[0], 1).left())), 150)), 64,
                2);
    EXPECT_EQ(arcPixels(plain, plainRects), 0);
}
