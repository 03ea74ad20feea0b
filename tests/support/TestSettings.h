#pragma once

#include "common/Notifier.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"
#include "base/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace solvandra::test {

// Points the user-defaults database at a fresh file for one test.
class ScopedSettings {
public:
    ScopedSettings() { UserDefaults::standard().usePath(path()); }
    ~ScopedSettings() { UserDefaults::standard().usePath(dir_.path() + "/after.conf"); }
    QString path() const { return dir_.path() + "/settings.conf"; }

private:
    QTemporaryDir dir_;
};

// The shared preferences and theme as a test found them, put back when it ends (with any notice
// hidden), so the test may change them freely. Notifications are on meanwhile unless it asks
// otherwise.
class SharedSettings {
public:
    explicit SharedSettings(bool notificationsOn = true)
        : notifications_(PreferencesStore::shared().showNotifications.get()),
          bringToFront_(PreferencesStore::shared().bringToFront.get()),
          mode_(Theme::shared().mode().get()),
          color_(Theme::shared().colorType().get())
    {
        PreferencesStore::shared().showNotifications = notificationsOn;
    }
    ~SharedSettings()
    {
        PreferencesStore::shared().showNotifications = notifications_;
        PreferencesStore::shared().bringToFront = bringToFront_;
        Theme::shared().setMode(mode_);
        Theme::shared().setColorType(color_);
        Notifier::shared().hide();
    }
    SharedSettings(const SharedSettings&) = delete;
    SharedSettings& operator=(const SharedSettings&) = delete;

private:
    bool notifications_;
    bool bringToFront_;
    InterfaceMode mode_;
    ColorType color_;
};

// Every key of a settings file and its value, as the file holds them on disk.
inline std::map<QString, QVariant> settingsIn(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    std::map<QString, QVariant> values;
    for (const QString& key : file.allKeys())
        values[key] = file.value(key);
    return values;
}

// What `action` writes to the user-defaults database, learnt on an empty scratch file; the
// database then goes back to the file it was on.
inline std::map<QString, QVariant> settingsWrittenBy(const std::function<void()>& action)
{
    auto& defaults = UserDefaults::standard();
    const QString previous = defaults.path();
    const QTemporaryDir scratch;
    const QString path = scratch.path() + "/scratch.conf";
    defaults.usePath(path);
    action();
    defaults.usePath(previous);
    return settingsIn(path);
}

} // namespace solvandra::test
