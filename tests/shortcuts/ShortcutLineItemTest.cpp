/*
 * Checks the viewer's shortcut row: a bold description above a row that shows each key combination
 * as caps separated by OR texts, or a notice when there is none. The caps name modifiers and keys
 * as the viewer shows them and are 32 points high, with a wider Shift cap. A grabbed image of a
 * hosted indicator is used to check that each cap is filled with the theme's badge colour and has
 * its label centred.
 */
#include "shortcuts/ShortcutLineItem.h"

#include "common/ThemedText.h"
#include "common/Theme.h"
#include "support/NoticeTesting.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

ViewEnvironment environment() { return ViewEnvironment{&Theme::shared(), true, true}; }

// Dereferences the parse result, so every text passed in must parse.
KeyCombo combo(const char* text) { return *KeyCombo::fromString(text); }

QStringList capTexts(const ShortcutIndicator& indicator)
{
    QStringList texts;
    for (const KeyCap* cap : indicator.caps())
        texts << cap->text();
    return texts;
}

// The row under the description as the user reads it: the caps of a combination joined by
// spaces, other texts as they are.
QStringList rowTexts(const ShortcutLineItem& item)
{
    QStringList texts;
    // Any widget that is neither an indicator nor a text shows as ?, so an unexpected widget makes
    // the comparison fail visibly.
    for (QWidget* each : item.row()) {
        if (auto* indicator = dynamic_cast<ShortcutIndicator*>(each))
            texts << capTexts(*indicator).join(' ');
        else if (auto* text = dynamic_cast<ThemedText*>(each))
            texts << text->text();
        else
            texts << "?";
    }
    return texts;
}

} // namespace

TEST(ShortcutLineItem, CombinationsAreJoinedByOrAndNoneSaysSo)
{
    test::SharedSettings shared;
    // Each case gives the combinations and the expected row texts: OR goes between several
    // combinations, and Cmd shows as Ctrl.
    const struct {
        const char* name;
        std::vector<KeyCombo> shortcuts;
        QStringList row;
    } cases[] = {
        {"none", {}, {"No shortcut assigned"}},
        {"one", {combo("G")}, {"G"}},
        {"three",
         {combo("Cmd+W"), combo("Escape"), combo("Shift+Cmd+Space")},
         {"Ctrl W", "OR", "ESC", "OR", "Ctrl Shift SPACE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutLineItem item(environment(), c.shortcuts, "Close the active window");
        EXPECT_EQ(rowTexts(item), c.row);
        EXPECT_EQ(item.descriptionView()->text(), "Close the active window");
        EXPECT_TRUE(item.descriptionView()->textFont().bold());
        EXPECT_EQ(item.descriptionView()->color(), Theme::shared().color()->text);
        // The OR separators and the notice are drawn in the inactive text colour, unlike the
        // description.
        for (QWidget* each : item.row()) {
            if (auto* text = dynamic_cast<ThemedText*>(each)) {
                EXPECT_EQ(text->color(), Theme::shared().color()->inactiveText) << text->text().toStdString();
            }
        }
    }
}

TEST(ShortcutLineItem, CapsNameTheKeysPressedHereInTheViewersOrder)
{
    test::SharedSettings shared;
    // In these expectations Cmd is named Ctrl, Option is named Alt and Ctrl is named Super.
    // Modifiers come in the order Ctrl, Alt, Shift, Super whatever order the text gave, and named
    // keys are upper-cased.
    const struct {
        KeyCombo shortcut;
        QStringList caps;
    } cases[] = {
        {combo("Cmd+Shift+K"), {"Ctrl", "Shift", "K"}},
        {combo("Ctrl+Option+Cmd+1"), {"Ctrl", "Alt", "Super", "1"}},
        {combo("Shift+Ctrl+Option+Cmd+PageUp"), {"Ctrl", "Alt", "Shift", "Super", "PAGE UP"}},
        {combo("Option+Left"), {"Alt", "LEFT"}},
        {combo("Space"), {"SPACE"}},
        // Named as on the key, not by the symbols of the display labels.
        {combo("Backspace"), {"BACKSPACE"}},
        {combo("Shift+Delete"), {"Shift", "DELETE"}},
        {combo("Enter"), {"ENTER"}},
        {combo("KeypadEnter"), {"NUM ENTER"}},
        // Modifiers alone: their caps and an empty key cap.
        {KeyCombo(modifier::command | modifier::option, std::nullopt), {"Ctrl", "Alt", ""}},
    };
    for (const auto& c : cases) {
        ShortcutIndicator indicator(environment(), c.shortcut);
        EXPECT_EQ(capTexts(indicator), c.caps) << c.shortcut.displayText().toStdString();
    }
}

TEST(ShortcutLineItem, CapsAreBadges32PointsHighAndShiftIsWide)
{
    test::SharedSettings shared;
    // Hosted in a window so the caps are laid out at their real sizes and can be grabbed as an
    // image.
    auto* indicator = new ShortcutIndicator(environment(), combo("Shift+Cmd+A"));
    test::ViewHost host(indicator);
    const auto& caps = indicator->caps();
    ASSERT_EQ(caps.size(), 3u);
    for (const KeyCap* cap : caps) {
        EXPECT_EQ(cap->height(), 32) << cap->text().toStdString();
        EXPECT_GE(cap->width(), 32) << cap->text().toStdString();
    }
    // Shift's cap is wide like the key.
    const QFontMetrics caption1(Theme::shared().font()->caption1Font);
    // Shift is the second cap, after the Ctrl cap that Cmd gives. It must fit its name in the
    // caption font plus 36 points of room, and be wider than the Ctrl cap.
    EXPECT_GE(caps[1]->width(), caption1.horizontalAdvance("Shift") + 36);
    EXPECT_GT(caps[1]->width(), caps[0]->width());

    // Each cap is filled with the badge colour, its label in the badge's text colour.
    const QImage image = host.grab();
    for (const KeyCap* cap : caps) {
        // Two pixels are trimmed from each side so the cap's edges do not count against the fill.
        const QRect area = test::rectIn(cap, host.window()).adjusted(2, 2, -2, -2);
        // More than half of the trimmed area must match the badge colour, and a handful of pixels
        // must match the badge text colour.
        EXPECT_GT(test::countPixels(image, Theme::shared().color()->badge, area, 8), area.width() * area.height() / 2)
            << cap->text().toStdString();
        EXPECT_GT(test::countPixels(image, Theme::shared().color()->badgeText, area, 40), 5)
            << cap->text().toStdString();
    }
}

TEST(ShortcutLineItem, EveryCapCentresItsName)
{
    test::SharedSettings shared;
    auto* indicator = new ShortcutIndicator(environment(), combo("Shift+Ctrl+Option+Cmd+Backspace"));
    test::ViewHost host(indicator);
    const QImage image = host.grab();
    const QColor ink = Theme::shared().color()->badgeText;
    for (const KeyCap* cap : indicator->caps()) {
        // The columns of the cap holding the label's pixels, in a band through the middle of the
        // cap clear of its rounded corners.
        const QRect area = test::rectIn(cap, host.window());
        const QRect band =
            area.adjusted(Theme::cornerRadius, Theme::cornerRadius, -Theme::cornerRadius, -Theme::cornerRadius);
        // Starts with left past right, so a cap with no label pixels in the band fails the
        // assertion below.
        int left = band.right(), right = band.left();
        for (int x = band.left(); x <= band.right(); ++x) {
            if (test::countPixels(image, ink, QRect(x, band.top(), 1, band.height()), 60) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_LE(left, right) << cap->text().toStdString();
        // right is the last inked column, so one is added: ink in columns 10 to 19 gives a centre
        // of 15, the same as the centre of a cap 10 wide that starts at 10.
        const double labelCentre = (left + right + 1) / 2.0;
        const double capCentre = area.left() + area.width() / 2.0;
        EXPECT_NEAR(labelCentre, capCentre, 2.5) << cap->text().toStdString();
    }
}
