/*
 * Checks the ruler info badge: the text of its value line, which runs are bold, where the badge
 * sits and where its icon goes. The layout is built by RulerInfoView's static layout from a
 * RulerStore and the theme font. An Env provides scoped settings, one 800 by 600 screen at scale 1
 * and 72 per inch, and a fake pointer. The helper line turns a layout into its single value line.
 */
#include "tools/ruler/RulerInfoView.h"

#include "common/Theme.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/TestSettings.h"
#include "tools/ruler/RulerStore.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

struct Env {
    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen({0, 0, 800, 600}, 1, 72)}};
    test::FakePointerSource pointer;
};

QString line(const RulerStore& store)
{
    return RulerInfoView::valueLine(RulerInfoView::layout(store, Theme::shared().font()));
}

} // namespace

TEST(RulerInfoView, TheValueLine)
{
    Env env;
    RulerStore store;
    EXPECT_EQ(line(store), QString::fromUtf8("300px · 0.0°"));
    store.pointerOffset = 45.0;
    EXPECT_EQ(line(store), QString::fromUtf8("45px / 300px · 0.0°"));
    store.unit = UnitType::inch;
    // In inches at 72 per inch, 45 points gives 0.625, shown as 0.63, and 300 points gives 4.17.
    EXPECT_EQ(line(store), QString::fromUtf8("0.63in / 4.17in · 0.0°"));
    store.pointerOffset = std::nullopt;
    store.showInRadians = true;
    store.angle = 270;
    // A stored angle of 270 reads counter-clockwise as 90 degrees, which is π/2, or 1.57 rad.
    EXPECT_EQ(line(store), QString::fromUtf8("4.17in · 1.57rad"));

    // The length and the angle are bold.
    const auto layout = RulerInfoView::layout(store, Theme::shared().font());
    ASSERT_EQ(layout.texts.size(), 4u);
    EXPECT_TRUE(layout.texts[0].font.bold());
    EXPECT_FALSE(layout.texts[1].font.bold());
    EXPECT_TRUE(layout.texts[2].font.bold());
}

TEST(RulerInfoView, SitsNearTheZeroAndGrowsToFitItsText)
{
    Env env;
    RulerStore store;
    const auto shortLine = RulerInfoView::layout(store, Theme::shared().font());
    const QRectF badge = RulerInfoView::badgeRect(shortLine);
    // The default store's badge has its left edge at 18 and its bottom at 76.
    EXPECT_EQ(badge.left(), 18);
    EXPECT_EQ(badge.bottom(), 76);
    store.pointerOffset = 123.0;
    store.length = 123456;
    const auto longLine = RulerInfoView::layout(store, Theme::shared().font());
    EXPECT_GT(longLine.size.width(), shortLine.size.width());
    EXPECT_EQ(longLine.size.height(), shortLine.size.height()) << "one line, never wrapped";

    // The icon at the far end of the badge, and at the near end when the content is half turned.
    const QRectF upright = RulerInfoView::iconRect(shortLine, false);
    const QRectF turned = RulerInfoView::iconRect(shortLine, true);
    // The icon sits right of the badge's centre when upright and left of it when turned, inside
    // the badge either way.
    EXPECT_GT(upright.left(), badge.center().x());
    EXPECT_LT(turned.right(), badge.center().x());
    EXPECT_TRUE(badge.contains(upright) && badge.contains(turned));
}
