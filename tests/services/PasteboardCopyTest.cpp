/*
 * Checks the clipboard helpers. A copied string replaces what was there with text alone, and a
 * copied image replaces it with PNG data alone. An image that cannot be encoded leaves the
 * clipboard untouched, and a resized copy keeps whole pixels.
 */
#include "services/PasteboardCopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// One half-transparent pixel at (3, 2), so the round trip below also checks that alpha survives
// the PNG encoding.
QImage sample()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(200, 100, 50, 255));
    image.setPixelColor(3, 2, QColor(10, 20, 30, 128));
    return image;
}

} // namespace

TEST(PasteboardCopy, AColourGoesOnTheClipboardAsTextOnly)
{
    copyImageToPasteboard(sample());
    copyStringToPasteboard("rgb(51, 102, 153)");
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), "rgb(51, 102, 153)");
    EXPECT_FALSE(mime->hasFormat("image/png")); // the image that was there is gone
    EXPECT_FALSE(mime->hasImage());
}

TEST(PasteboardCopy, AnImageGoesOnTheClipboardAsPngOnly)
{
    copyStringToPasteboard("before");
    copyImageToPasteboard(sample());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QByteArray png = mime->data("image/png");
    EXPECT_TRUE(png.startsWith(pngSignature));
    EXPECT_FALSE(mime->hasText());
    // Decoded, then brought to the sample's format before the comparison.
    const QImage back = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(back, sample());
}

TEST(PasteboardCopy, AnImageThatCannotBeEncodedLeavesTheClipboardAsItWas)
{
    copyStringToPasteboard("kept");
    copyImageToPasteboard(QImage());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST(PasteboardCopy, ResizedCopyHasTheWholePixelSize)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 255));
    image.setDevicePixelRatio(2);
    // 5.9 × 3.2 truncates to 5 × 3, and the source's device pixel ratio of 2 is not carried over.
    const auto resized = copyResizedImage(image, {5.9, 3.2});
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->size(), QSize(5, 3));
    EXPECT_EQ(resized->devicePixelRatio(), 1.0);
    EXPECT_EQ(resized->pixelColor(2, 1), QColor(0, 128, 255));

    // A width below one pixel, a NaN or an enormous height gives no image.
    EXPECT_FALSE(copyResizedImage(image, {0.5, 10}));
    EXPECT_FALSE(copyResizedImage(image, {std::nan(""), 10}));
    EXPECT_FALSE(copyResizedImage(image, {10, 1e12}));
}
