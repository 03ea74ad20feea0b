/*
 * Checks that PrivateFiles::directory makes a named folder under XDG_CACHE_HOME/solvandra, keeps
 * it and its parent at mode 0700 even after they are loosened, rejects bad names and will not use
 * a symlink in the folder's place. It also checks that writeAtomically replaces a file's whole
 * content and fails when the parent folder is missing. ScopedCache points XDG_CACHE_HOME at a
 * fresh temporary directory for one test.
 */
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace solvandra;

namespace {

// Uses lstat, so a symlink reports its own mode rather than its target's. If lstat fails, the
// zeroed struct makes this return 0.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    // Masking drops the file-type bits, so a directory with mode 040700 gives 0700.
    return info.st_mode & 0777;
}

// The cache directory of one test.
struct ScopedCache {
    QTemporaryDir dir;
    QByteArray saved = qgetenv("XDG_CACHE_HOME");
    ScopedCache() { qputenv("XDG_CACHE_HOME", dir.path().toLocal8Bit()); }
    // Puts back the value read before the test changed it.
    ~ScopedCache() { qputenv("XDG_CACHE_HOME", saved); }
};

} // namespace

TEST(PrivateFiles, TheFolderIsTheUsersAloneAndTightenedWhenLooser)
{
    ScopedCache cache;
    const auto folder = PrivateFiles::directory("sheet");
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, cache.dir.path() + "/solvandra/sheet");
    EXPECT_EQ(modeOf(*folder), 0700u);
    EXPECT_EQ(modeOf(cache.dir.path() + "/solvandra"), 0700u);

    ::chmod(QFile::encodeName(*folder).constData(), 0777);
    EXPECT_EQ(PrivateFiles::directory("sheet"), folder);
    EXPECT_EQ(modeOf(*folder), 0700u);

    // Empty, parent and slash-holding names must all be refused.
    for (const char* bad : {"", "..", "a/b"})
        EXPECT_FALSE(PrivateFiles::directory(bad)) << bad;
}

TEST(PrivateFiles, ALinkPlantedInTheFolderPlaceIsNotFollowed)
{
    ScopedCache cache;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(cache.dir.path() + "/solvandra"));
    // Plants a symlink to another directory exactly where the folder would be made.
    ASSERT_TRUE(QFile::link(elsewhere.path(), cache.dir.path() + "/solvandra/sheet"));
    EXPECT_FALSE(PrivateFiles::directory("sheet"));
}

TEST(PrivateFiles, AtomicWritesReplaceTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    ASSERT_TRUE(PrivateFiles::writeAtomically(path, "first, longer text"));
    ASSERT_TRUE(PrivateFiles::writeAtomically(path, "second"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    EXPECT_FALSE(PrivateFiles::writeAtomically(dir.filePath("missing/page.html"), "x"));
}
