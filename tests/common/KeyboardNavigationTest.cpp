#include "common/KeyboardNavigation.h"

#include "common/ButtonContainer.h"
#include "common/Theme.h"
#include "support/Focus.h"
#include "support/KeyboardTesting.h"
#include "support/TestSettings.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// A control that Tab reaches, placed by hand.
QWidget* control(QWidget* parent, const QString& name, QRect geometry, Qt::FocusPolicy policy = Qt::TabFocus)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    widget->setFocusPolicy(policy);
    return widget;
}

QStringList names(const std::vector<QWidget*>& widgets)
{
    QStringList list;
    for (const QWidget* each : widgets)
        list << each->objectName();
    return list;
}

TEST(KeyboardNavigation, TabGoesThroughTheControlsAsTheyReadNotAsTheyWereMade)
{
    QWidget window;
    window.resize(400, 300);
    // Made out of order. Row one: three controls of different heights and tops that share a
    // line; row two below them; a host view that takes the focus itself but holds controls.
    control(&window, "row1-right", {300, 12, 60, 20});
    control(&window, "row2-left", {10, 60, 80, 20});
    control(&window, "row1-left", {10, 10, 40, 30});
    control(&window, "row1-middle", {100, 16, 60, 20});
    auto* host = control(&window, "host", {0, 100, 400, 100}, Qt::StrongFocus);
    control(host, "hosted-second", {200, 10, 40, 20});
    control(host, "hosted-first", {10, 10, 40, 20});
    control(&window, "row2-right", {300, 64, 60, 20});
    // None of these is a stop: hidden, disabled, reached by clicks only, taking no focus, and
    // slid out of its parent's area (a tour slide not shown).
    control(&window, "hidden", {10, 220, 40, 20})->hide();
    control(&window, "disabled", {60, 220, 40, 20})->setEnabled(false);
    control(&window, "clicks-only", {110, 220, 40, 20}, Qt::ClickFocus);
    control(&window, "no-focus", {160, 220, 40, 20}, Qt::NoFocus);
    auto* strip = new QWidget(&window);
    strip->setGeometry(0, 250, 400, 40);
    control(strip, "outside", {500, 10, 40, 20});
    control(&window, "last", {10, 260, 40, 20});
    window.setFocus();
    window.show();

    const QStringList expected{"row1-left",  "row1-middle",  "row1-right",    "row2-left",
                               "row2-right", "hosted-first", "hosted-second", "last"};
    EXPECT_EQ(names(KeyboardNavigation::readingOrder(&window)), expected);

    // Tab walks it and wraps; Shift+Tab walks back.
    ASSERT_TRUE(test::focus(&window));
    QStringList visited;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(KeyboardNavigation::focusNext(&window, true));
        visited << test::focused(&window)->objectName();
    }
    EXPECT_EQ(visited, expected + QStringList{"row1-left"});
    ASSERT_TRUE(KeyboardNavigation::focusNext(&window, false));
    EXPECT_EQ(test::focused(&window)->objectName(), "last");
}

// A window that hands Tab to the reading order, as the application's keyboard windows do.
class ReadingOrderWindow : public QWidget {
protected:
    bool focusNextPrevChild(bool next) override { return KeyboardNavigation::focusNext(this, next); }
};

class KeyboardGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 120);
        // A choice of three (one stop) and two plain buttons beside it.
        group = new QWidget(&window);
        group->setGeometry(0, 0, 150, 40);
        for (int i = 0; i < 3; ++i)
            choices.push_back(button(group, "choice" + QString::number(i), {10 + 45 * i, 5, 30, 30}, i == 1));
        new KeyboardNavigation(group, KeyboardNavigation::TabStops::one);
        before = button(&window, "before", {10, 60, 30, 30});
        after = button(&window, "after", {60, 60, 30, 30});
        window.setFocus();
        window.show();
        ASSERT_TRUE(test::focus(&window));
    }

    ButtonContainer* button(QWidget* parent, const QString& name, QRect geometry, bool selected = false)
    {
        // A press chooses: the pressed choice becomes the current one.
        auto* made = new ButtonContainer(
            environment, nullptr,
            [this, name] {
                pressed << name;
                for (ButtonContainer* choice : choices)
                    choice->setSelected(choice->objectName() == name);
            },
            selected);
        made->setParent(parent);
        made->setObjectName(name);
        made->setGeometry(geometry);
        return made;
    }

    test::ScopedSettings settings;
    Theme theme;
    ViewEnvironment environment = ViewEnvironment{&theme, true, true}.keyboardFocus();
    ReadingOrderWindow window;
    QWidget* group = nullptr;
    std::vector<ButtonContainer*> choices;
    ButtonContainer* before = nullptr;
    ButtonContainer* after = nullptr;
    QStringList pressed;
};

TEST_F(KeyboardGroupTest, AChoiceIsOneTabStopAtItsCurrentControlAndTheArrowsMoveWithinIt)
{
    // Tab enters the choice at its current control, then leaves it.
    EXPECT_EQ(names(KeyboardNavigation::tabStops(&window)), (QStringList{"choice1", "before", "after"}));
    test::pressKey(&window, Qt::Key_Tab);
    EXPECT_EQ(test::focused(&window), choices[1]);

    // The arrows move within it, both ways, wrapping; the keys the group does not use go on.
    test::pressKey(&window, Qt::Key_Right);
    EXPECT_EQ(test::focused(&window), choices[2]);
    test::pressKey(&window, Qt::Key_Down);
    EXPECT_EQ(test::focused(&window), choices[0]);
    test::pressKey(&window, Qt::Key_Left);
    EXPECT_EQ(test::focused(&window), choices[2]);
    test::pressKey(&window, Qt::Key_Up);
    EXPECT_EQ(test::focused(&window), choices[1]);
    test::pressKey(&window, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(test::focused(&window), choices[1]);

    // Space chooses; the stop is where the focus is now.
    test::pressKey(&window, Qt::Key_Right);
    test::pressKey(&window, Qt::Key_Space);
    EXPECT_EQ(pressed, QStringList{"choice2"});
    EXPECT_EQ(names(KeyboardNavigation::tabStops(&window)), (QStringList{"choice2", "before", "after"}));
    test::pressKey(&window, Qt::Key_Tab);
    EXPECT_EQ(test::focused(&window), before);
    // The arrows do nothing outside a group.
    test::pressKey(&window, Qt::Key_Right);
    EXPECT_EQ(test::focused(&window), before);
    test::pressKey(&window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(test::focused(&window), choices[2]);
}

} // namespace
