#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSettings;

namespace solvandra {

class ProcessLock;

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
    // so that two processes never write one settings file; answers false then, and that is
    // reported as a failed write.
    bool claimFile();
    bool isReadOnly() const { return readOnly_; }

    // A failed write is reported once per run: one line on standard error with the path and the
    // reason, then the handler (the application tells the user). A failure found before there
    // is a handler goes to the first handler set.
    using FailureHandler = std::function<void(const QString& path, const QString& reason)>;
    void setFailureHandler(FailureHandler handler);
    bool hasFailed() const { return failed_; }

    // Why a process that does not own the file writes nothing.
    static inline const QString sharedFileReason =
        QStringLiteral("another Solvandra, on another display, is using the file");

private:
    UserDefaults();
    ~UserDefaults();
    void scheduleSynchronize();
    // The reason is found from the file system when none is given.
    void reportFailure(const QString& reason = {});

    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<ProcessLock> owner_;
    // The changes of a process that may not write the file: a value, or none for a removal.
    bool readOnly_ = false;
    std::map<QString, std::optional<QVariant>> unsaved_;
    bool synchronizeScheduled_ = false;
    bool failed_ = false;
    std::optional<QString> untoldFailure_; // the reason of a failure no handler has heard of yet
    FailureHandler failureHandler_;
};

} // namespace solvandra
