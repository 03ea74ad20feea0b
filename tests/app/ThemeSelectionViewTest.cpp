/*
 * Drives the theme selection view against the shared theme under a fake clock: tapping a swatch
 * changes the colour type only after a short delay, tapping the selected mode's toggle switches to
 * the other mode, and the drawn swatches show each type's primary colour in the current mode.
 */
#include "app/ThemeSelectionView.h"

#include "common/Theme.h"
#include "support/FakeClock.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarToggle.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ThemeSelectionView, SwatchesChooseTheirThemeAndTheModeButtonsTheirMode)
{
    test::ScopedSettings settings;
    test::SharedSettings restore;
    test::FakeClock clock;
    auto& theme = Theme::shared();
    theme.setMode(InterfaceMode::light);
    theme.setColorType(ColorType::orange);
    auto* view = new ThemeSelectionView;
    test::ViewHost host(view);

    EXPECT_TRUE(view->swatch(ColorType::orange)->isOn());
    view->swatch(ColorType::orange)->tap(); // the selected one: nothing changes
    // 0.3 seconds is longer than the 0.2 that later lets a change land, so orange still standing
    // shows the tap scheduled nothing.
    clock.advance(0.3);
    EXPECT_EQ(theme.colorType().get(), ColorType::orange);
    view->swatch(ColorType::blue)->tap();
    EXPECT_EQ(theme.colorType().get(), ColorType::orange); // after the flash
    clock.advance(0.2);
    EXPECT_EQ(theme.colorType().get(), ColorType::blue);
    // The current colour is derived from both mode and colour type, here light with blue.
    EXPECT_EQ(theme.color()->primary, colorTheme(InterfaceMode::light, ColorType::blue).primary);

    EXPECT_TRUE(view->lightToggle()->isOn());
    view->lightToggle()->tap(); // the selected mode: switches to the other
    EXPECT_EQ(theme.mode().get(), InterfaceMode::dark);
    EXPECT_EQ(theme.color()->primary, colorTheme(InterfaceMode::dark, ColorType::blue).primary);
    view->lightToggle()->tap();
    clock.advance(0.2);
    EXPECT_EQ(theme.mode().get(), InterfaceMode::light);
    view->darkToggle()->tap();
    clock.advance(0.2);
    EXPECT_EQ(theme.mode().get(), InterfaceMode::dark);

    // Each swatch shows its theme's primary colour in the mode of the moment.
    test::runOnePass();
    // The pass before the grab lets the swatches repaint for dark mode.
    const QImage shot = host.grab();
    auto* red = view->swatch(ColorType::red);
    const QPoint centre = red->mapTo(host.window(), red->rect().center());
    EXPECT_TRUE(test::sameColor(shot.pixelColor(centre), colorTheme(InterfaceMode::dark, ColorType::red).primary));
}
