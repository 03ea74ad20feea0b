/*
 * Tests the About tab of the preferences window through the test::PreferencesTest fixture. There,
 * open selects a tab and tab<AboutView>() fetches the view it shows. The checks cover the name,
 * the version text with its build number and the rights notice. They cover the logo's scale
 * animation, which starts again each time the tab is selected. They also cover the links, which
 * are enabled only when they have an address and whose clicks are recorded by test::FakeWorkspace,
 * and accountLabel, which turns an account address into its label.
 */
#include "preferences/AboutView.h"

#include "common/Theme.h"
#include "platform/Bundle.h"
#include "preferences/PreferencesTesting.h"
#include "services/WebAddresses.h"
#include "support/ViewTesting.h"

#include <QDate>
#include <QElapsedTimer>

#include <map>

using namespace solvandra;

namespace {

using AboutViewTest = test::PreferencesTest;

} // namespace

TEST_F(AboutViewTest, ShowsTheNameTheFullVersionWithItsBuildNumberAndTheRightsNotice)
{
    open(PreferencesStore::aboutTab);
    auto* view = tab<AboutView>();
    ASSERT_NE(view, nullptr);
    const QString shortVersion = Bundle::main().info("CFBundleShortVersionString");
    const QString build = Bundle::main().info("CFBundleVersion");
    ASSERT_FALSE(shortVersion.isEmpty());
    ASSERT_FALSE(build.isEmpty());
    // With a short version of "2.1" and a build of "40", the text must read "version 2.1.40".
    EXPECT_EQ(view->versionText(), "version " + shortVersion + "." + build);
    EXPECT_EQ(view->nameText(), Bundle::main().info("CFBundleName"));
    const QStringList rights = view->rightsText();
    ASSERT_EQ(rights.size(), 2);
    EXPECT_TRUE(rights[0].contains(QString::number(QDate::currentDate().year())));
}

TEST_F(AboutViewTest, TheIconGrowsFromThreeQuartersToItsFullSizeWhenTheTabAppears)
{
    open(PreferencesStore::aboutTab);
    auto* view = tab<AboutView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isLogoVisible());
    EXPECT_EQ(view->logo()->size(), QSize(AboutView::logoSize, AboutView::logoSize));
    // The scale is sampled before the event loop runs, so the first entry is the value the
    // animation starts from.
    std::vector<double> scales{view->logoScale()};
    ASSERT_TRUE(test::runUntil([&] {
        scales.push_back(view->logoScale());
        return view->logoScale() == 1.0;
    }));
    EXPECT_EQ(scales.front(), AboutView::hiddenLogoScale);
    // Being sorted means the scale never shrinks on its way up; together with the next check,
    // there is at least one frame strictly between three quarters and full size, so the icon grows
    // rather than jumping.
    EXPECT_TRUE(std::is_sorted(scales.begin(), scales.end()));
    EXPECT_GT(std::count_if(scales.begin(), scales.end(), [](double s) { return s > 0.75 && s < 1.0; }), 0);

    // Shown again, the tab grows its icon again.
    PreferencesStore::shared().selectedTab = 0;
    test::runOnePass();
    PreferencesStore::shared().selectedTab = PreferencesStore::aboutTab;
    test::runOnePass();
    ASSERT_NE(tab<AboutView>(), nullptr);
    // Right after it appears again, the scale has started over below full size.
    EXPECT_LT(tab<AboutView>()->logoScale(), 1.0);
}

TEST_F(AboutViewTest, LinksOpenTheirAddressAndWithoutOneAreDisabled)
{
    test::FakeWorkspace workspace;
    open(PreferencesStore::aboutTab);
    auto* view = tab<AboutView>();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->links().empty());
    for (auto* link : view->links()) {
        SCOPED_TRACE(link->title().toStdString());
        // This build names no addresses unless configured with them; the links follow the menus.
        EXPECT_EQ(link->isEnabled(), link->url().has_value());
        // Disabled links are clicked too, so the opened list checked below proves that they open
        // nothing.
        test::click(link, link->rect().center());
        EXPECT_EQ(link->cursor().shape(), link->url() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The expected addresses keep the links' order, so the clicks must open them in that order.
    std::vector<QUrl> expected;
    for (auto* link : view->links()) {
        if (link->url())
            expected.push_back(*link->url());
    }
    EXPECT_EQ(workspace.opened, expected);

    const QUrl address("https://example.org/docs");
    auto* link = new LinkButton(ViewEnvironment{&Theme::shared(), true, true}, "Online Documentation", address);
    test::ViewHost host(link);
    EXPECT_EQ(link->textColor(), Theme::shared().color()->link);
    test::click(link, link->rect().center());
    ASSERT_FALSE(workspace.opened.empty());
    EXPECT_EQ(workspace.opened.back(), address);
    // Opening a page must leave the preferences window visible.
    EXPECT_TRUE(window()->isVisible()); // opening a page leaves the preferences open

    // A button with no address opens nothing when clicked and draws its title in the inactive text
    // colour.
    auto* missing = new LinkButton(ViewEnvironment{&Theme::shared(), true, true}, "Website", std::nullopt);
    test::ViewHost missingHost(missing);
    const auto opened = workspace.opened.size();
    test::click(missing, missing->rect().center());
    EXPECT_EQ(workspace.opened.size(), opened);
    EXPECT_EQ(missing->textColor(), Theme::shared().color()->inactiveText);
}

TEST_F(AboutViewTest, EachLinkOpensTheAddressOfItsOwnSettingAndTheAccountShowsItsHandle)
{
    test::FakeWorkspace workspace;
    const std::map<URLType, QString> addresses{
        {URLType::docs, "https://example.org/docs"},
        {URLType::website, "https://example.org"},
        {URLType::twitter, "https://twitter.com/solvandra"},
        {URLType::discord, "https://discord.gg/solv"},
    };
    // Link types missing from the map get an empty string from the lookup.
    WebAddresses::useAddresses([&](URLType type) { return addresses.contains(type) ? addresses.at(type) : QString(); });
    open(PreferencesStore::aboutTab);
    auto* view = tab<AboutView>();
    ASSERT_NE(view, nullptr);
    std::map<QString, QUrl> opened;
    for (auto* link : view->links()) {
        EXPECT_TRUE(link->isEnabled()) << link->title().toStdString();
        test::click(link, link->rect().center());
        ASSERT_FALSE(workspace.opened.empty());
        // Keying by title makes the check independent of the order of the links.
        opened[link->title()] = workspace.opened.back();
    }
    // The Twitter link's title is the handle taken from its address, not a fixed name.
    EXPECT_EQ(opened,
              (std::map<QString, QUrl>{{"Website", QUrl("https://example.org")},
                                       {"@solvandra", QUrl("https://twitter.com/solvandra")},
                                       {"Online Documentation", QUrl("https://example.org/docs")},
                                       {"Chat on Discord", QUrl("https://discord.gg/solv")}}));
    // Restores the default addresses so later tests don't see these.
    WebAddresses::useAddresses(std::nullopt);

    EXPECT_EQ(AboutView::accountLabel(std::nullopt), "Twitter");
    // The trailing slash is dropped and the "@" handle from the path is kept.
    EXPECT_EQ(AboutView::accountLabel(QUrl("https://x.com/@someone/")), "@someone");
    // An address with no handle falls back to "Twitter", the same label as having no address.
    EXPECT_EQ(AboutView::accountLabel(QUrl("https://twitter.com/")), "Twitter");
}
