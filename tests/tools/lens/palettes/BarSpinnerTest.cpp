/*
 * Checks the bar spinner in three parts: the inner bar's geometry for a given progress and lag,
 * the eased there-and-back position over time, and a hosted spinner. The hosted spinner advances
 * on a fake clock, paints its bar over a track, stops when hidden and starts again from 0 when
 * shown.
 */
#include "tools/lens/palettes/BarSpinner.h"

#include "common/Theme.h"
#include "support/FakeClock.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(BarSpinner, TheInnerBarTrailsThenCatchesUp)
{
    // In these cases the leading edge sits at percent × 100. The trailing edge stays 0.35 behind
    // it (0 before that) up to 0.65, then closes 70 over the last 0.35, so 0.8 gives x = 30 + 2 ×
    // 15 = 60 and width 80 − 60 = 20.
    const struct {
        double percent;
        double x;
        double width;
    } cases[] = {{0.2, 0, 20}, {0.5, 15, 35}, {0.8, 60, 20}, {1, 100, 0}, {0, 0, 0}, {0.35, 0, 35}, {0.65, 30, 35}};
    for (const auto& c : cases) {
        const QRectF bar = InnerBar{c.percent, 0.35}.path(QRectF(0, 0, 100, 4));
        EXPECT_NEAR(bar.x(), c.x, 1e-9) << c.percent;
        EXPECT_NEAR(bar.width(), c.width, 1e-9) << c.percent;
        EXPECT_EQ(bar.height(), 4);
    }
}

TEST(BarSpinner, OneEasedSweepPerDurationThereAndBack)
{
    const double d = 0.4;
    EXPECT_DOUBLE_EQ(BarSpinner::position(0, d), 0);
    // Halfway through the first duration the eased curve is at the middle, as it is again at 1.5 d
    // on the way back.
    EXPECT_NEAR(BarSpinner::position(d / 2, d), 0.5, 1e-6);
    EXPECT_NEAR(BarSpinner::position(d, d), 1, 1e-9);
    EXPECT_NEAR(BarSpinner::position(1.5 * d, d), 0.5, 1e-6);
    EXPECT_NEAR(BarSpinner::position(2 * d, d), 0, 1e-9);
    // Ease in: slow at the start, the same curve backwards on the way down.
    EXPECT_LT(BarSpinner::position(0.1 * d, d), 0.1);
    EXPECT_NEAR(BarSpinner::position(1.1 * d, d), 1 - BarSpinner::position(0.1 * d, d), 1e-9);
}

TEST(BarSpinner, AnimatesWhileShownInThePrimaryColourOnItsTrack)
{
    test::SharedSettings shared;
    test::FakeClock clock;
    auto* spinner = new BarSpinner(ViewEnvironment{&Theme::shared(), true, true});
    spinner->setFixedSize(64, 4);
    test::ViewHost host(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->pct(), 0);
    clock.advance(0.2); // half a sweep
    EXPECT_NEAR(spinner->pct(), 0.5, 0.01);
    const QImage shot = spinner->grab().toImage();
    // At pct 0.5 the bar runs from (0.5 − 0.35) × 64 = 9.6 to 32, so its centre is painted primary
    // while x = 1 is left on the bare track.
    const QRectF bar = InnerBar{spinner->pct(), BarSpinner::lagAmount}.path(QRectF(0, 0, 64, 4));
    EXPECT_TRUE(test::sameColor(shot.pixelColor(int(bar.center().x()), 2), Theme::shared().color()->primary));
    EXPECT_TRUE(test::sameColor(shot.pixelColor(1, 2), Theme::shared().color()->secondaryControl));
    clock.advance(0.2);
    EXPECT_NEAR(spinner->pct(), 1, 0.01);
    clock.advance(0.4); // and back
    EXPECT_NEAR(spinner->pct(), 0, 0.01);

    spinner->hide();
    EXPECT_FALSE(spinner->isAnimating());
    spinner->show();
    EXPECT_EQ(spinner->pct(), 0);
}
