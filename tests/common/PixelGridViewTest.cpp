/*
 * Checks the pixel grid's line geometry and drawing. The static lines call takes the view size,
 * centre, zoom and scale, and returns rectangles: vertical lines first, in pairs moving outward
 * from the centre, then horizontal ones. The drawing test hosts the view and compares pixels with
 * the theme's grid line colour, first in light mode and then in dark.
 */
#include "common/PixelGridView.h"

#include "common/Theme.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/ViewTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

std::vector<double> verticalLines(const std::vector<QRectF>& lines)
{
    std::vector<double> xs;
    for (const auto& line : lines) {
        // Vertical lines start at y 0 and are taller than one point; horizontal lines are one high
        // and are skipped.
        if (line.top() == 0 && line.height() > 1)
            xs.push_back(line.x());
    }
    return xs;
}

} // namespace

TEST(PixelGridView, LinesLieOnEveryPixelBoundaryOneDevicePixelThick)
{
    const auto lines = PixelGridView::lines(QSizeF(400, 300), QPointF(200, 150), 8, 1);
    const auto xs = verticalLines(lines);
    ASSERT_GE(xs.size(), 6u);
    // For centre 200 and step 8, each pair after the first steps 8 outward on both sides of 204.
    EXPECT_EQ(std::vector<double>(xs.begin(), xs.begin() + 6), (std::vector<double>{204, 204, 196, 212, 188, 220}));
    EXPECT_EQ(lines.front(), QRectF(204, 0, 1, 300));
    // ceil(200 / 8) + 1 column pairs and ceil(150 / 8) + 1 row pairs.
    EXPECT_EQ(lines.size(), std::size_t(2 * 26 + 2 * 20));
    // Index 52 is the first horizontal line, at 150 + 4 = 154, and it spans the full width.
    EXPECT_EQ(lines[2 * 26], QRectF(0, 154, 400, 1));

    // At scale 2: half a point thick and nothing floored.
    const auto retina = PixelGridView::lines(QSizeF(401, 300), QPointF(200.5, 150), 8, 2);
    // At scale 2 a device pixel is 0.5 points, so centre 200.5 + 4 gives x 204.5 and a width of
    // 0.5.
    EXPECT_EQ(retina.front(), QRectF(204.5, 0, 0.5, 300));
    EXPECT_EQ(retina[2], QRectF(196.5, 0, 0.5, 300));
    // At scale 1 a half-point centre is floored.
    EXPECT_EQ(PixelGridView::lines(QSizeF(401, 300), QPointF(200.5, 150), 8, 1).front().x(), 204);

    // The step is the whole part of the zoom.
    EXPECT_EQ(PixelGridView::lines(QSizeF(400, 300), QPointF(200, 150), 4.5, 1),
              PixelGridView::lines(QSizeF(400, 300), QPointF(200, 150), 4, 1));
    // A NaN zoom yields no lines at all.
    EXPECT_TRUE(PixelGridView::lines(QSizeF(400, 300), QPointF(200, 150), std::nan(""), 1).empty());
}

TEST(PixelGridView, TheGridIsDrawnInTheThemesGridLineColourAndFollowsTheMode)
{
    test::SharedSettings theme;
    Theme::shared().setMode(InterfaceMode::light);
    auto* view = new PixelGridView(ViewEnvironment{&Theme::shared(), false, true});
    view->setFixedSize(400, 300);
    view->setZoom(8);
    test::ViewHost host(view);
    // The expected colour is the grid line colour blended over the host's background.
    const QColor line = test::blend(Theme::shared().color()->gridLine, test::ViewHost::background, 1);
    EXPECT_TRUE(test::sameColor(host.pixel({204, 40}), line, 2));
    // The pixel one to the right of the line is plain white with zero tolerance, so the line is
    // one pixel wide.
    EXPECT_TRUE(test::sameColor(host.pixel({205, 40}), Qt::white, 0));
    EXPECT_TRUE(test::sameColor(host.pixel({188, 40}), line, 2));
    EXPECT_TRUE(test::sameColor(host.pixel({40, 154}), line, 2));

    Theme::shared().setMode(InterfaceMode::dark);
    // One pass of the run loop lets the view repaint after the mode change.
    test::runOnePass();
    const QColor dark = test::blend(Theme::shared().color()->gridLine, test::ViewHost::background, 1);
    ASSERT_FALSE(test::sameColor(dark, line, 2));
    EXPECT_TRUE(test::sameColor(host.pixel({204, 40}), dark, 2));
}
