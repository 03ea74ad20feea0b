#pragma once

#include "base/Cancellable.h"
#include "base/DefaultsKey.h"
#include "base/Published.h"

#include <QByteArray>
#include <QUrl>

#include <optional>
#include <vector>

namespace solvandra {

// The application-wide preferences: status item, taskbar entry, notices, bringing the application
// to the front, the capture directory; plus the preferences window's tab and key state.
class PreferencesStore {
public:
    struct Keys {
        static const DefaultsKey<bool>& showInMenubar();
        static const DefaultsKey<bool>& showInDock();
        static const DefaultsKey<bool>& showNotifications();
        static const DefaultsKey<bool>& activateOnOpen();
        static const DefaultsKey<std::optional<QByteArray>>& captureDirectory();
    };

    static PreferencesStore& shared();

    PreferencesStore();
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};
    Published<int> selectedTab{0, &objectWillChange};
    Published<bool> showInMenubar{true, &objectWillChange};
    Published<bool> showInDock{true, &objectWillChange};
    Published<bool> showNotifications{true, &objectWillChange};
    Published<bool> bringToFront{true, &objectWillChange};
    Published<std::optional<QByteArray>> captureDirectoryBookmark{std::nullopt, &objectWillChange};
    bool isFirstTime = true;
    std::vector<Cancellable> subscriptions;

    // Reads the five settings into their fields, in key order; every assignment publishes.
    void load();
    // Writes the five fields; an empty bookmark removes the capture directory entry.
    void save() const;

    // The capture directory the bookmark names, or nothing when there is no bookmark or it no
    // longer resolves. A stale bookmark is renewed in memory (saved with the next save()).
    std::optional<QUrl> captureDirectory();

    // A bookmark of a folder: on this platform the folder's absolute path, as UTF-8. Nothing when
    // the URL names no existing local folder.
    static std::optional<QByteArray> makeBookmark(const QUrl& directory);
    struct ResolvedBookmark {
        QUrl url;
        bool isStale = false; // the folder is now reached by another path; make a new bookmark
    };
    // Nothing when the bookmark does not name an existing folder any more.
    static std::optional<ResolvedBookmark> resolveBookmark(const QByteArray& bookmark);
    // The preferences window's tabs, in toolbar order: Appearance, Hotkeys, Advanced, a gap, About.
    struct Tab {
        QString title;
        QString icon; // a template image of the bundle; empty for the gap
        bool isSpacer = false;
        bool showsApplicationIcon = false; // the About tab shows the application's icon instead
    };
    static const std::vector<Tab>& tabs();
    static constexpr int aboutTab = 4;
};

} // namespace solvandra
