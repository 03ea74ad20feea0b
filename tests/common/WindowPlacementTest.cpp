#include "common/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;

namespace {

// A 1280 x 800 screen, y up.
const Rect screen{0, 0, 1280, 800};
constexpr double gap = WindowPlacement::defaultGap;

std::vector<Rect> moved(const std::vector<Rect>& rects, Point d)
{
    std::vector<Rect> result;
    for (const Rect& r : rects)
        result.push_back(r.offsetBy(d.x, d.y));
    return result;
}

bool onArea(const std::vector<Rect>& rects, const Rect& area)
{
    for (const Rect& r : rects) {
        if (r.minX() < area.minX() || r.maxX() > area.maxX() || r.minY() < area.minY() || r.maxY() > area.maxY())
            return false;
    }
    return true;
}

// The distance between two rectangles that do not overlap: along the axis on which they are apart.
double apart(const Rect& a, const Rect& b)
{
    const double dx = std::max(a.minX() - b.maxX(), b.minX() - a.maxX());
    const double dy = std::max(a.minY() - b.maxY(), b.minY() - a.maxY());
    return std::max(dx, dy);
}

} // namespace

TEST(WindowPlacement, AWindowThatCoversNothingKeepsItsPlace)
{
    const Rect window{100, 100, 400, 300};
    struct Case {
        std::string name;
        std::vector<std::vector<Rect>> shown;
    };
    const std::vector<Case> cases{
        {"alone", {}},
        {"edge on edge", {{{500, 100, 200, 200}}}},
        {"beside, closer than the gap", {{{502, 100, 200, 200}}}},
        {"on another screen", {{{1380, 100, 400, 300}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::place({window}, screen, c.shown), (Point{})) << c.name;
    // Partly off the screen but over nothing: the place stays as it was asked for.
    EXPECT_EQ(WindowPlacement::place({{-50, 100, 400, 300}}, screen, {}), (Point{}));
}

TEST(WindowPlacement, ACoveringWindowMovesToTheNearestFreePlaceTheGapAwayAndOnTheScreen)
{
    struct Case {
        std::string name;
        Rect window;
        Rect other;
        Point offset;
    };
    const std::vector<Case> cases{
        // Spans x 550..650, y 320..370 over 500..700, 300..400: down by 78 is nearest (up 88,
        // left or right 158).
        {"down, the nearest way out", {550, 320, 100, 50}, {500, 300, 200, 100}, {0, -78}},
        {"up, nearest", {550, 370, 100, 50}, {500, 300, 200, 100}, {0, 38}},
        {"right, nearest", {680, 250, 100, 200}, {500, 200, 200, 300}, {28, 0}},
        // Down by 58 would be nearer, but the screen ends there: up by 68.
        {"up, the screen ends below", {550, 40, 100, 30}, {500, 20, 200, 80}, {0, 68}},
        // Left the screen ends: right.
        {"right, the screen ends left", {0, 300, 300, 200}, {0, 250, 100, 300}, {108, 0}},
    };
    for (const auto& c : cases) {
        const Point offset = WindowPlacement::place({c.window}, screen, {{c.other}});
        EXPECT_EQ(offset, c.offset) << c.name;
        const Rect placed = c.window.offsetBy(offset.x, offset.y);
        EXPECT_FALSE(placed.intersects(c.other)) << c.name;
        EXPECT_GE(apart(placed, c.other), gap) << c.name;
        EXPECT_TRUE(onArea({placed}, screen)) << c.name;
    }
}

TEST(WindowPlacement, AWindowAndItsPanelsMoveAsOneAndAvoidEveryPanelOfTheOthers)
{
    // A Lens (400 x 300 at 100, 100) with its information panel above it and its palette panel
    // on its left, as it opens.
    const std::vector<Rect> lens{{100, 100, 400, 300}, {100, 401, 430, 76}, {33, 165, 66, 300}};
    // A second one asks for the same place.
    const Point offset = WindowPlacement::place(lens, screen, {lens});
    const auto placed = moved(lens, offset);
    EXPECT_FALSE(WindowPlacement::overlaps(placed, lens));
    EXPECT_TRUE(onArea(placed, screen));
    // Right and a little down: its palette panel 8 points right of the first Lens and below that
    // one's information panel (straight right, past the information panel, is 505 away).
    EXPECT_EQ(offset, (Point{475, -72}));

    // A window that covers only another's panel moves as well.
    const Rect besidePanel{520, 420, 200, 100};
    const Point second = WindowPlacement::place({besidePanel}, screen, {lens});
    EXPECT_NE(second, (Point{}));
    EXPECT_FALSE(WindowPlacement::overlaps({besidePanel.offsetBy(second.x, second.y)}, lens));
}

TEST(WindowPlacement, WithoutAFreePlaceTheNewWindowCoversTheLeastItCanAndTheOthersStay)
{
    // 1280 x 800 with the palette centred: the tour (640 x 595) finds no place beside it; it covers
    // as little of it as it can, at an edge of the screen.
    const Rect palette{469, 368, 342, 64};
    const Rect tour{320, 103, 640, 595};
    ASSERT_FALSE(WindowPlacement::nearestFreeOffset({tour}, screen, {palette}));
    const Point offset = WindowPlacement::place({tour}, screen, {{palette}});
    const Rect least = tour.offsetBy(offset.x, offset.y);
    EXPECT_TRUE(onArea({least}, screen));
    const Rect covered = least.intersection(palette);
    EXPECT_EQ(covered.width() * covered.height(), (1280 - 469 - 640.0) * 64);

    // A 400 x 300 screen with a window over its lower two thirds: a 300 x 200 window fits nowhere,
    // and at the top it covers a strip 100 high.
    const Rect small{0, 0, 400, 300};
    EXPECT_EQ(WindowPlacement::place({{50, 50, 300, 200}}, small, {{{0, 0, 400, 200}}}), (Point{0, 50}));
}

TEST(WindowPlacement, AWindowLargerThanItsScreenKeepsItsTopLeftCornerOnIt)
{
    const Rect small{0, 0, 400, 300};
    const Point offset = WindowPlacement::place({{-30, -40, 500, 400}}, small, {{{10, 10, 50, 50}}});
    EXPECT_EQ(offset, (Point{30, -60})); // left edge at 0, top edge at 300
}

TEST(WindowPlacement, NothingToPlaceOrNowhereToPlaceItChangesNothing)
{
    const std::vector<std::vector<Rect>> shown{{{0, 0, 500, 500}}};
    EXPECT_EQ(WindowPlacement::place({}, screen, shown), (Point{}));
    EXPECT_EQ(WindowPlacement::place({{10, 10, 100, 100}}, Rect{}, shown), (Point{}));
    EXPECT_EQ(WindowPlacement::leastOverlapOffset({{10, 10, 100, 100}}, Rect{}, {{0, 0, 50, 50}}), (Point{}));
    EXPECT_FALSE(WindowPlacement::nearestFreeOffset({}, screen, {}));
}
