#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace solvandra {

// The user-defaults database: one QSettings file in the application's XDG config directory
// ($XDG_CONFIG_HOME/Solvandra/Solvandra.conf). SOLVANDRA_SETTINGS, or usePath(), points it
// at another file; every test uses a temporary one.
class UserDefaults {
public:
    static UserDefaults& standard();

    // Reopens the database on the given file (tests, the SOLVANDRA_SETTINGS override).
    void usePath(const QString& path);
    QString path() const;

    std::optional<QVariant> object(const QString& key) const;
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    bool contains(const QString& key) const;
    void clear();
    // Writes pending changes to disk now (at quit, so nothing is lost).
    void synchronize();

private:
    UserDefaults();
    std::unique_ptr<QSettings> settings_;
};

} // namespace solvandra
