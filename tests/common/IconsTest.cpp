#include "common/Icons.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Icons, EveryNamedImageIsATemplateDrawnInItsTint)
{
    const char* names[] = {"status-item",  "lens-tool",      "ruler-tool", "frame-tool",        "guide-tool",
                           "monocle-tool", "crosshair-tool", "warning",    "layout-horizontal", "layout-vertical",
                           "light-mode",   "dark-mode",      "appearance", "hotkeys",           "advanced",
                           "bookmarks",    "chat",           "add-v-guide", "add-h-guide",       "add-cross-guide",
                           "delete-all-guides", "distribute-horizontally", "distribute-vertically", "toggle-distances"};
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

TEST(Icons, TheFramePanelsImagesAreSixteenPointTemplates)
{
    for (const char* name : {"camera", "preset", "start-video", "stop-video"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Icons::naturalSize(name), QSizeF(16, 16));
        const QImage image = Icons::templateImage(name, QColor(10, 200, 30), 2).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(32, 32));
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
        EXPECT_GT(drawn, 30);
    }
}

TEST(Icons, AMissingImageGivesANullImage)
{
    EXPECT_TRUE(Icons::naturalSize("no-such-image").isEmpty());
    EXPECT_TRUE(Icons::templateImage("no-such-image", Qt::black).isNull());
}

TEST(Icons, TheApplicationIconKeepsItsColoursAtEverySizeAWindowListAsksFor)
{
    const QImage image = Icons::image(Icons::applicationIconName, 2, QSizeF(32, 32)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 64));
    // Opaque in the middle, clear in the rounded corner, and more than one colour.
    EXPECT_EQ(image.pixelColor(32, 32).alpha(), 255);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_NE(image.pixelColor(32, 32).rgb(), image.pixelColor(32, 60).rgb());

    const QIcon icon = Icons::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 32, 48, 128, 256})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
}
