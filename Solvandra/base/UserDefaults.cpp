#include "base/UserDefaults.h"

#include "base/ProcessLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <iostream>
#include <utility>

namespace solvandra {

namespace {

QString defaultPath()
{
    const QByteArray overridePath = qgetenv("SOLVANDRA_SETTINGS");
    if (!overridePath.isEmpty())
        return QString::fromLocal8Bit(overridePath);
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + "/.config";
    return config + "/Solvandra/Solvandra.conf";
}

// Why the settings file cannot be written, as far as the file system tells.
QString unwritableReason(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("it is a folder");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is read-only");
    QString folder = file.absolutePath();
    while (!QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    const QFileInfo existing(folder);
    if (!existing.isDir())
        return existing.absoluteFilePath() + " is not a folder";
    if (!existing.isWritable())
        return "the folder " + existing.absoluteFilePath() + " is not writable";
    return QStringLiteral("the file could not be written");
}

// Whether the file already holds the value as it would write it. A number or a flag read back
// from the file is its text, so those compare by text.
bool holds(const QVariant& stored, const QVariant& value)
{
    if (!stored.isValid())
        return false;
    if (stored == value)
        return true;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return stored.typeId() == QMetaType::QString && stored.toString() == value.toString();
    default:
        return false;
    }
}

} // namespace

UserDefaults::UserDefaults() { usePath(defaultPath()); }

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::usePath(const QString& path)
{
    if (settings_)
        settings_->sync();
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Another file: its failures and its owner are its own.
    failed_ = false;
    untoldFailure_.reset();
    owner_.reset();
    readOnly_ = false;
    unsaved_.clear();
}

bool UserDefaults::claimFile()
{
    // Beside the file, named apart from the lock QSettings takes while it writes.
    owner_ = std::make_unique<ProcessLock>(path() + ".owner");
    if (owner_->tryLock() != ProcessLock::Result::heldElsewhere) {
        // Taken, or no lock can be made there: then the file cannot be written either, and the
        // first write says so.
        return true;
    }
    owner_.reset();
    readOnly_ = true;
    reportFailure(sharedFileReason);
    return false;
}

QString UserDefaults::path() const { return settings_->fileName(); }

std::optional<QVariant> UserDefaults::object(const QString& key) const
{
    if (const auto kept = unsaved_.find(key); kept != unsaved_.end())
        return kept->second;
    QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

void UserDefaults::set(const QString& key, const QVariant& value)
{
    if (readOnly_) {
        unsaved_[key] = value;
        return;
    }
    // A launch sets much as it found it: the file is rewritten (and flushed to disk) only for a
    // change.
    if (holds(settings_->value(key), value))
        return;
    settings_->setValue(key, value);
    scheduleSynchronize();
}

void UserDefaults::remove(const QString& key)
{
    if (readOnly_) {
        unsaved_[key] = std::nullopt;
        return;
    }
    settings_->remove(key);
    scheduleSynchronize();
}

bool UserDefaults::contains(const QString& key) const { return object(key).has_value(); }

void UserDefaults::clear()
{
    if (readOnly_) {
        for (const QString& key : settings_->allKeys())
            unsaved_[key] = std::nullopt;
        for (auto& [key, value] : unsaved_)
            value = std::nullopt;
        return;
    }
    settings_->clear();
    scheduleSynchronize();
}

bool UserDefaults::synchronize()
{
    if (readOnly_)
        return false;
    settings_->sync();
    if (settings_->status() == QSettings::NoError)
        return true;
    reportFailure();
    return false;
}

bool UserDefaults::checkWritable()
{
    if (settings_->isWritable())
        return true;
    reportFailure();
    return false;
}

void UserDefaults::scheduleSynchronize()
{
    // Many changes in one pass make one write.
    if (synchronizeScheduled_ || !QCoreApplication::instance())
        return;
    synchronizeScheduled_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        synchronizeScheduled_ = false;
        synchronize();
    });
}

void UserDefaults::setFailureHandler(FailureHandler handler)
{
    failureHandler_ = std::move(handler);
    if (failureHandler_ && untoldFailure_) {
        const QString reason = *std::exchange(untoldFailure_, std::nullopt);
        failureHandler_(path(), reason);
    }
}

void UserDefaults::reportFailure(const QString& given)
{
    if (failed_)
        return;
    failed_ = true;
    const QString file = path();
    const QString reason = given.isEmpty() ? unwritableReason(file) : given;
    std::cerr << "Settings could not be saved to " << file.toStdString() << ": " << reason.toStdString()
              << "; the changes of this session will not be saved." << std::endl;
    if (failureHandler_)
        failureHandler_(file, reason);
    else
        untoldFailure_ = reason;
}

} // namespace solvandra
