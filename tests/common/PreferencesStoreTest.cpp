/*
 * Covers loading, saving and resolving the preference store, with settings scoped to each test.
 * Load reads each flag from the user defaults, turning it on when nothing is stored, and publishes
 * every field in a fixed order. Save writes native booleans and a byte-array bookmark, and removes
 * the key when there is no bookmark. A bookmark holds a folder's UTF-8 path. Resolving it gives no
 * directory for a removed folder, a plain file, a relative path or bytes that are not UTF-8, and a
 * path reached through a link is rewritten to the canonical one.
 */
#include "common/PreferencesStore.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solvandra;

TEST(PreferencesStore, FirstLaunchLoadsEveryPreferenceOnAndNoCaptureDirectory)
{
    test::ScopedSettings settings;
    PreferencesStore store;
    // Values set before load are overwritten: with nothing stored, load turns every flag on and
    // clears the bookmark.
    store.showInDock = false;
    store.captureDirectoryBookmark = QByteArray("/somewhere");
    store.load();
    EXPECT_TRUE(store.showInMenubar.get());
    EXPECT_TRUE(store.showInDock.get());
    EXPECT_TRUE(store.showNotifications.get());
    EXPECT_TRUE(store.bringToFront.get());
    EXPECT_EQ(store.captureDirectoryBookmark.get(), std::nullopt);
    EXPECT_EQ(store.captureDirectory(), std::nullopt);
}

TEST(PreferencesStore, LoadPublishesEachFieldInKeyOrder)
{
    test::ScopedSettings settings;
    // activateOnOpen is the stored key behind bringToFront, which is why "no front" is expected
    // below.
    UserDefaults::standard().set("preferences.activateOnOpen", false);
    PreferencesStore store;
    std::vector<std::string> order;
    std::vector<Cancellable> subscriptions;
    subscriptions.push_back(store.showInMenubar.sink([&](bool) { order.push_back("menubar"); }));
    subscriptions.push_back(store.showInDock.sink([&](bool) { order.push_back("dock"); }));
    subscriptions.push_back(store.showNotifications.sink([&](bool) { order.push_back("notifications"); }));
    subscriptions.push_back(
        store.bringToFront.sink([&](bool value) { order.push_back(value ? "front" : "no front"); }));
    subscriptions.push_back(store.captureDirectoryBookmark.sink([&](const auto&) { order.push_back("directory"); }));
    // The log is cleared before load, so only what load publishes is recorded.
    order.clear();
    store.load();
    EXPECT_EQ(order, (std::vector<std::string>{"menubar", "dock", "notifications", "no front", "directory"}));
}

TEST(PreferencesStore, SaveWritesNativeValuesAndRemovesAnEmptyBookmark)
{
    test::ScopedSettings settings;
    PreferencesStore store;
    store.showInDock = false;
    store.bringToFront = false;
    store.captureDirectoryBookmark = QByteArray("/home/user/Movies");
    store.save();
    auto& defaults = UserDefaults::standard();
    // showInMenubar is still at its default true, yet it is written as a native Bool.
    EXPECT_EQ(defaults.object("preferences.showInMenubar")->typeId(), QMetaType::Bool);
    EXPECT_EQ(defaults.object("preferences.showInDock")->toBool(), false);
    EXPECT_EQ(defaults.object("preferences.activateOnOpen")->toBool(), false);
    EXPECT_EQ(defaults.object("preferences.showNotifications")->toBool(), true);
    ASSERT_EQ(defaults.object("preferences.captureDirectory")->typeId(), QMetaType::QByteArray);
    EXPECT_EQ(defaults.object("preferences.captureDirectory")->toByteArray(), "/home/user/Movies");

    // Clearing the bookmark and saving again removes the key instead of storing an empty value.
    store.captureDirectoryBookmark = std::nullopt;
    store.save();
    EXPECT_FALSE(defaults.contains("preferences.captureDirectory"));

    // A fresh store reads back the two flags saved as false.
    PreferencesStore reloaded;
    reloaded.load();
    EXPECT_FALSE(reloaded.showInDock.get());
    EXPECT_FALSE(reloaded.bringToFront.get());
}

TEST(PreferencesStore, UnresolvableBookmarksGiveNoDirectoryAndStayAsTheyWere)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::vector<QByteArray> bookmarks{
        dir.filePath("gone").toUtf8(), // folder removed
        file.fileName().toUtf8(), // not a folder
        QByteArray("relative/folder"), // not what a bookmark holds
        QByteArray("\xff\xfe/tmp", 6), // not UTF-8
    };
    PreferencesStore store;
    for (const auto& bookmark : bookmarks) {
        store.captureDirectoryBookmark = bookmark;
        // None of these resolve, and each stored bookmark stays byte for byte as it was set.
        EXPECT_EQ(store.captureDirectory(), std::nullopt) << bookmark.toStdString();
        EXPECT_EQ(store.captureDirectoryBookmark.get(), bookmark);
    }
}

TEST(PreferencesStore, ABookmarkResolvesToItsFolderAndAStaleOneIsRenewed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Recordings"));
    const QString folder = QFileInfo(dir.filePath("Recordings")).canonicalFilePath();

    PreferencesStore store;
    // makeBookmark stores the folder's canonical path as UTF-8.
    store.captureDirectoryBookmark = PreferencesStore::makeBookmark(QUrl::fromLocalFile(folder));
    ASSERT_EQ(store.captureDirectoryBookmark.get(), folder.toUtf8());
    EXPECT_EQ(store.captureDirectory(), QUrl::fromLocalFile(folder));

    // Reached through a link: the folder is found, and the bookmark now names it directly.
    ASSERT_TRUE(QFile::link(folder, dir.filePath("link")));
    store.captureDirectoryBookmark = dir.filePath("link").toUtf8();
    EXPECT_EQ(store.captureDirectory(), QUrl::fromLocalFile(folder));
    // Resolving through the link also rewrites the bookmark to the canonical folder path.
    EXPECT_EQ(store.captureDirectoryBookmark.get(), folder.toUtf8());

    // makeBookmark gives nothing for a missing folder or for a URL that is not a local file.
    EXPECT_EQ(PreferencesStore::makeBookmark(QUrl::fromLocalFile(dir.filePath("missing"))), std::nullopt);
    EXPECT_EQ(PreferencesStore::makeBookmark(QUrl("https://example.com/folder")), std::nullopt);
}

TEST(PreferencesStore, ReleasingTheStoreCancelsItsSubscriptionsAndSaysSo)
{
    int calls = 0;
    Published<bool> source{false};
    // Stdout is captured around the store's scope so the line printed on its release can be read.
    testing::internal::CaptureStdout();
    {
        PreferencesStore store;
        store.subscriptions.push_back(source.sink([&](bool) { ++calls; }));
    }
    const std::string output = testing::internal::GetCapturedStdout();
    source = true;
    // The single call comes from the subscription itself; releasing the store cancelled it, so
    // setting the source later adds no call.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(output, "deinit: solvandra::PreferencesStore\n");
}
