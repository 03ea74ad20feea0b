/*
 * Tests that the application's name, version and full version come from an info dictionary, or
 * from the main bundle when none is given; that the rights notice has two lines and carries the
 * year; and which shown window counts as a popover.
 */
#include "services/AppInfo.h"

#include "platform/Bundle.h"
#include "support/BundleTesting.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(AppInfo, NameVersionAndFullVersionComeFromTheInfoDictionary)
{
    // The name is trimmed of surrounding whitespace, and the full version joins the short version
    // and the build with a dot: "2.1" and "45" give "2.1.45".
    const AppInfo::InfoDictionary info{
        {"CFBundleName", " Solvandra \n"}, {"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "45"}};
    EXPECT_EQ(AppInfo::name(info), "Solvandra");
    EXPECT_EQ(AppInfo::version(info), "2.1");
    EXPECT_EQ(AppInfo::fullVersion(info), "2.1.45");

    // Without a name the result is empty; without a build the full version is the short version
    // alone, with no trailing dot.
    const AppInfo::InfoDictionary bare{{"CFBundleShortVersionString", "2.1"}};
    EXPECT_EQ(AppInfo::name(bare), "");
    EXPECT_EQ(AppInfo::fullVersion(bare), "2.1");

    // The build gives the running application's bundle all three.
    EXPECT_EQ(AppInfo::name(), "Solvandra");
    EXPECT_FALSE(AppInfo::version().isEmpty());
    EXPECT_FALSE(Bundle::main().info("CFBundleVersion").isEmpty());

    // Without arguments they read the main bundle.
    const test::ScopedBundleInfo other(
        {{"CFBundleName", "\tOther\n"}, {"CFBundleShortVersionString", "3.0"}, {"CFBundleVersion", "7"}});
    EXPECT_EQ(AppInfo::name(), "Other");
    EXPECT_EQ(AppInfo::version(), "3.0");
    EXPECT_EQ(AppInfo::fullVersion(), "3.0.7");
}

TEST(AppInfo, RightsNoticeHasTwoLinesTheFirstWithTheYear)
{
    // The date is passed in so the year is fixed; the call without arguments below must use the
    // current year.
    const auto lines = AppInfo::rightsNotice({{"CFBundleName", "Solvandra"}}, QDate(2031, 5, 1));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("2031"));
    EXPECT_TRUE(lines[0].contains("Solvandra"));
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_TRUE(AppInfo::rightsNotice()[0].contains(QString::number(QDate::currentDate().year())));
}

TEST(AppInfo, ThePopoverWindowIsAPopupOfOursThatIsNoMenu)
{
    EXPECT_EQ(popoverWindow(), nullptr);
    QWidget tool;
    tool.show();
    QMenu menu;
    menu.addAction("Item");
    menu.popup(QPoint(10, 10));
    // A menu that is popped up is still not taken as a popover.
    EXPECT_EQ(popoverWindow(), nullptr); // a menu is no popover
    menu.close();
    {
        // A plain widget with the Qt::Popup flag counts only while it is shown; hiding it, and
        // later destroying it, gives no popover again.
        QWidget popover(nullptr, Qt::Popup);
        popover.resize(40, 20);
        popover.show();
        EXPECT_EQ(popoverWindow(), &popover);
        popover.hide();
        EXPECT_EQ(popoverWindow(), nullptr);
    }
    EXPECT_EQ(popoverWindow(), nullptr);
}
