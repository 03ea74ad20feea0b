/*
 * Tests ClickRegion, a union of rectangles, polygons and painter paths in logical coordinates.
 * contains answers for a logical point, and deviceRects(scale) gives the same area as whole device
 * pixels at a window's scale, cut into rectangles that never overlap. all() takes every point yet
 * yields no rectangles, and none() and a default region are empty.
 */
#include "platform/ClickRegion.h"

#include <QPolygonF>
#include <QRegion>

#include <gtest/gtest.h>

#include <random>

using namespace solvandra;

namespace {

// Merges rectangles into one QRegion, so device rectangles can be compared with an expected shape
// however they were cut.
QRegion regionOf(const std::vector<QRect>& rects)
{
    QRegion region;
    for (const QRect& rect : rects)
        region += rect;
    return region;
}

} // namespace

TEST(ClickRegion, AllAndNoneAreTheTwoEnds)
{
    EXPECT_TRUE(ClickRegion::all().takesAll());
    EXPECT_TRUE(ClickRegion::all().contains({-5, 1e6}));
    // An empty rectangle list here does not mean empty: takesAll is what tells all apart from
    // none.
    EXPECT_TRUE(ClickRegion::all().deviceRects(1).empty());
    EXPECT_TRUE(ClickRegion::none().isEmpty());
    EXPECT_FALSE(ClickRegion::none().contains({0, 0}));
    EXPECT_TRUE(ClickRegion().isEmpty());
    // Adding to a region that takes everything keeps it so; empty shapes add nothing.
    EXPECT_EQ(ClickRegion::all().add(QRectF(0, 0, 10, 10)), ClickRegion::all());
    // A zero-width rectangle and a two-point polygon enclose no area, so adding them leaves the
    // region empty.
    EXPECT_TRUE(ClickRegion().add(QRectF(5, 5, 0, 10)).add(QPolygonF({{0, 0}, {1, 1}})).isEmpty());
}

TEST(ClickRegion, RectanglesCoverEveryPixelTheyTouchAtTheWindowsScale)
{
    const ClickRegion region = ClickRegion().add(QRectF(10.5, 20, 1, 30)).add(QRectF(100, 100, 50, 20));
    struct Case {
        double scale;
        QRegion expected;
    };
    // For the thin band spanning x 10.5 to 11.5: at scale 1 it touches pixels 10 and 11; at 2 it
    // spans 21 to 23; at 1.5 it spans 15.75 to 17.25, which touches 15, 16 and 17, so the width is
    // 3.
    const Case cases[] = {
        {1, QRegion(10, 20, 2, 30) + QRegion(100, 100, 50, 20)},
        {2, QRegion(21, 40, 2, 60) + QRegion(200, 200, 100, 40)},
        {1.5, QRegion(15, 30, 3, 45) + QRegion(150, 150, 75, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const auto rects = region.deviceRects(c.scale);
        EXPECT_EQ(regionOf(rects), c.expected);
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j]));
        }
    }
}

TEST(ClickRegion, PolygonsAndPathsKeepTheirShapeNotTheirBox)
{
    // A ruler turned by 45 degrees and a lens circle.
    const QPolygonF ruler({{100, 0}, {200, 100}, {100, 200}, {0, 100}});
    QPainterPath lens;
    lens.addEllipse(QPointF(400, 400), 50, 50);
    const ClickRegion region = ClickRegion().add(ruler).add(lens);

    // (10,10) and (190,190) lie inside the diamond's bounding box but outside the diamond.
    // (445,400) is 45 from the lens centre, while (360,360) is about 56.6 away.
    const std::pair<QPointF, bool> points[] = {
        {{100, 100}, true}, {{10, 10}, false},  {{190, 190}, false}, {{100, 5}, true},
        {{400, 400}, true}, {{445, 400}, true}, {{360, 360}, false}, {{600, 600}, false},
    };
    for (int scale : {1, 2}) {
        const QRegion device = regionOf(region.deviceRects(scale));
        for (const auto& [point, inside] : points) {
            SCOPED_TRACE(testing::Message() << point.x() << "," << point.y() << " at scale " << scale);
            EXPECT_EQ(region.contains(point), inside);
            EXPECT_EQ(device.contains((point * scale).toPoint()), inside);
        }
    }
}

TEST(ClickRegion, OverlappingShapesAndSelfCrossingPathsStayInside)
{
    QPainterPath crossing; // two bands of a cross, one path
    crossing.addRect(0, 40, 100, 20);
    crossing.addRect(40, 0, 20, 100);
    const ClickRegion region = ClickRegion().add(crossing);
    // The centre lies in both bands: a path filled odd-even would leave it as a hole.
    EXPECT_TRUE(region.contains({50, 50}));
    EXPECT_TRUE(regionOf(region.deviceRects(1)).contains(QPoint(50, 50)));
    EXPECT_FALSE(region.contains({10, 10}));
}

TEST(ClickRegion, ThousandsOfShapesGiveExactlyTheirUnion)
{
    // Guide bands across a screen, crossing and apart, and a few handles.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(-5, 1279);
    std::uniform_int_distribution<int> y(-5, 799);
    ClickRegion region;
    QRegion expected;
    for (int i = 0; i < 1500; ++i) {
        const QRectF band = i % 2 ? QRectF(x(random), 0, 10, 800) : QRectF(0, y(random), 1280, 10);
        region.add(band);
        expected += band.toAlignedRect();
    }
    for (int i = 0; i < 20; ++i) {
        const double o = x(random);
        const QPolygonF handle({{o - 5, 800}, {o - 5, 790}, {o, 780}, {o + 1, 780}, {o + 5, 790}, {o + 5, 800}});
        region.add(handle);
        // The expected area of each handle is its polygon filled by winding.
        expected += QRegion(handle.toPolygon(), Qt::WindingFill);
    }
    QRegion united;
    long long area = 0;
    for (const QRect& rect : region.deviceRects(1)) {
        united += rect;
        area += static_cast<long long>(rect.width()) * rect.height();
    }
    EXPECT_EQ(united, expected);
    long long expectedArea = 0;
    for (const QRect& rect : expected)
        expectedArea += static_cast<long long>(rect.width()) * rect.height();
    // The areas add up to the union's area only if no two rectangles overlap.
    EXPECT_EQ(area, expectedArea) << "the rectangles do not overlap";
}
