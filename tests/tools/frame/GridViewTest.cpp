/*
 * Checks the rule-of-thirds style grid: `GridView::lines` computes row lines, column lines and
 * gutter bands for a size, and `GridView::lineCount` turns a requested count into a usable whole
 * number. The geometry tests compare the returned rects directly. The drawing tests configure a
 * `FrameStore`, render the view onto a transparent image and read pixel colours and alpha.
 */
#include "tools/frame/GridView.h"

#include "support/FakeScreens.h"
#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>

using namespace solvandra;

namespace {

// An opaque colour, so a pixel covered by a crisp line equals `lineColour.rgb()` exactly.
const QColor lineColour(200, 30, 60);

// The view drawn alone on a clear image: only what it draws has any alpha.
QImage render(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

// Reduces rects to their positions so that a mismatch prints as a short list of numbers.
std::vector<double> lefts(const std::vector<QRectF>& rects)
{
    std::vector<double> result;
    for (const QRectF& r : rects)
        result.push_back(r.left());
    return result;
}

std::vector<double> tops(const std::vector<QRectF>& rects)
{
    std::vector<double> result;
    for (const QRectF& r : rects)
        result.push_back(r.top());
    return result;
}

} // namespace

TEST(GridView, RowAndColumnLinesStartAtTheCellsWithGutterBandsOnTheInnerBoundaries)
{
    // Arguments are rows, then columns, then gutter. Rows fall every 300 / 3 = 100 and columns
    // every 400 / 4 = 100. Each band is centred on an inner column boundary: 100 − 20 / 2 = 90,
    // with width 20.
    const auto grid = GridView::lines({400, 300}, 3, 4, 20);
    EXPECT_EQ(tops(grid.rows), (std::vector<double>{0, 100, 200}));
    EXPECT_EQ(grid.rows[1], QRectF(0, 100, 400, 1));
    EXPECT_EQ(lefts(grid.columns), (std::vector<double>{0, 100, 200, 300}));
    EXPECT_EQ(grid.columns[2], QRectF(200, 0, 1, 300));
    ASSERT_EQ(grid.gutters.size(), 3u);
    EXPECT_EQ(grid.gutters[0], QRectF(90, 0, 20, 300));
    EXPECT_EQ(grid.gutters[2], QRectF(290, 0, 20, 300));

    // One column: no band, a single line on the left edge.
    const auto single = GridView::lines({400, 300}, 1, 1, 20);
    EXPECT_TRUE(single.gutters.empty());
    EXPECT_EQ(lefts(single.columns), std::vector<double>{0});
    // A zero gutter produces no bands even where inner boundaries exist.
    EXPECT_TRUE(GridView::lines({400, 300}, 2, 3, 0).gutters.empty());
}

TEST(GridView, CountsAreWholeNeverNegativeAndNeverMoreThanThePointsOfTheFrame)
{
    // The count is floored (2.9 → 2). Negative and NaN counts give 0. The count is capped at the
    // floor of the limit (300.7 → 300), and a zero or NaN limit allows no lines.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double count;
        double limit;
        int lines;
    } cases[] = {{3, 300, 3},          {2.9, 300, 2},    {0.5, 300, 0},      {0, 300, 0}, {-4, 300, 0}, {nan, 300, 0},
                 {infinity, 300, 300}, {1e12, 300, 300}, {1e12, 300.7, 300}, {5, 0, 0},   {5, nan, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GridView::lineCount(c.count, c.limit), c.lines) << c.count << " in " << c.limit;

    // Rows are capped by the height (300) and columns by the width (400), and an absurd gutter
    // does not stop the lines being made.
    const auto huge = GridView::lines({400, 300}, 1e12, infinity, 1e12);
    EXPECT_EQ(huge.rows.size(), 300u);
    EXPECT_EQ(huge.columns.size(), 400u);
    EXPECT_TRUE(GridView::lines({400, 300}, 3, 0, 20).columns.empty());
}

TEST(GridView, MoreLinesThanPointsStillCoverTheWholeFrame)
{
    // Up to one line per point, the spacing is the width divided by the unfloored count. Above
    // that, lines fall at every point. Trace for 399.5: floor gives 399 lines spaced 400 / 399.5 ≈
    // 1.00125 apart, so the last, at index 398, sits at 398 × 400 / 399.5. For 2.5: 2 lines spaced
    // 160 apart.
    const double infinity = std::numeric_limits<double>::infinity();
    // Columns on a 400-point frame: where the last line lies and the space between lines.
    const struct {
        double columns;
        double last;
        double step;
    } cases[] = {
        {600, 399, 1}, // capped to one line per point, not 400 lines 2/3 point apart
        {400, 399, 1}, // exactly one per point
        {1e12, 399, 1},
        {infinity, 399, 1},
        {399.5, 398 * 400 / 399.5, 400 / 399.5}, // room for every whole line: the count's own spacing
        {2.5, 160, 160},
    };
    for (const auto& c : cases) {
        const auto grid = GridView::lines({400, 300}, 1, c.columns, 0);
        ASSERT_GE(grid.columns.size(), 2u) << c.columns;
        EXPECT_DOUBLE_EQ(grid.columns.back().left(), c.last) << c.columns;
        EXPECT_DOUBLE_EQ(grid.columns[1].left() - grid.columns[0].left(), c.step) << c.columns;
    }
    // 450 rows on a 300-point height cap to one per point, so the last row sits at 299.
    const auto rows = GridView::lines({400, 300}, 450, 1, 0).rows;
    ASSERT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows.back().top(), 299);

    // Drawn: the right third of the frame has its lines too.
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    FrameStore store;
    store.rows = 1;
    store.columns = 600;
    store.gutter = 0;
    GridView view(store, [] { return lineColour; });
    view.resize(400, 300);
    store.frame = Rect(0, 0, 400, 300);
    const QImage image = render(view);
    // Pixels 266 and 267 are neighbours, so every column line is drawn, including in the right
    // third of the frame.
    for (int x : {100, 266, 267, 300, 398, 399})
        EXPECT_EQ(image.pixel(x, 150), lineColour.rgb()) << "column line at " << x;
}

TEST(GridView, DrawsCrispLinesAndFaintBandsButNothingOnTheBottomAndRightEdges)
{
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    FrameStore store;
    store.rows = 3;
    store.columns = 4;
    store.gutter = 20;
    GridView view(store, [] { return lineColour; });
    view.resize(400, 300);
    const QImage image = render(view);

    for (int y : {0, 100, 200})
        EXPECT_EQ(image.pixel(50, y), lineColour.rgb()) << "row line at " << y;
    for (int x : {0, 100, 200, 300})
        EXPECT_EQ(image.pixel(x, 50), lineColour.rgb()) << "column line at " << x;
    // Pixel row 99 lies between the lines at 0 and 100, so it is left untouched.
    EXPECT_EQ(alphaAt(image, 50, 99), 0);
    EXPECT_EQ(alphaAt(image, 50, 299), 0) << "no line on the bottom edge";
    EXPECT_EQ(alphaAt(image, 399, 50), 0) << "no line on the right edge";
    // The bands: a quarter of the colour from 90 to 110 around the inner boundaries.
    for (int x : {90, 95, 109, 190, 305})
        EXPECT_NEAR(alphaAt(image, x, 50), 64, 2) << x;
    EXPECT_EQ(alphaAt(image, 89, 50), 0);
    EXPECT_EQ(alphaAt(image, 110, 50), 0);
    EXPECT_EQ(alphaAt(image, 60, 50), 0);
}
