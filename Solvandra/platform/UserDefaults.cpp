/*
 * Implements the defaults database as one INI-format QSettings file. Its path comes from
 * SOLVANDRA_SETTINGS or the XDG config directory, and usePath() can change it. Each accessor
 * forwards to the QSettings currently open.
 */
#include "platform/UserDefaults.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace solvandra {

namespace {

QString defaultPath()
{
    const QByteArray overridePath = qgetenv("SOLVANDRA_SETTINGS");
    if (!overridePath.isEmpty())
        return QString::fromLocal8Bit(overridePath);
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // When Qt reports no config location, ~/.config under the home directory is used.
    if (config.isEmpty())
        config = QDir::homePath() + "/.config";
    return config + "/Solvandra/Solvandra.conf";
}

} // namespace

UserDefaults::UserDefaults() { usePath(defaultPath()); }

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::usePath(const QString& path)
{
    // The old file is synced before it is replaced, so changes made through it still reach disk.
    if (settings_)
        settings_->sync();
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString UserDefaults::path() const { return settings_->fileName(); }

std::optional<QVariant> UserDefaults::object(const QString& key) const
{
    QVariant value = settings_->value(key);
    // An absent key gives an invalid QVariant, which is reported as nullopt rather than as an
    // empty value.
    if (!value.isValid())
        return std::nullopt;
    return value;
}

void UserDefaults::set(const QString& key, const QVariant& value) { settings_->setValue(key, value); }

void UserDefaults::remove(const QString& key) { settings_->remove(key); }

bool UserDefaults::contains(const QString& key) const { return settings_->contains(key); }

void UserDefaults::clear() { settings_->clear(); }

void UserDefaults::synchronize() { settings_->sync(); }

} // namespace solvandra
