/*
 * Tests WindowContentContainer, a panel that puts a close button, a title and a divider above the
 * given content view, painted in the theme's panel colours. The close button runs the callback the
 * fixture counts. The title is centred in the space between the close button and the trailing
 * padding. The background follows mode changes, and with the visual effect option it uses a
 * separate opaque material colour.
 */
#include "common/DeleteButton.h"
#include "common/Theme.h"
#include "common/WindowContentContainer.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;
using test::sameColor;

namespace {

class WindowContentContainerTest : public ::testing::Test {
protected:
    test::ScopedSettings settings;
    Theme theme;
    ViewEnvironment environment{&theme, true, true};
    // Counts calls to the close callback passed to each container.
    int closes = 0;

    WindowContentContainer* makeContainer(const QString& title, bool useVisualEffect = false)
    {
        auto* content = new QWidget;
        // The content view has a minimum size, so the container cannot lay it out as empty.
        content->setMinimumSize(100, 80);
        auto* container = new WindowContentContainer(
            environment, new QLabel(title), [this] { ++closes; }, useVisualEffect, content);
        // A fixed width of 400 makes the centring and full-width checks exact.
        container->setFixedWidth(400);
        return container;
    }
};

} // namespace

TEST_F(WindowContentContainerTest, CloseButtonLeadsAndTheTitleIsCentredBesideIt)
{
    for (const QString& title :
         {QStringLiteral("Shortcuts"), QStringLiteral("A much longer title for the same window")}) {
        SCOPED_TRACE(title.toStdString());
        auto* container = makeContainer(title);
        test::ViewHost host(container);
        const QRect close = container->closeButton()->geometry();
        EXPECT_EQ(close.topLeft().x(), WindowContentContainer::titlePadding);
        const QRect label = container->title()->geometry();
        const int freeLeft = label.left() - close.right();
        const int freeRight = container->width() - WindowContentContainer::titlePadding - label.right();
        // The space between the close button and the title, and between the title and the trailing
        // padding, must agree within 2 points.
        EXPECT_NEAR(freeLeft, freeRight, 2);

        // (7, 7) is a point inside the close button. The counter is reset so the next title starts
        // again from zero.
        test::click(container->closeButton(), {7, 7});
        EXPECT_EQ(closes, 1);
        closes = 0;
    }
}

TEST_F(WindowContentContainerTest, DrawsTheThemeBackgroundAndFollowsTheMode)
{
    auto* container = makeContainer("Preferences");
    test::ViewHost host(container);
    const QPoint inside(200, container->height() - 20);
    // The sample sits 20 points above the bottom, inside the content area.
    EXPECT_TRUE(sameColor(host.pixel(inside), panelBackground(theme.color().get())));
    EXPECT_EQ(container->content()->width(), 400); // the content gets the full width
    // The divider lies entirely below the close button, separating the header from the content.
    EXPECT_GT(container->dividerRect().top(), container->closeButton()->geometry().bottom());

    theme.setMode(InterfaceMode::dark);
    // One event pass is needed before the repaint in the new mode's colours shows in the host's
    // pixels.
    test::runOnePass();
    EXPECT_TRUE(sameColor(host.pixel(inside), panelBackground(theme.color().get())));
    // Text inside that sets no colour of its own takes the theme's.
    EXPECT_EQ(container->title()->palette().color(QPalette::WindowText), theme.color()->text);
    // The title label gets a 12-pixel font from the container.
    EXPECT_EQ(container->title()->font().pixelSize(), 12);
    // The corners are rounded: the very corner shows what lies behind.
    EXPECT_TRUE(sameColor(host.pixel({0, 0}), Qt::white));
}

TEST_F(WindowContentContainerTest, TheMaterialFollowsTheMode)
{
    auto* container = makeContainer("Tour", true);
    test::ViewHost host(container);
    const QColor light = container->backgroundColor();
    theme.setMode(InterfaceMode::dark);
    // The material colour turns dark in dark mode and was light before, and it differs from the
    // theme's plain background.
    EXPECT_LT(container->backgroundColor().lightnessF(), 0.3);
    EXPECT_GT(light.lightnessF(), 0.8);
    EXPECT_NE(container->backgroundColor(), theme.color()->background);
    // Nothing can blur what lies behind, so nothing behind shows through.
    EXPECT_EQ(light.alphaF(), 1.0);
    EXPECT_EQ(container->backgroundColor().alphaF(), 1.0);
}
