#include "base/ProcessLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solvandra {

namespace {

// What QLockFile writes, so that one of its kind reading ours finds a running process.
QByteArray contents()
{
    const QString application = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + application.toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId()
        + '\n';
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

ProcessLock::ProcessLock(QString path) : path_(std::move(path)) {}

ProcessLock::~ProcessLock() { unlock(); }

ProcessLock::Result ProcessLock::tryLock()
{
    if (isLocked())
        return Result::taken;
    const QByteArray name = QFile::encodeName(path_);
    // The holder before may remove the file between our opening and locking it, and another
    // process make it anew: a lock on the removed file would keep nobody out, so then again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return Result::failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Result::heldElsewhere : Result::failed;
        }
        if (!sameFile(fd, name)) {
            ::close(fd);
            continue;
        }
        const QByteArray text = contents();
        if (::ftruncate(fd, 0) != 0 || ::write(fd, text.constData(), size_t(text.size())) != text.size()) {
            // A lock that cannot say whose it is still keeps others out; an empty file names none.
            [[maybe_unused]] const int ignored = ::ftruncate(fd, 0);
        }
        fd_ = fd;
        return Result::taken;
    }
    return Result::failed;
}

void ProcessLock::unlock()
{
    if (!isLocked())
        return;
    // Removed while still held, so no other process takes the lock of a file about to go.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(std::exchange(fd_, -1));
}

qint64 ProcessLock::holder(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = file.readLine(32).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

} // namespace solvandra
