#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLockFile;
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
    // Writes pending changes to disk now (at quit, so nothing is lost). Every change is also
    // written on a later pass of the run loop. A write that fails is reported (see below);
    // answers whether the file holds every change.
    bool synchronize();

    // Whether changes can be written to the file at all; a failure is reported as a failed write.
    bool checkWritable();

    // Takes the file for this process until it ends. While another running process has it (the
    // same user on another display), this one reads the file but keeps its own changes in memory,
    // so that two processes never write one settings file; answers false then.
    bool claimFile();
    bool isReadOnly() const { return readOnly_; }

    // A failed write is reported once per run: one line on standard error with the path and the
    // reason, then the handler, when there is one (the application tells the user).
    using FailureHandler = std::function<void(const QString& path, const QString& reason)>;
    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
    bool hasFailed() const { return failed_; }

private:
    UserDefaults();
    ~UserDefaults();
    void scheduleSynchronize();
    void reportFailure();

    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<QLockFile> owner_;
    // The changes of a process that may not write the file: a value, or none for a removal.
    bool readOnly_ = false;
    std::map<QString, std::optional<QVariant>> unsaved_;
    bool synchronizeScheduled_ = false;
    bool failed_ = false;
    FailureHandler failureHandler_;
};

} // namespace solvandra
