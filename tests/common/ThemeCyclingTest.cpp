/*
 * Exercises the shared theme's two cycling actions. Each step must change the stored colour type
 * or mode and post a notice through the shared notifier, and that notice's message variant must
 * describe the new value. The helpers read back the latest notice and search a rendered notice
 * view for label text. The last test turns notifications off through the settings helper and
 * compares the notifier's shown count before and after, so the theme still changes while no notice
 * is counted.
 */
#include "common/NotifierView.h"
#include "common/Theme.h"
#include "common/ThemeCycling.h"
#include "support/NoticeTesting.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

// Every cycling notice is expected to carry the status-item icon and a duration of 3. The message
// comes back as the variant so each caller picks the alternative it expects with std::get_if.
const NoticeMessage& lastMessage()
{
    const auto& notice = Notifier::shared().lastNotice();
    EXPECT_TRUE(notice);
    EXPECT_EQ(notice->content.icon, "status-item");
    EXPECT_EQ(notice->duration, 3);
    return notice->content.message;
}

bool showsText(QWidget* view, const QString& text)
{
    // findChildren searches all descendants by default, and the comparison is exact, so a label
    // holding extra text around the wanted words does not count.
    for (auto* label : view->findChildren<QLabel*>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

} // namespace

TEST(ThemeCycling, TheColourThemeStepsOnAndItsNoticeShowsTheNewTheme)
{
    test::SharedSettings settings;
    auto& theme = Theme::shared();
    struct Case {
        ColorType from, to;
        const char* name;
    };
    // From pink the step wraps round to red; from red it is the ordinary next entry, orange.
    for (const auto& c :
         {Case{ColorType::pink, ColorType::red, "Red"}, Case{ColorType::red, ColorType::orange, "Orange"}}) {
        theme.setColorType(c.from);
        theme.cycleColorTheme();
        EXPECT_EQ(theme.colorType().get(), c.to);
        EXPECT_EQ(theme.color().get().name, c.name);
        const auto* value = std::get_if<ColorThemeValue>(&lastMessage());
        ASSERT_TRUE(value);
        EXPECT_EQ(value->title, "Color theme set to");
        EXPECT_EQ(value->theme.name, c.name);
        // The expected colour is looked up for the current mode, so the notice's colour follows
        // the mode as well as the colour type.
        EXPECT_EQ(value->theme.primary, colorTheme(theme.mode().get(), c.to).primary);
    }

    // The rendered notice shows the title, the name and a square of the new primary colour.
    std::unique_ptr<QWidget> view(NotifierView::make(Notifier::shared().lastNotice()->content, theme));
    // Lays the view out at its preferred size first, so the grab below shows the finished notice
    // rather than an unsized widget.
    view->adjustSize();
    EXPECT_TRUE(showsText(view.get(), "Color theme set to"));
    EXPECT_TRUE(showsText(view.get(), "Orange"));
    // At least 22 × 22 = 484 matching pixels, which a full square of the new primary colour
    // supplies.
    EXPECT_GE(test::countPixels(view->grab().toImage(), theme.color().get().primary, {}, 2), 22 * 22);
}

TEST(ThemeCycling, TheModeSwitchesAndItsNoticeNamesTheNewMode)
{
    test::SharedSettings settings;
    auto& theme = Theme::shared();
    theme.setColorType(ColorType::blue);
    theme.setMode(InterfaceMode::dark);
    // Dark goes to light and back again, and the colour type stays blue across both steps.
    theme.cycleMode();
    EXPECT_EQ(theme.mode().get(), InterfaceMode::light);
    EXPECT_EQ(theme.colorType().get(), ColorType::blue);
    const auto* value = std::get_if<ModeValue>(&lastMessage());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->title, "Color mode set to");
    EXPECT_EQ(value->value, "Light");
    EXPECT_EQ(value->theme.mode, InterfaceMode::light);

    theme.cycleMode();
    EXPECT_EQ(theme.mode().get(), InterfaceMode::dark);
    value = std::get_if<ModeValue>(&lastMessage());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->value, "Dark");
    std::unique_ptr<QWidget> view(NotifierView::make(Notifier::shared().lastNotice()->content, theme));
    EXPECT_TRUE(showsText(view.get(), "Dark"));
}

TEST(ThemeCycling, WithNotificationsOffTheThemeStillChangesButNothingShows)
{
    test::SharedSettings settings(false);
    auto& theme = Theme::shared();
    theme.setColorType(ColorType::green);
    theme.setMode(InterfaceMode::light);
    // The count is taken after the setup calls, so only the two cycles below are measured.
    const int shown = Notifier::shared().shownCount();
    theme.cycleColorTheme();
    theme.cycleMode();
    // Green steps to blue and light to dark exactly as they would with notifications on.
    EXPECT_EQ(theme.colorType().get(), ColorType::blue);
    EXPECT_EQ(theme.mode().get(), InterfaceMode::dark);
    EXPECT_EQ(Notifier::shared().shownCount(), shown);
}
