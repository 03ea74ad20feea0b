/*
 * Hosts a zoom bar over a shared lens store and checks its minus and plus buttons, its slider and
 * its frozen state. Each check of button state follows settle, one run-loop pass after a store
 * change.
 */
#include "tools/lens/ZoomBar.h"

#include "common/ImageButton.h"
#include "common/Theme.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "tools/lens/LensStore.h"

#include <QSlider>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

struct BarOnDesk {
    BarOnDesk()
    {
        bar = new ZoomBar(ViewEnvironment{&Theme::shared(), true, true}, store);
        host = std::make_unique<test::ViewHost>(bar);
    }
    void settle() { test::runOnePass(); }
    // The enabled state is read from each button's environment.
    bool minusEnabled() const { return bar->minusButton()->environment().isEnabled; }
    bool plusEnabled() const { return bar->plusButton()->environment().isEnabled; }

    test::LensDesk desk;
    std::shared_ptr<LensStore> store = std::make_shared<LensStore>();
    ZoomBar* bar = nullptr;
    std::unique_ptr<test::ViewHost> host;
};

} // namespace

TEST(ZoomBar, TheButtonsStopAtTheBoundsAndStepByOne)
{
    BarOnDesk zoom;
    auto& store = *zoom.store;
    // At the lower bound of 1, minus is disabled and a click leaves the zoom at 1, while plus adds
    // one.
    store.zoom = 1;
    zoom.settle();
    EXPECT_FALSE(zoom.minusEnabled());
    EXPECT_TRUE(zoom.plusEnabled());
    test::click(zoom.bar->minusButton(), QPoint(5, 5));
    EXPECT_EQ(store.zoom.get(), 1);
    test::click(zoom.bar->plusButton(), QPoint(5, 5));
    EXPECT_EQ(store.zoom.get(), 2);

    // 64 is the upper bound, so plus is disabled there.
    store.zoom = 64;
    zoom.settle();
    EXPECT_TRUE(zoom.minusEnabled());
    EXPECT_FALSE(zoom.plusEnabled());

    // From 1.5 both buttons work, and minus lands on 1.
    store.zoom = 1.5;
    zoom.settle();
    EXPECT_TRUE(zoom.minusEnabled());
    EXPECT_TRUE(zoom.plusEnabled());
    test::click(zoom.bar->minusButton(), QPoint(5, 5));
    EXPECT_EQ(store.zoom.get(), 1);
}

TEST(ZoomBar, TheSliderWritesEveryValueAndFollowsTheZoom)
{
    BarOnDesk zoom;
    auto& store = *zoom.store;
    QSlider* slider = zoom.bar->slider();
    // The slider is 64 points wide and takes no focus.
    EXPECT_EQ(slider->width(), 64);
    EXPECT_EQ(slider->focusPolicy(), Qt::NoFocus);
    // The ends of the slider map to zoom 1 and zoom 64, and each value is written to the store at
    // once.
    slider->setValue(slider->minimum());
    EXPECT_EQ(store.zoom.get(), 1);
    slider->setValue(slider->maximum());
    EXPECT_EQ(store.zoom.get(), 64);
    zoom.settle();
    EXPECT_FALSE(zoom.plusEnabled());
    // Slider values are thousandths of the zoom: 3400 gives 3.4, and zoom 12 moves the slider to
    // 12000.
    slider->setValue(3400);
    EXPECT_EQ(store.zoom.get(), 3.4);
    store.zoom = 12;
    zoom.settle();
    EXPECT_EQ(slider->value(), 12000);
}

TEST(ZoomBar, AFrozenFrameDisablesTheWholeBar)
{
    BarOnDesk zoom;
    auto& store = *zoom.store;
    store.zoom = 5;
    // While frozen, the buttons and the slider are disabled, and a click on plus leaves the zoom
    // at 5. Unfreezing enables them again.
    store.isFrozen = true;
    zoom.settle();
    EXPECT_FALSE(zoom.minusEnabled());
    EXPECT_FALSE(zoom.plusEnabled());
    EXPECT_FALSE(zoom.bar->slider()->isEnabled());
    test::click(zoom.bar->plusButton(), QPoint(5, 5));
    EXPECT_EQ(store.zoom.get(), 5);
    store.isFrozen = false;
    zoom.settle();
    EXPECT_TRUE(zoom.bar->slider()->isEnabled());
    EXPECT_TRUE(zoom.plusEnabled());
}
