/*
 * Tests for Icons. Named template images are drawn at a scale in a single tint, a missing name
 * yields null results, and the application icon's bitmaps match the artwork drawn at run time.
 * Each test converts to unpremultiplied ARGB32 before reading pixels, so channel values can be
 * compared directly.
 */
#include "common/Icons.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace solvandra;

TEST(Icons, EveryNamedImageIsATemplateDrawnInItsTint)
{
    const char* names[] = {"status-item",
                           "lens-tool",
                           "ruler-tool",
                           "frame-tool",
                           "guide-tool",
                           "monocle-tool",
                           "crosshair-tool",
                           "warning",
                           "layout-horizontal",
                           "layout-vertical",
                           "light-mode",
                           "dark-mode",
                           "appearance",
                           "hotkeys",
                           "advanced",
                           "bookmarks",
                           "chat",
                           "add-v-guide",
                           "add-h-guide",
                           "add-cross-guide",
                           "delete-all-guides",
                           "distribute-horizontally",
                           "distribute-vertically",
                           "toggle-distances"};
    // A tint distinct from black and white, so an opaque pixel of any other colour stands out.
    const QColor tint(200, 40, 90);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Icons::naturalSize(name), QSizeF(24, 24));
        // At scale 2 the 24 point natural size becomes 48 by 48 pixels with a device pixel ratio
        // of 2.
        const QImage image = Icons::templateImage(name, tint, 2).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(48, 48));
        EXPECT_EQ(image.devicePixelRatio(), 2);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                // Only fully opaque pixels are checked; antialiased edges with partial alpha are
                // left out.
                if (c.alpha() == 255) {
                    ++drawn;
                    EXPECT_EQ(c.rgb(), tint.rgb()) << x << "," << y;
                }
            }
        }
        // More than 40 opaque pixels out of 2304 shows the image holds real drawing rather than
        // being blank.
        EXPECT_GT(drawn, 40);
    }
}

TEST(Icons, TheFramePanelsImagesAreSixteenPointTemplates)
{
    for (const char* name : {"camera", "preset", "start-video", "stop-video"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Icons::naturalSize(name), QSizeF(16, 16));
        // The 16 point images at scale 2 give 32 by 32 pixels.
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
    // An unknown name gives an empty size and a null image rather than a placeholder.
    EXPECT_TRUE(Icons::naturalSize("no-such-image").isEmpty());
    EXPECT_TRUE(Icons::templateImage("no-such-image", Qt::black).isNull());
}

TEST(Icons, TheApplicationIconKeepsItsColoursAtEverySizeAWindowListAsksFor)
{
    // 32 by 32 points at scale 2 gives 64 by 64 pixels.
    const QImage image =
        Icons::image(Icons::applicationIconName, 2, QSizeF(32, 32)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 64));
    // Opaque in the middle, clear in the rounded corner, and more than one colour.
    EXPECT_EQ(image.pixelColor(32, 32).alpha(), 255);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_NE(image.pixelColor(32, 32).rgb(), image.pixelColor(32, 60).rgb());

    // The window icon, read from the bitmaps drawn at build time, is the artwork at each size.
    const QIcon icon = Icons::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    // Each of these square sizes must be present in the icon and match the artwork.
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(icon.availableSizes().contains(QSize(side, side)));
        // Asked at ratio 1.0 so that the pixmap is exactly side pixels across, like the drawn
        // image.
        const QImage shown = icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn =
            Icons::image(Icons::applicationIconName, 1, QSizeF(side, side)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), drawn.size());
        int worst = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                // worst keeps the largest difference of any channel over every pixel.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        // The bitmaps were stored unpremultiplied: edges may round by one.
        EXPECT_LE(worst, 1);
    }
}
