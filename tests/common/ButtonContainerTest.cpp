/*
 * Checks ButtonContainer and the buttons and dot built from it by hosting each view in a
 * test::ViewHost. The tests grab the drawn pixels and compare them with the Theme's colours, and
 * they send clicks and key presses while counting calls of the action. The window-active and
 * enabled flags of the ViewEnvironment, along with selection, hover and keyboard focus, decide the
 * fill, the ring, the opacity and whether the view takes focus and keys. Each test gets a fresh
 * fixture, so theme changes made in one test stay out of the next.
 */
#include "common/ButtonContainer.h"
#include "common/DeleteButton.h"
#include "common/Dot.h"
#include "common/ImageButton.h"
#include "common/ImageToggleButton.h"
#include "common/TemplateImageView.h"
#include "common/Theme.h"
#include "support/Focus.h"
#include "support/KeyboardTesting.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;
using test::sameColor;

namespace {

// Members are built in declaration order, so the Theme is made while the scoped settings are in
// place, and environment can take &theme because theme is declared before it.
class ButtonContainerTest : public ::testing::Test {
protected:
    test::ScopedSettings settings;
    Theme theme;
    // The arguments are in the same order as env{&theme, c.active, c.enabled} below, so the
    // fixture's default is an active, enabled window.
    ViewEnvironment environment{&theme, true, true};

    // The content is a fixed 20 by 20 widget. The tests expect a 26 by 26 container around it,
    // which leaves 3 points of margin on each side, so (13,13) is the centre and x or y 0 is the
    // outer edge.
    static QWidget* content()
    {
        auto* widget = new QWidget;
        widget->setFixedSize(20, 20);
        return widget;
    }
};

// One row of the look table holds the four inputs and what they should draw: which fill, whether
// the edge ring takes the primary colour, and the opacity at which the fill is laid over white.
struct LookCase {
    bool active, enabled, selected, hovering;
    enum Fill { base, primary, secondaryControl } fill;
    bool outline;
    double opacity;
};

} // namespace

TEST_F(ButtonContainerTest, DrawsTheLookOfEveryState)
{
    using enum LookCase::Fill;
    const QColor baseColor = QColor::fromRgbF(0.2, 0.4, 0.6);
    // Reading the rows: a selected button shows primary in an active window and secondaryControl
    // in an inactive one. The primary outline appears only when the window is active, the button
    // is enabled and it is hovered. A disabled button always halves the opacity. For example,
    // {true, false, true, true} expects primary at 0.5 with no outline.
    const LookCase cases[] = {
        {true, true, false, false, base, false, 1.0},   {true, true, false, true, base, true, 1.0},
        {true, true, true, false, primary, false, 1.0}, {true, true, true, true, primary, true, 1.0},
        {true, false, false, true, base, false, 0.5},   {true, false, true, true, primary, false, 0.5},
        {false, true, false, true, base, false, 1.0},   {false, true, true, true, secondaryControl, false, 1.0},
        {false, false, false, true, base, false, 0.5},  {false, false, true, false, secondaryControl, false, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " enabled " << c.enabled << " selected "
                                        << c.selected << " hovering " << c.hovering);
        ViewEnvironment env{&theme, c.active, c.enabled};
        auto* view = new ButtonContainer(
            env, content(), [] {}, c.selected, baseColor);
        test::ViewHost host(view);
        test::hover(view, c.hovering);
        EXPECT_EQ(view->size(), QSize(26, 26));

        // The expected fill comes from the row's Fill tag. Unselected rows use baseColor, so they
        // can be told apart from both theme colours.
        const QColor fill = c.fill == primary ? theme.color()->primary
            : c.fill == secondaryControl      ? theme.color()->secondaryControl
                                              : baseColor;
        const QImage image = host.grab();
        auto at = [&](QPoint p) { return image.pixelColor(view->mapTo(host.window(), p)); };
        // The centre pixel must equal the fill blended with the white host background at the row's
        // opacity, so a disabled fill shows halfway to white.
        EXPECT_TRUE(sameColor(at({13, 13}), test::blend(fill, Qt::white, c.opacity)));
        // The edge pixels on the left and top midlines show the ring colour. Where there is no
        // outline they stay white, so the border is drawn only while outlined.
        const QColor ring = c.outline ? theme.color()->primary : QColor(Qt::white);
        EXPECT_TRUE(sameColor(at({0, 13}), ring)) << "left edge";
        EXPECT_TRUE(sameColor(at({13, 0}), ring)) << "top edge";
    }
}

TEST_F(ButtonContainerTest, RedrawsWithTheNewThemeColours)
{
    auto* view = new ButtonContainer(
        environment, content(), [] {}, true);
    test::ViewHost host(view);
    // No call is made to the view after the theme changes, yet the next grab must already show the
    // dark blue primary, so a selected view follows the theme's colour on its own.
    theme.setMode(InterfaceMode::dark);
    theme.setColorType(ColorType::blue);
    EXPECT_TRUE(sameColor(host.pixel({13, 13}), Theme::darkThemes().at(ColorType::blue).primary));
    // An inactive window swaps a selected fill from primary to secondaryControl, matching the look
    // table.
    view->setEnvironment(environment.windowActive(false));
    EXPECT_TRUE(sameColor(host.pixel({13, 13}), Theme::darkThemes().at(ColorType::blue).secondaryControl));
}

TEST_F(ButtonContainerTest, RunsTheActionOncePerClickOnlyWhileEnabled)
{
    int calls = 0;
    auto* view = new ButtonContainer(environment, content(), [&] { ++calls; });
    test::ViewHost host(view);
    test::click(view, {13, 13});
    EXPECT_EQ(calls, 1);
    test::click(view, {10, 4}); // on the content or its margin alike
    EXPECT_EQ(calls, 2);

    // Two separate ways of disabling are tried in turn: the view's own flag, then a disabled
    // environment after the flag is cleared again. Each one alone must block the action.
    view->setViewDisabled(true);
    test::click(view, {13, 13});
    EXPECT_EQ(calls, 2);

    view->setViewDisabled(false);
    view->setEnvironment(environment.disabled());
    test::click(view, {13, 13});
    EXPECT_EQ(calls, 2);
}

TEST_F(ButtonContainerTest, InAKeyboardWindowTabReachesItTheRingShowsAndSpaceOrReturnPressIt)
{
    int calls = 0;
    auto* view = new ButtonContainer(
        environment.keyboardFocus(), content(), [&] { ++calls; }, false, Qt::transparent);
    test::ViewHost host(view);
    EXPECT_EQ(view->focusPolicy(), Qt::TabFocus); // a click leaves the focus where it is
    // This grab is taken before focusing, so the focused image can be compared pixel by pixel with
    // the same view without a ring.
    const QImage unfocused = host.grab();
    // The host window is focused first, because the ring is only checked once view->hasFocus()
    // holds.
    ASSERT_TRUE(test::focus(host.window()));
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());

    // The ring: the theme's text colour along the edge, the inside untouched.
    const QImage focusedImage = host.grab();
    const auto at = [&](const QImage& image, QPoint p) { return image.pixelColor(view->mapTo(host.window(), p)); };
    // Each point lies one pixel inside an edge of the 26-point view, one per side. A tolerance of
    // 40 allows for antialiasing of the ring.
    for (QPoint edge : {QPoint(1, 13), QPoint(13, 1), QPoint(24, 13), QPoint(13, 24)}) {
        EXPECT_TRUE(sameColor(at(focusedImage, edge), theme.color()->text, 40)) << edge.x() << "," << edge.y();
        EXPECT_TRUE(sameColor(at(unfocused, edge), Qt::white)) << edge.x() << "," << edge.y();
    }
    EXPECT_TRUE(sameColor(at(focusedImage, {13, 13}), at(unfocused, {13, 13})));

    // The calls column is the running total after each press. Space, Return and keypad Enter each
    // count, and so does Shift+Space, giving 4. Control+Space, Alt+Return and a plain letter all
    // leave the total at 4.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int calls;
    } keys[] = {
        {Qt::Key_Space, Qt::NoModifier, 1},      {Qt::Key_Return, Qt::NoModifier, 2},
        {Qt::Key_Enter, Qt::KeypadModifier, 3},  {Qt::Key_Space, Qt::ShiftModifier, 4},
        {Qt::Key_Space, Qt::ControlModifier, 4}, {Qt::Key_Return, Qt::AltModifier, 4},
        {Qt::Key_A, Qt::NoModifier, 4},
    };
    for (const auto& key : keys) {
        test::pressKey(view, key.key, key.modifiers);
        EXPECT_EQ(calls, key.calls) << key.key << " " << key.modifiers;
    }

    // Disabled, it takes no keys and hands the focus on.
    view->setViewDisabled(true);
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(view->hasFocus());
    test::pressKey(view, Qt::Key_Space);
    EXPECT_EQ(calls, 4);
}

TEST_F(ButtonContainerTest, InAToolsWindowItTakesNoFocusAndLeavesTheKeysToTheWindow)
{
    int calls = 0;
    auto* view = new ButtonContainer(environment, content(), [&] { ++calls; });
    test::ViewHost host(view);
    // Without keyboardFocus in its environment the view takes no focus. A Space sent straight to
    // it comes back unaccepted, so Qt passes it on to the parent widgets instead of running the
    // action.
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(view, &space);
    EXPECT_FALSE(space.isAccepted());
    EXPECT_EQ(calls, 0);
}

TEST_F(ButtonContainerTest, ADisabledSubtreeStaysDisabledWhenTheWindowBecomesActive)
{
    auto* view = new ButtonContainer(
        environment.windowActive(false), content(), [] {}, true);
    // The view's own disabled flag survives a new environment. After an active, enabled
    // environment is set, isEnabled stays false while isWindowActive takes the new value.
    view->setViewDisabled(true);
    view->setEnvironment(environment.windowActive(true));
    EXPECT_FALSE(view->environment().isEnabled);
    EXPECT_TRUE(view->environment().isWindowActive);
}

TEST_F(ButtonContainerTest, ImageButtonTintsItsIconAndIsNeverSelectedByDefault)
{
    int calls = 0;
    auto* button = new ImageButton(environment, "delete", [&] { ++calls; });
    test::ViewHost host(button);
    EXPECT_FALSE(button->isSelected());
    // By default an ImageButton has a transparent fill, so only its tinted icon shows.
    EXPECT_EQ(button->fillColor(), QColor(Qt::transparent));
    EXPECT_EQ(button->size(), QSize(20, 20)); // the 14-point image and its margins
    const QImage image = host.grab();
    // The centre of "delete" is the cut-out cross; its ring is solid.
    EXPECT_TRUE(sameColor(image.pixelColor(button->mapTo(host.window(), QPoint(10, 5))), theme.color()->icon));
    test::click(button, {10, 10});
    EXPECT_EQ(calls, 1);

    // Once disabled, the tint becomes disabledColor. The drawn pixel is that colour halfway to
    // white, the same 0.5 opacity that a disabled ButtonContainer uses.
    button->setEnvironment(environment.disabled());
    EXPECT_EQ(button->image()->tintColor(), ImageButton::disabledColor());
    EXPECT_TRUE(sameColor(host.pixel({10, 5}), test::blend(ImageButton::disabledColor(), Qt::white, 0.5)));
}

TEST_F(ButtonContainerTest, DeleteButtonTurnsRedWhileHovered)
{
    int calls = 0;
    auto* button = new DeleteButton(environment, [&] { ++calls; });
    test::ViewHost host(button);
    EXPECT_EQ(button->size(), QSize(14, 14));
    // (7,2) in the 14-point DeleteButton is the same point of the delete image as (10,5) in the
    // 20-point ImageButton, since the ImageButton adds 3 points of margin on each side.
    EXPECT_TRUE(sameColor(host.pixel({7, 2}), theme.color()->icon));
    test::hover(button, true);
    EXPECT_TRUE(sameColor(host.pixel({7, 2}), DeleteButton::hoverColor()));
    test::hover(button, false);
    EXPECT_TRUE(sameColor(host.pixel({7, 2}), theme.color()->icon));
    test::click(button, {7, 7});
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonContainerTest, ImageToggleButtonFlipsItsBindingAndFill)
{
    Published<bool> isOn(false);
    auto* toggle = new ImageToggleButton(environment, Binding<bool>::to(isOn), "delete");
    test::ViewHost host(toggle);
    // (2,10) lies in the margin to the left of the 14-point icon, so it shows the fill alone:
    // white while off, then primary once a click sets the binding.
    EXPECT_TRUE(sameColor(host.pixel({2, 10}), Qt::white));
    test::click(toggle, {10, 10});
    EXPECT_TRUE(isOn.get());
    EXPECT_TRUE(sameColor(host.pixel({2, 10}), theme.color()->primary));
    EXPECT_EQ(toggle->style().activeColor, theme.color()->primary);

    isOn = false; // changed by its owner
    // Writing the Published value clears the selection, so the binding works in both directions.
    EXPECT_FALSE(toggle->isSelected());

    // An inactive window shows the muted fill; the icon keeps its colour when disabled.
    isOn = true;
    toggle->setEnvironment(ViewEnvironment{&theme, false, false});
    EXPECT_EQ(toggle->style().activeColor, theme.color()->secondaryControl);
    EXPECT_EQ(toggle->image()->tintColor(), theme.color()->icon);
}

TEST_F(ButtonContainerTest, DeleteButtonTakesTheAccentColourWithTheKeyboardFocusAndSpacePressesIt)
{
    int calls = 0;
    auto* button = new DeleteButton(environment.keyboardFocus(), [&] { ++calls; });
    test::ViewHost host(button);
    ASSERT_TRUE(test::focus(host.window()));
    // The point is the top centre of the icon, whatever the button's width. A tolerance of 40
    // allows for antialiased edges.
    EXPECT_TRUE(sameColor(host.pixel({button->width() / 2, 2}), theme.color()->icon, 40));
    button->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(sameColor(host.pixel({button->width() / 2, 2}), theme.color()->primary, 40));
    test::pressKey(button, Qt::Key_Return);
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonContainerTest, DotShowsWhetherItsWindowIsActive)
{
    // When made with only the theme, the environment is inactive, since the last test shows
    // isWindowActive defaults to false. The dot therefore shows secondaryControl until it is given
    // the fixture's active environment.
    auto* dot = new Dot(ViewEnvironment{&theme});
    test::ViewHost host(dot);
    EXPECT_EQ(dot->size(), QSize(14, 6));
    EXPECT_TRUE(sameColor(host.pixel({7, 3}), theme.color()->secondaryControl));
    EXPECT_TRUE(sameColor(host.pixel({1, 3}), Qt::white)); // the side padding stays empty
    dot->setEnvironment(environment);
    EXPECT_TRUE(sameColor(host.pixel({7, 3}), theme.color()->primary));
}

TEST(ViewEnvironment, TheWindowActiveFlagIsFalseWhereNoWindowSetsIt)
{
    EXPECT_FALSE(ViewEnvironment{}.isWindowActive);
    EXPECT_TRUE(ViewEnvironment{}.isEnabled);
}
