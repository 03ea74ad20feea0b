#include "platform/PrivateFiles.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace solvandra {

namespace {

// Makes `path` a folder of our own that nobody else may enter, or says it cannot be one.
bool ensurePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat: a link planted in our place must not lead us elsewhere.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

std::optional<QString> PrivateFiles::directory(const QString& name)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return std::nullopt;
    if (!QDir().mkpath(cache))
        return std::nullopt;
    const QString application = cache + "/solvandra";
    const QString folder = application + "/" + name;
    if (!ensurePrivateFolder(application) || !ensurePrivateFolder(folder))
        return std::nullopt;
    return folder;
}

bool PrivateFiles::writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && file.write(bytes) != bytes.size()) {
        written = false;
        file.cancelWriting();
    }
    written = written && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

} // namespace solvandra
