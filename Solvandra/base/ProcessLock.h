#pragma once

#include <QString>

#include <QtGlobal>

namespace solvandra {

// A lock file this process holds until it releases it or ends: the kernel's lock on the open file
// (flock), which goes with the process however it ends, so a lock never goes stale. The file
// holds the process in QLockFile's layout (process id, application, host, machine and boot ids,
// a line each), and QLockFile takes the same kernel lock, so a lock of either kind keeps the other
// out. Unlike QLockFile it is not synced to disk: the kernel's lock is the lock, and after a
// crash the file's content tells nothing anyway; syncing it cost a disk flush at every launch.
class ProcessLock {
public:
    enum class Result { taken, heldElsewhere, failed };

    explicit ProcessLock(QString path);
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    // Takes the lock without waiting: heldElsewhere while another process (or another lock in
    // this one) holds it, failed when no lock can be made there.
    Result tryLock();
    // Lets go of the lock and removes its file.
    void unlock();
    bool isLocked() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    // The process id a lock file at that path names; 0 when there is none or it cannot be read.
    static qint64 holder(const QString& path);

private:
    QString path_;
    int fd_ = -1;
};

} // namespace solvandra
