/*
 * Keeps the application's preferences as published fields backed by stored defaults keys, and
 * turns the capture directory into a path bookmark and back. Each key is a function-local static
 * built on first use. load() copies the five stored values into the fields, and each assignment
 * publishes through objectWillChange; save() writes them back, so an edit persists only after
 * save(). captureDirectory() resolves the bookmark and, when the folder is now reached by another
 * canonical path, replaces the bookmark in memory.
 */
#include "common/PreferencesStore.h"

#include "base/Diagnostics.h"

#include <QDir>
#include <QFileInfo>

namespace solvandra {

const DefaultsKey<bool>& PreferencesStore::Keys::showInMenubar()
{
    static const DefaultsKey<bool> key{"preferences.showInMenubar", true};
    return key;
}

const DefaultsKey<bool>& PreferencesStore::Keys::showInDock()
{
    static const DefaultsKey<bool> key{"preferences.showInDock", true};
    return key;
}

const DefaultsKey<bool>& PreferencesStore::Keys::showNotifications()
{
    static const DefaultsKey<bool> key{"preferences.showNotifications", true};
    return key;
}

const DefaultsKey<bool>& PreferencesStore::Keys::activateOnOpen()
{
    static const DefaultsKey<bool> key{"preferences.activateOnOpen", true};
    return key;
}

// With no stored entry this reads as nullopt, meaning no capture directory has been chosen.
const DefaultsKey<std::optional<QByteArray>>& PreferencesStore::Keys::captureDirectory()
{
    static const DefaultsKey<std::optional<QByteArray>> key{"preferences.captureDirectory", std::nullopt};
    return key;
}

// The first call creates the store, and concurrent first calls are serialised by the rules for
// static initialisation; the destructor below never runs for this instance.
PreferencesStore& PreferencesStore::shared()
{
    // Lives to the end of the process, like every shared object of the application.
    static PreferencesStore* store = new PreferencesStore;
    return *store;
}

PreferencesStore::PreferencesStore() = default;

// Each subscription is cancelled explicitly before the vector is cleared, and then the teardown is
// reported through printDeinit.
PreferencesStore::~PreferencesStore()
{
    for (auto& subscription : subscriptions)
        subscription.cancel();
    subscriptions.clear();
    printDeinit(typeid(*this));
}

void PreferencesStore::load()
{
    showInMenubar = Keys::showInMenubar().read();
    showInDock = Keys::showInDock().read();
    showNotifications = Keys::showNotifications().read();
    // The field is named bringToFront but its key is activateOnOpen; save() pairs them the same
    // way.
    bringToFront = Keys::activateOnOpen().read();
    captureDirectoryBookmark = Keys::captureDirectory().read();
}

void PreferencesStore::save() const
{
    Keys::showInMenubar().write(showInMenubar);
    Keys::showInDock().write(showInDock);
    Keys::showNotifications().write(showNotifications);
    Keys::activateOnOpen().write(bringToFront);
    Keys::captureDirectory().write(captureDirectoryBookmark);
}

// There are five entries. The fourth is a spacer with an empty title and icon, and About sits at
// index 4, matching aboutTab and showing the application icon instead of a named one.
const std::vector<PreferencesStore::Tab>& PreferencesStore::tabs()
{
    static const std::vector<Tab> list{
        {"Appearance", "appearance"}, {"Hotkeys", "hotkeys"}, {"Advanced", "advanced"}, {"", "", true},
        {"About", "", false, true},
    };
    return list;
}

// Example: the bookmark "/data/link" names a symbolic link to "/data/real". It resolves as stale,
// so the bookmark is rewritten to "/data/real", which publishes a change, and the URL of
// "/data/real" is returned.
std::optional<QUrl> PreferencesStore::captureDirectory()
{
    const auto bookmark = captureDirectoryBookmark.get();
    if (!bookmark)
        return std::nullopt;
    const auto resolved = resolveBookmark(*bookmark);
    if (!resolved)
        return std::nullopt;
    // The renewal goes through makeBookmark, so the stored form is again the canonical path in
    // UTF-8.
    if (resolved->isStale)
        captureDirectoryBookmark = makeBookmark(resolved->url);
    return resolved->url;
}

// Three inputs are rejected: a URL that is not a local file, a path that is not an existing
// directory, and an empty canonical path. The result has symbolic links and "." or ".." parts
// resolved, so resolveBookmark finds it not stale until the file system changes.
std::optional<QByteArray> PreferencesStore::makeBookmark(const QUrl& directory)
{
    if (!directory.isLocalFile())
        return std::nullopt;
    const QFileInfo folder(directory.toLocalFile());
    if (!folder.isDir())
        return std::nullopt;
    const QString path = folder.canonicalFilePath();
    if (path.isEmpty())
        return std::nullopt;
    return path.toUtf8();
}

std::optional<PreferencesStore::ResolvedBookmark> PreferencesStore::resolveBookmark(const QByteArray& bookmark)
{
    const QString path = QString::fromUtf8(bookmark);
    // Only what makeBookmark() wrote: an absolute path that survives a round trip through UTF-8.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.toUtf8() != bookmark)
        return std::nullopt;
    const QFileInfo folder(path);
    if (!folder.isDir())
        return std::nullopt;
    const QString canonical = folder.canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    // isStale is true when the canonical path differs from the stored one; equal paths mean the
    // bookmark still names the folder the same way.
    return ResolvedBookmark{QUrl::fromLocalFile(canonical), canonical != path};
}

} // namespace solvandra
