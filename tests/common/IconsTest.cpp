#include "common/Icons.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Icons, EveryNamedImageIsATemplateDrawnInItsTint)
{
    const char* names[] = {"status-item",  "lens-tool",      "ruler-tool", "frame-tool",        "guide-tool",
                           "monocle-tool", "crosshair-tool", "warning",    "layout-horizontal", "layout-vertical",
                           "light-mode",   "dark-mode"};
    const QColor tint(200, 40, 90);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Icons::naturalSize(name), QSizeF(24, 24));
        const QImage image = Icons::templateImage(name, tint, 2).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(48, 48));
        EXPECT_EQ(image.devicePixelRatio(), 2);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                if (c.alpha() == 255) {
                    ++drawn;
                    EXPECT_EQ(c.rgb(), tint.rgb()) << x << "," << y;
                }
            }
        }
        EXPECT_GT(drawn, 40);
    }
}

TEST(Icons, AMissingImageGivesANullImage)
{
    EXPECT_TRUE(Icons::naturalSize("no-such-image").isEmpty());
    EXPECT_TRUE(Icons::templateImage("no-such-image", Qt::black).isNull());
}
