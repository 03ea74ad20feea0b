/*
 * Checks CrosshairView in two ways: the eight rectangles that rectangles() returns for a size, a
 * centre, a zoom and a scale, and the colours a hosted view draws them in. The arms and frame take
 * secondaryControl in an inactive window and primary in an active one.
 */
#include "common/CrosshairView.h"

#include "common/Theme.h"
#include "support/NoticeTesting.h"
#include "support/ViewTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(CrosshairView, ArmsRunToTheCentrePixelAndATwoPointFrameSurroundsIt)
{
    // With zoom 8 the arms stop 4 points short of the centre on each side. The left arm ends at
    // 196, the right arm starts at 204 and runs to the 400 edge, and the vertical arms do the same
    // around 150. The frame is built from 11-point bars, 2 points thick, starting at (195,145).
    const auto r = CrosshairView::rectangles(QSizeF(400, 300), QPointF(200, 150), 8, 1);
    EXPECT_EQ(r[0], QRectF(0, 150, 196, 1)); // left arm
    EXPECT_EQ(r[1], QRectF(204, 150, 196, 1)); // right arm
    EXPECT_EQ(r[2], QRectF(200, 0, 1, 146)); // top arm
    EXPECT_EQ(r[3], QRectF(200, 154, 1, 146)); // bottom arm
    EXPECT_EQ(r[4], QRectF(195, 145, 11, 2)); // frame top
    EXPECT_EQ(r[5], QRectF(195, 154, 11, 2)); // frame bottom
    EXPECT_EQ(r[6], QRectF(195, 145, 2, 11)); // frame left
    EXPECT_EQ(r[7], QRectF(204, 145, 2, 11)); // frame right

    // Floored only at scale 1, and only on the named axes.
    const auto half = CrosshairView::rectangles(QSizeF(401, 301), QPointF(200.5, 150.5), 8, 1);
    EXPECT_EQ(half[0], QRectF(0, 150, 196.5, 1));
    EXPECT_EQ(half[2], QRectF(200, 0, 1, 146.5));
    EXPECT_EQ(half[4], QRectF(195, 145, 11, 2));
    // At scale 2 the half-point centre is kept, so the frame starts at (195.5,145.5) instead of
    // being floored to (195,145).
    const auto retina = CrosshairView::rectangles(QSizeF(401, 301), QPointF(200.5, 150.5), 8, 2);
    EXPECT_EQ(retina[4], QRectF(195.5, 145.5, 11, 2));
    // A zoom of 4.5 gives exactly the same rectangles as 4 at scale 1.
    EXPECT_EQ(CrosshairView::rectangles(QSizeF(400, 300), QPointF(200, 150), 4.5, 1),
              CrosshairView::rectangles(QSizeF(400, 300), QPointF(200, 150), 4, 1));
}

TEST(CrosshairView, TheOutlineIsPrimaryInTheActiveWindowAndSecondaryOtherwise)
{
    test::SharedSettings theme;
    Theme::shared().setMode(InterfaceMode::light);
    auto* view = new CrosshairView(ViewEnvironment{&Theme::shared(), false, true});
    view->setFixedSize(400, 300);
    view->setZoom(8);
    test::ViewHost host(view);
    const auto& colors = Theme::shared().color().get();
    EXPECT_TRUE(test::sameColor(host.pixel({40, 150}), colors.secondaryControl));
    EXPECT_TRUE(test::sameColor(host.pixel({195, 147}), colors.secondaryControl));
    // (40,152) is two pixels below the 1-point arm at y 150, and it must be pure white with zero
    // tolerance, so the arm is exactly one pixel thick there.
    EXPECT_TRUE(test::sameColor(host.pixel({40, 152}), Qt::white, 0));
    EXPECT_TRUE(test::sameColor(host.pixel({200, 150}), Qt::white, 0)); // the centre pixel itself stays clear

    view->setEnvironment(view->environment().windowActive(true));
    EXPECT_TRUE(test::sameColor(host.pixel({40, 150}), colors.primary));
    EXPECT_TRUE(test::sameColor(host.pixel({205, 150}), colors.primary));
}
