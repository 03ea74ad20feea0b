/*
 * Hosts a toggle bar over a lens store and checks its seven switches. It covers their order,
 * tooltips and spacing, and that a click only flips the store flag behind a switch. It also checks
 * that each switch follows the store, including after a reset. Finally, it checks that the bar's
 * drop shadow is rendered once per size and matches Qt's own drop-shadow effect in light and dark
 * modes. BarOnDesk finds a switch by its image name; the store is held by value, and the bar reads
 * and writes it.
 */
#include "tools/lens/ToggleBar.h"

#include "common/CachedShadowEffect.h"
#include "common/ImageToggleButton.h"
#include "common/Theme.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "tools/lens/LensStore.h"

#include <QGraphicsDropShadowEffect>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

struct BarOnDesk {
    BarOnDesk()
    {
        // The bar is made with new and given to the host, which shows it. host is declared last,
        // so it is destroyed first, before the store the bar was built on.
        bar = new ToggleBar(ViewEnvironment{&Theme::shared(), true, true}, store);
        host = std::make_unique<test::ViewHost>(bar);
    }
    ImageToggleButton* button(const QString& image) const
    {
        // A linear search over the bar's switch entries by image name, returning nullptr when none
        // matches.
        for (const auto& entry : bar->switches()) {
            if (entry.image == image)
                return entry.button;
        }
        return nullptr;
    }

    test::LensDesk desk;
    LensStore store;
    ToggleBar* bar = nullptr;
    std::unique_ptr<test::ViewHost> host;
};

} // namespace

TEST(ToggleBar, SevenSwitchesInOrderWithTheirTooltips)
{
    BarOnDesk toggles;
    std::vector<QString> images;
    std::vector<QString> tooltips;
    for (const auto& entry : toggles.bar->switches()) {
        images.push_back(entry.image);
        tooltips.push_back(entry.tooltip);
    }
    EXPECT_EQ(images,
              (std::vector<QString>{"mouse", "crosshair", "grid", "frozen", "retina-mode", "pixel-selection",
                                    "contrast-checking"}));
    // Only the length of the first tooltip is checked.
    EXPECT_EQ(tooltips[0].size(), 11);
    EXPECT_EQ(tooltips[1], "Center Crosshair");
    EXPECT_EQ(tooltips[4], "Show as Retina pixels");
    EXPECT_EQ(tooltips[6], "Check Color Contrast");
    // Left to right, the dot between the fifth and the sixth.
    EXPECT_LT(toggles.button("retina-mode")->x() + 20, toggles.button("pixel-selection")->x());
}

TEST(ToggleBar, AClickOnlyInvertsTheFlag)
{
    BarOnDesk toggles;
    auto& store = toggles.store;
    // The location, the frozen flag and a pointer far from the location are all set, so any side
    // effect of the click would show. The location must stay at (50, 60), and no notice may
    // appear.
    store.setLocation({50, 60});
    store.isFrozen = true;
    toggles.desk.pointer.location = {500, 500};
    const int notices = Notifier::shared().shownCount();
    test::click(toggles.button("frozen"), QPoint(5, 5));
    EXPECT_FALSE(store.isFrozen.get());
    EXPECT_EQ(store.location().get(), (Point{50, 60}));
    EXPECT_EQ(Notifier::shared().shownCount(), notices);

    // Pixel selection is on with a selection made, so switching it off by click must also clear
    // the selection.
    store.isSelectingPixels = true;
    store.selectPixels({10, 10}, {20, 20});
    EXPECT_TRUE(toggles.button("pixel-selection")->isSelected());
    test::click(toggles.button("pixel-selection"), QPoint(5, 5));
    EXPECT_FALSE(store.isSelectingPixels.get());
    EXPECT_FALSE(store.selection().get());

    // A click on the mouse switch turns tracking off, and the button follows the flag.
    test::click(toggles.button("mouse"), QPoint(5, 5));
    EXPECT_FALSE(store.trackMouse.get());
    EXPECT_FALSE(toggles.button("mouse")->isSelected());
}

TEST(ToggleBar, TheSwitchesFollowTheStoreAndAResetKeepsRetinaPixels)
{
    BarOnDesk toggles;
    auto& store = toggles.store;
    store.showAsRetinaPixels = true;
    store.trackMouse = false;
    store.isFrozen = true;
    EXPECT_TRUE(toggles.button("retina-mode")->isSelected());
    EXPECT_TRUE(toggles.button("frozen")->isSelected());
    // reset turns tracking back on and clears freezing and pixel selection, but leaves retina
    // pixels on.
    store.reset();
    EXPECT_TRUE(toggles.button("mouse")->isSelected());
    EXPECT_FALSE(toggles.button("frozen")->isSelected());
    EXPECT_FALSE(toggles.button("pixel-selection")->isSelected());
    EXPECT_TRUE(toggles.button("retina-mode")->isSelected());
}

TEST(ToggleBar, ItsShadowLooksAsQtsDropShadowAndIsBlurredOnceForASize)
{
    for (InterfaceMode mode : {InterfaceMode::light, InterfaceMode::dark}) {
        // Each mode gets its own shared-settings scope and a fresh bar, so the theme mode set here
        // applies to the bar built next.
        test::SharedSettings theme;
        Theme::shared().setMode(mode);
        BarOnDesk toggles;
        test::runOnePass();
        // The first grab after a run-loop pass renders the shadow once. Three more grabs at the
        // same size reuse it, so the count stays at 1.
        const QImage cached = toggles.host->grab();
        EXPECT_EQ(toggles.bar->shadow()->renderCount(), 1);
        for (int i = 0; i < 3; ++i)
            toggles.host->grab();
        EXPECT_EQ(toggles.bar->shadow()->renderCount(), 1);

        // The same bar under Qt's own effect, grey at half opacity, radius 3, 1 right and 1 down.
        auto* qtShadow = new QGraphicsDropShadowEffect;
        qtShadow->setColor(QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
        qtShadow->setBlurRadius(3);
        qtShadow->setOffset(1, 1);
        toggles.bar->setGraphicsEffect(qtShadow);
        const QImage reference = toggles.host->grab();
        ASSERT_EQ(cached.size(), reference.size());
        int darkened = 0;
        for (int y = 0; y < cached.height(); ++y) {
            for (int x = 0; x < cached.width(); ++x) {
                // Every pixel must match within a tolerance of 3. Pixels outside the bar's
                // geometry that differ from the host background are counted as shadow.
                ASSERT_TRUE(test::sameColor(cached.pixelColor(x, y), reference.pixelColor(x, y), 3)) << x << ", " << y;
                darkened +=
                    !toggles.bar->geometry().contains(x, y) && reference.pixelColor(x, y) != test::ViewHost::background;
            }
        }
        EXPECT_GT(darkened, 50) << "the shadow shows around the bar";
    }
}
