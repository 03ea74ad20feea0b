#include "platform/ScreenCoordinates.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ScreenCoordinates, PointsAndRectsConvertBothWaysForScreensAnywhere)
{
    struct Case {
        QRectF primary;
        Point point;
        QPointF qt;
    };
    const Case cases[] = {
        {{0, 0, 1440, 900}, {0, 0}, {0, 900}}, // bottom left of the primary screen
        {{0, 0, 1440, 900}, {100, 800}, {100, 100}},
        {{1920, 0, 1440, 900}, {0, 900}, {1920, 0}}, // primary right of a secondary screen
        {{0, 1080, 1280, 800}, {-10, 2000}, {-10, -120}}, // primary below another: points above it have y > height
        {{0, 0, 1440, 900}, {1500, -200}, {1500, 1100}}, // a second screen right of and below the primary
    };
    for (const auto& c : cases) {
        ScreenCoordinates converter(c.primary);
        EXPECT_EQ(converter.toQt(c.point), c.qt);
        EXPECT_EQ(converter.fromQt(c.qt), c.point);
    }

    ScreenCoordinates converter(QRectF(0, 0, 1440, 900));
    // A 200x100 rect whose bottom-left is at (10, 20) has its Qt top-left at (10, 780).
    EXPECT_EQ(converter.toQt(Rect(10, 20, 200, 100)), QRectF(10, 780, 200, 100));
    EXPECT_EQ(converter.fromQt(QRectF(10, 780, 200, 100)), Rect(10, 20, 200, 100));
}
