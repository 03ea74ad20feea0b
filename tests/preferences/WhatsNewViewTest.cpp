/*
 * Tests the view that lists release notes: only a version whose text equals the running version
 * gets the starred heading, notes wrap at a fixed width behind a coloured bullet, and a long list
 * scrolls vertically while keys stay with the window. The helpers build version and category
 * records by hand, so the view is fed without decoding any JSON.
 */
#include "preferences/WhatsNewView.h"

#include "common/Theme.h"
#include "support/BundleTesting.h"
#include "support/ViewTesting.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace solvandra;

namespace {

ViewEnvironment environment() { return ViewEnvironment{&Theme::shared(), true, true}; }

// Categories default to none, which is all the heading test needs.
VersionDetail version(const QString& name, std::vector<CategoryDetail> categories = {})
{
    VersionDetail detail;
    detail.version = name;
    detail.items = std::move(categories);
    return detail;
}

CategoryDetail category(const QString& name, std::vector<QString> notes)
{
    CategoryDetail detail;
    detail.category = name;
    detail.items = std::move(notes);
    return detail;
}

} // namespace

TEST(WhatsNewView, OnlyTheRunningVersionExactlyGetsTheStarredHeading)
{
    test::ScopedBundleInfo running({{"CFBundleName", "Solvandra"}, {"CFBundleShortVersionString", "2.2b"}});
    // The near misses come first, where a looser comparison would take one of them.
    const WhatsNewView view(environment(),
                            {version("2.2B"), version(" 2.2b"), version("2.2"), version("2.2b "), version("2.2b")});
    // Only the exact match is rewritten; a change of case, a space before or after, or a shorter
    // version keeps its plain text.
    EXPECT_EQ(view.headings(), (QStringList{"2.2B", " 2.2b", "2.2", "2.2b ", "🌟 New in 2.2b 🌟"}));
}

TEST(WhatsNewView, NotesWrapAt550PointsBehindABulletInThePrimaryColour)
{
    const QString longNote =
        QString("A note long enough to need more than one line at five hundred and fifty points. ").repeated(3);
    auto* view = new WhatsNewView(environment(), {version("9.0", {category("New", {"Short note", longNote})})});
    view->setFixedSize(640, 480);
    test::ViewHost host(view);
    ASSERT_EQ(view->noteRows().size(), 2u);

    auto* shortNote = view->noteRows()[0]->findChild<QLabel*>();
    auto* wrapped = view->noteRows()[1]->findChild<QLabel*>();
    // The labels are 550 wide whatever their text, so a short note lines up with a wrapped one.
    EXPECT_EQ(shortNote->width(), 550);
    EXPECT_EQ(wrapped->width(), 550);
    EXPECT_EQ(wrapped->font(), Theme::shared().font()->caption2Font);
    const int line = QFontMetrics(wrapped->font()).lineSpacing();
    EXPECT_GE(wrapped->height(), 3 * line); // every word kept, on further lines
    EXPECT_LT(shortNote->height(), 2 * line);

    // The bullet sits on the first line, in the primary colour.
    QWidget* bullet = nullptr;
    // The bullet is picked out by its width alone; if more than one child matched, the last one
    // found would win.
    for (QWidget* child : view->noteRows()[1]->findChildren<QWidget*>())
        if (child->width() == WhatsNewView::bulletDiameter)
            bullet = child;
    ASSERT_TRUE(bullet);
    // Its bottom is above the end of the label's first line, and its right edge is left of the
    // label.
    EXPECT_LT(bullet->geometry().bottom(), wrapped->geometry().top() + line);
    EXPECT_LT(bullet->geometry().right(), wrapped->geometry().left());
    const QImage shown = host.grab();
    // Samples 3 points in from the bullet's bottom-left corner, away from its anti-aliased rim,
    // and allows a colour difference of up to 12.
    const QPoint centre = bullet->mapTo(host.window(), QPoint(3, bullet->height() - 3));
    EXPECT_TRUE(test::sameColor(shown.pixelColor(centre), Theme::shared().color()->primary, 12));
}

TEST(WhatsNewView, ALongListScrollsAndAnEmptyOneShowsNothing)
{
    std::vector<VersionDetail> many;
    // Twelve versions of three notes each overflow 480 points, so only the vertical bar gets a
    // range; the wrapped notes keep the horizontal maximum at 0.
    for (int i = 0; i < 12; ++i)
        many.push_back(version(QString("1.%1").arg(i), {category("Changes", {"One", "Two", "Three"})}));
    auto* view = new WhatsNewView(environment(), many);
    view->setFixedSize(640, 480);
    test::ViewHost host(view);
    EXPECT_GT(view->scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->scrollArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->scrollArea()->focusPolicy(), Qt::NoFocus); // the keys stay with the window

    // With no versions there is neither a heading nor a row.
    const WhatsNewView empty(environment(), {});
    EXPECT_TRUE(empty.headings().isEmpty());
    EXPECT_TRUE(empty.noteRows().empty());
}
