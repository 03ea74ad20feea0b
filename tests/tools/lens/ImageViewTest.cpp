/*
 * Checks that the lens image view draws a magnified capture centred at its zoom. It also checks
 * that the vision type's filter greys what is drawn while the captured pixels stay as they were,
 * and that destroying the view prints its deinit line.
 */
#include "tools/lens/ImageView.h"

#include "services/VisionService.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace solvandra;

TEST(ImageView, ShowsTheImageCentredThroughTheFilterOfItsVisionType)
{
    QImage captured(3, 3, QImage::Format_RGB32);
    captured.fill(qRgb(10, 200, 30));
    captured.setPixel(1, 1, qRgb(250, 20, 20));
    ImageView view;
    view.resize(20, 20);
    // With no image set, the grab is either empty or just the widget's 20 x 20 size.
    EXPECT_TRUE(view.grab().toImage().isNull() || view.grab().size() == QSize(20, 20));

    view.setImage(MagnifiedImage(captured, 4, 1, Point{}));
    QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // 12 x 12 points centred in 20 x 20: the centre pixel covers 8...11.
    EXPECT_EQ(shown.pixel(8, 8), qRgb(250, 20, 20));
    EXPECT_EQ(shown.pixel(11, 11), qRgb(250, 20, 20));
    // (7, 8) is in the right column of the left neighbour pixel, which covers 4 to 7.
    EXPECT_EQ(shown.pixel(7, 8), qRgb(10, 200, 30));

    view.setVisionType(VisionSimulationType::achromatopsia);
    ASSERT_TRUE(view.filter());
    shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb grey = shown.pixel(9, 9);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
    // The filter acts on the drawing only: the stored capture keeps its red centre.
    EXPECT_EQ(view.image()->captured().pixel(1, 1), qRgb(250, 20, 20));
}

TEST(ImageView, AFreedViewSaysSo)
{
    std::ostringstream out;
    auto* old = std::cout.rdbuf(out.rdbuf());
    {
        ImageView view;
    }
    std::cout.rdbuf(old);
    // The view's destructor prints one line naming its type, and std::cout is redirected only
    // around the view's lifetime.
    EXPECT_EQ(out.str(), "deinit: solvandra::ImageView\n");
}
