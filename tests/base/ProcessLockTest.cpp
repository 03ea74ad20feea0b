/*
 * Tests ProcessLock, a file lock whose tryLock tells whether this process took it, another holds
 * it, or it could not be made. A forked child stands in for another process. The tests also check
 * that ProcessLock and QLockFile keep each other out on the same path, and that holder reports the
 * owning process id, or 0 when there is none.
 */
#include "base/ProcessLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace solvandra;

// The pipe makes the parent wait until the child has tried the lock. After the child is killed its
// lock file stays behind, and tryLock must still take it rather than treat the leftover file as
// held.
TEST(ProcessLock, AnotherProcessHoldsItUntilItEndsHoweverItEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("app.lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds the lock until it is killed, leaving its file behind.
        ProcessLock lock(path);
        // One byte carries the result over the pipe: y when taken, n otherwise.
        const char taken = lock.tryLock() == ProcessLock::Result::taken ? 'y' : 'n';
        [[maybe_unused]] const auto written = ::write(ready[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(taken, 'y');

    ProcessLock lock(path);
    EXPECT_EQ(lock.tryLock(), ProcessLock::Result::heldElsewhere);
    EXPECT_FALSE(lock.isLocked());
    // holder reads the child's pid from the lock while the child is alive.
    EXPECT_EQ(ProcessLock::holder(path), child);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(QFile::exists(path)); // what a crash leaves
    EXPECT_EQ(lock.tryLock(), ProcessLock::Result::taken);
    EXPECT_EQ(ProcessLock::holder(path), QCoreApplication::applicationPid());
}

// Within one process a second ProcessLock is refused, and QLockFile is refused too and reads this
// process's pid from the file. Letting go removes the file. In the other direction, a held
// QLockFile keeps ProcessLock out until it is unlocked.
TEST(ProcessLock, AQLockFileAndThisOneKeepEachOtherOut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("app.lock");
    {
        ProcessLock ours(path);
        ASSERT_EQ(ours.tryLock(), ProcessLock::Result::taken);
        // A second lock of this process keeps out like another process's.
        EXPECT_EQ(ProcessLock(path).tryLock(), ProcessLock::Result::heldElsewhere);
        QLockFile older(path);
        older.setStaleLockTime(0);
        EXPECT_FALSE(older.tryLock(0));
        EXPECT_EQ(older.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        ASSERT_TRUE(older.getLockInfo(&pid, nullptr, nullptr));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
    }
    EXPECT_FALSE(QFile::exists(path)); // let go of, and removed

    QLockFile older(path);
    ASSERT_TRUE(older.tryLock(0));
    ProcessLock ours(path);
    EXPECT_EQ(ours.tryLock(), ProcessLock::Result::heldElsewhere);
    older.unlock();
    EXPECT_EQ(ours.tryLock(), ProcessLock::Result::taken);
}

// A lock in a folder that does not exist gives failed, not heldElsewhere, and holder gives 0 when
// there is no file to read.
TEST(ProcessLock, NoLockWhereNoFileCanBeMade)
{
    QTemporaryDir dir;
    ProcessLock lock(dir.filePath("missing/app.lock"));
    EXPECT_EQ(lock.tryLock(), ProcessLock::Result::failed);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(ProcessLock::holder(dir.filePath("missing/app.lock")), 0);
}
