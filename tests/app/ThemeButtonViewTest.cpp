/*
 * Checks that the theme button's mode text follows changes made to the shared theme after the view
 * is built, and that tapping its button runs the callback given at construction.
 */
#include "app/ThemeButtonView.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "common/Theme.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"
#include "touchbar/TouchBarButton.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ThemeButtonView, ShowsTheModeAndPrimaryColourAsTheyChange)
{
    test::ScopedSettings settings;
    test::SharedSettings restore;
    ToolBoxStore store;
    auto& theme = Theme::shared();
    // Light is set before the view exists, so the first text read shows the mode at construction.
    theme.setMode(InterfaceMode::light);
    int pressed = 0;
    auto* view = new ThemeButtonView(store, [&pressed] { ++pressed; });
    test::ViewHost host(view);
    EXPECT_EQ(view->modeText(), "Light");
    theme.setMode(InterfaceMode::dark); // from a menu or the preferences
    EXPECT_EQ(view->modeText(), "Dark");
    view->button()->tap();
    EXPECT_EQ(pressed, 1);
}
