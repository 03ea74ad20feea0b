#include "base/PrivateFiles.h"

#include "base/FileError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <utility>

#include <fcntl.h>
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

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failure to close (a full disk on some file systems) is seen.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

bool failWith(int errorNumber, const QString& path, QString* error)
{
    if (error)
        *error = QString::fromStdString(fileErrorCause(errorNumber, QFile::encodeName(path).toStdString()));
    return false;
}

// Writes `bytes` into a new file of the open folder, then renames it to `name`: rename replaces
// whatever has that name (a link itself, never its target). The new file is created exclusively,
// so nothing planted under its name is written through.
// With `exact`, the file gets `mode` whatever the umask takes away.
bool writeInFolder(int folder, const QString& folderPath, const QString& name, const QByteArray& bytes, mode_t mode,
                   bool exact, QString* error)
{
    const QString path = folderPath + "/" + name;
    const QByteArray final = QFile::encodeName(name);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = "." + final + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return failWith(errno, path, error);
    }
    if (fd < 0)
        return failWith(EEXIST, path, error);
    Descriptor file(fd);
    const auto discard = [&](int errorNumber) {
        ::unlinkat(folder, temporary.constData(), 0);
        return failWith(errorNumber, path, error);
    };
    if (exact && ::fchmod(file.get(), mode) != 0)
        return discard(errno);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file.get(), data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return discard(errno);
        }
        data += written;
        left -= written;
    }
    if (::fsync(file.get()) != 0 && errno != EINVAL)
        return discard(errno);
    if (file.close() != 0)
        return discard(errno);
    if (::renameat(folder, temporary.constData(), folder, final.constData()) != 0)
        return discard(errno);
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

bool PrivateFiles::writePrivate(const QString& folder, const QString& name, const QByteArray& bytes, QString* error)
{
    const QString path = folder + "/" + name;
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return failWith(EINVAL, path, error);
    // The folder as it is now: a real folder of ours that nobody else may enter, opened without
    // following a link put in its place since it was made.
    Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0)
        return failWith(errno == ELOOP ? ENOTDIR : errno, path, error);
    struct stat info {};
    if (::fstat(dir.get(), &info) != 0)
        return failWith(errno, path, error);
    if (info.st_uid != ::getuid() || (info.st_mode & 0077) != 0) {
        if (error)
            *error = QString("The folder \u201C%1\u201D is not private to you.").arg(folder);
        return false;
    }
    return writeInFolder(dir.get(), folder, name, bytes, 0600, true, error);
}

bool PrivateFiles::writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    // A link the user made at the name keeps pointing where it did: its target is written.
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink())
        target = link.symLinkTarget();
    const QFileInfo file(target);
    const QString folder = file.absolutePath();
    Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return failWith(errno, target, error);
    // A file written over keeps its permissions; a new one gets what the umask allows.
    struct stat existing {};
    const bool exists =
        ::fstatat(dir.get(), QFile::encodeName(file.fileName()).constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(existing.st_mode);
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
    return writeInFolder(dir.get(), folder, file.fileName(), bytes, mode, exists, error);
}

} // namespace solvandra
