/*
 * Tests the on-screen strip that stands in for a touch bar. ButtonProvider supplies bars whose
 * items are buttons named after their identifiers, or popovers holding their own bar. The helpers
 * names and controlRect read the strip's controls back. The tests cover when the strip is
 * requested and where it is placed. They also check which items are composed from the application
 * and key providers, and how opening and closing a popover swaps the strip's contents.
 */
#include "touchbar/TouchBarStrip.h"

#include "support/RunLoop.h"
#include "support/ViewTesting.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarHost.h"
#include "touchbar/TouchBarItem.h"
#include "touchbar/TouchBarItemView.h"
#include "touchbar/TouchBarProvider.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <map>

using namespace solvandra;

namespace {

// A provider of plain buttons named after their identifiers; identifiers starting with
// "popover" make popover items whose bar holds "inside".
class ButtonProvider final : public TouchBarProvider {
public:
    explicit ButtonProvider(std::vector<QString> identifiers) : identifiers_(std::move(identifiers)) {}

    // Each call returns a new bar that asks this provider for its items and lists the
    // constructor's identifiers in order.
    std::shared_ptr<TouchBar> makeTouchBar() override
    {
        auto bar = std::make_shared<TouchBar>();
        bar->setDelegate(this);
        bar->defaultItemIdentifiers = identifiers_;
        return bar;
    }

    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar&, const QString& identifier) override
    {
        // A popover item's bar is delegated back to this provider. Its "inside" button is
        // therefore built here, and its taps are counted in this provider's map.
        if (identifier.startsWith("popover")) {
            auto item = std::make_shared<PopoverTouchBarItem>(identifier);
            item->collapsedRepresentationImage = "status-item";
            item->popoverTouchBar = std::make_shared<TouchBar>();
            item->popoverTouchBar->setDelegate(this);
            item->popoverTouchBar->defaultItemIdentifiers = {"inside"};
            return item;
        }
        // Returning null here lets the strip test show that an identifier with no item is left out
        // of the strip.
        if (identifier == "unknown")
            return nullptr;
        // The closure builds the widget on demand. Each button's tap increments the count under
        // its identifier, and its accessible name is set to that identifier.
        return std::make_shared<CustomTouchBarItem>(identifier, [this, identifier] {
            auto* button = new TouchBarButton(TouchBarItemView::barEnvironment(), new touchbar::Text(identifier, 8),
                                              [this, identifier] { ++taps[identifier]; });
            button->setAccessibleName(identifier);
            return std::unique_ptr<QWidget>(button);
        });
    }

    std::map<QString, int> taps;

private:
    std::vector<QString> identifiers_;
};

// Keeps the order in which controls() reports the controls, so comparisons check order as well as
// content.
std::vector<QString> names(const TouchBarStrip& strip)
{
    std::vector<QString> result;
    for (const auto& [name, rect] : strip.controls())
        result.push_back(name);
    return result;
}

// Returns the first control with that name, or an empty QRect when none matches.
QRect controlRect(const TouchBarStrip& strip, const QString& name)
{
    for (const auto& [each, rect] : strip.controls()) {
        if (each == name)
            return rect;
    }
    return {};
}

} // namespace

TEST(TouchBarStrip, IsTurnedOnByItsSwitchOrItsVariable)
{
    // Only the exact switch turns the strip on, so "--touch-bars" does not. The variable counts as
    // on for 1, true, yes or on, ignoring case and surrounding spaces. Other text, such as 2,
    // counts as off.
    EXPECT_TRUE(TouchBarStrip::isRequested({"solvandra", "--touch-bar"}, ""));
    EXPECT_FALSE(TouchBarStrip::isRequested({"solvandra"}, ""));
    EXPECT_FALSE(TouchBarStrip::isRequested({"solvandra", "--touch-bars"}, ""));
    for (const char* on : {"1", "true", "YES", " on "})
        EXPECT_TRUE(TouchBarStrip::isRequested({"solvandra"}, on)) << on;
    for (const char* off : {"0", "false", "no", "2", "touch"})
        EXPECT_FALSE(TouchBarStrip::isRequested({"solvandra"}, off)) << off;
}

TEST(TouchBarStrip, LiesAlongTheBottomOfThePrimaryScreenAndNeverTakesTheFocus)
{
    ButtonProvider application({"first"});
    TouchBarHost host(application);
    TouchBarStrip strip(host);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = TouchBarStrip::placement();
    // The expected frame is a 30-pixel band on the bottom edge, centred, and at most 1085 pixels
    // wide.
    EXPECT_EQ(frame.height(), 30);
    EXPECT_EQ(frame.bottom(), screen.bottom());
    EXPECT_EQ(frame.width(), std::min(1085, screen.width()));
    EXPECT_EQ(frame.center().x(), screen.center().x());
    EXPECT_EQ(strip.geometry(), frame);
    EXPECT_FALSE(strip.canBecomeKeyWindow());
    EXPECT_TRUE(strip.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(strip.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(strip.windowTitle(), "Touch Bar");
}

TEST(TouchBarStrip, ShowsTheComposedItemsAndAPopoverInPlaceOfThem)
{
    // The application's list ends in the other-items proxy, and the test expects the key
    // provider's items in its place. "unknown" drops out, and the large fixed space becomes a gap
    // rather than a control.
    ButtonProvider application({"first", "unknown", TouchBarItemIdentifier::otherItemsProxy()});
    ButtonProvider key({"popover", TouchBarItemIdentifier::fixedSpaceLarge(), "last"});
    TouchBarHost host(application);
    host.setKeyProvider([&key] { return &key; });
    TouchBarStrip strip(host);
    strip.orderFront();
    // The composed controls appear only after the run loop turns. If they never match, the message
    // shows how many controls there were.
    ASSERT_TRUE(test::runUntil([&] {
        return names(strip) == std::vector<QString>{"first", "popover", "last"};
    })) << names(strip).size();
    // The large space keeps the neighbours apart.
    EXPECT_GE(controlRect(strip, "last").left() - controlRect(strip, "popover").right(), TouchBarStrip::largeSpace);

    test::click(&strip, controlRect(strip, "first").center());
    EXPECT_EQ(application.taps["first"], 1);

    // The popover's collapsed button opens it: a close button and its own bar take the strip.
    test::click(&strip, controlRect(strip, "popover").center());
    // Opening sets host.popover() at once, while the strip's controls change only after the run
    // loop turns.
    EXPECT_NE(host.popover(), nullptr);
    ASSERT_TRUE(test::runUntil([&] { return names(strip) == std::vector<QString>{"Close", "inside"}; }));
    test::click(&strip, controlRect(strip, "inside").center());
    EXPECT_EQ(key.taps["inside"], 1);
    test::click(&strip, controlRect(strip, "Close").center());
    // Close clears the popover, and the strip then returns to the composed items.
    EXPECT_EQ(host.popover(), nullptr);
    EXPECT_TRUE(test::runUntil([&] { return names(strip) == std::vector<QString>{"first", "popover", "last"}; }));
}
