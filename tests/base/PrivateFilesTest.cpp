/*
 * Tests the per-user private folders under the cache directory and the file writes into them.
 * ScopedCache points XDG_CACHE_HOME at a temporary folder for one test, so directory() creates its
 * folders there. The tests read permission bits with modeOf, plant symbolic links where folders
 * and files are expected, and check failed writes. An atomic write must either replace a file
 * whole or fail with a readable reason, leaving the old file and no stray entries.
 */
#include "base/PrivateFiles.h"

#include "support/FilePermissionsHold.h"
#include "support/FileSizeLimit.h"
#include "support/PageResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <sys/stat.h>

using namespace solvandra;

namespace {

// Uses lstat so a symbolic link reports its own mode, not its target's; the mask keeps the nine
// permission bits, e.g. a directory's 040700 becomes 0700.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// The cache directory of one test.
struct ScopedCache {
    QTemporaryDir dir;
    QByteArray saved = qgetenv("XDG_CACHE_HOME");
    ScopedCache() { qputenv("XDG_CACHE_HOME", dir.path().toLocal8Bit()); }
    ~ScopedCache() { qputenv("XDG_CACHE_HOME", saved); }
};

} // namespace

// directory creates both the app folder and the named folder with mode 0700. When it finds the
// named folder looser it puts 0700 back and returns the same path, and it rejects bad names.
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

    // An empty name, a parent reference and a nested path are each refused.
    for (const char* bad : {"", "..", "a/b"})
        EXPECT_FALSE(PrivateFiles::directory(bad)) << bad;
}

// A link standing where the named folder belongs makes directory fail, rather than return a path
// that leads to another folder.
TEST(PrivateFiles, ALinkPlantedInTheFolderPlaceIsNotFollowed)
{
    ScopedCache cache;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(cache.dir.path() + "/solvandra"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), cache.dir.path() + "/solvandra/sheet"));
    EXPECT_FALSE(PrivateFiles::directory("sheet"));
}

// The second, shorter write leaves only its own text, with no tail from the longer first one; a
// write into a folder that does not exist fails.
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

// A link placed where page.html goes must be replaced by a regular file of mode 0600, while the
// file it pointed at keeps its text.
TEST(PrivateFiles, ALinkPlantedInTheFolderIsReplacedAndItsTargetLeftAlone)
{
    ScopedCache cache;
    QTemporaryDir outside;
    const QString target = outside.filePath("important.txt");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own text");
    }
    const auto folder = PrivateFiles::directory("sheet");
    ASSERT_TRUE(folder);
    const QString page = *folder + "/page.html";
    ASSERT_TRUE(QFile::link(target, page));

    QString error;
    // error is filled only on failure and is printed by the assertion.
    ASSERT_TRUE(PrivateFiles::writePrivate(*folder, "page.html", "<p>sheet</p>", &error)) << error.toStdString();
    EXPECT_EQ(test::readAll(target), "the user's own text");
    EXPECT_FALSE(QFileInfo(page).isSymLink());
    EXPECT_EQ(test::readAll(page), "<p>sheet</p>");
    EXPECT_EQ(modeOf(page), 0600u);
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(*folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"page.html"});
}

// writePrivate checks the folder again at each write. A folder loosened to 0755 is refused with a
// message naming it, and a folder swapped for a link leads to a refusal before anything lands in
// the link's target.
TEST(PrivateFiles, AFolderThatIsNoLongerPrivateIsNotWrittenInto)
{
    ScopedCache cache;
    const auto folder = PrivateFiles::directory("sheet");
    ASSERT_TRUE(folder);
    QString error;
    ::chmod(QFile::encodeName(*folder).constData(), 0755);
    EXPECT_FALSE(PrivateFiles::writePrivate(*folder, "page.html", "x", &error));
    // The path is wrapped in the curly quotation marks U+201C and U+201D.
    EXPECT_EQ(error, "The folder \u201C" + *folder + "\u201D is not private to you.");

    // The folder swapped for a link to another folder since it was made.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(*folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), *folder));
    EXPECT_FALSE(PrivateFiles::writePrivate(*folder, "page.html", "x", &error));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// Each case makes writeAtomically fail for a different reason and checks the sentence it puts into
// error. Afterwards the existing file still reads old and the folder holds only its two entries,
// so failed writes leave no temporary files.
TEST(PrivateFiles, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    const QString existing = dir.filePath("colors.json");
    ASSERT_TRUE(PrivateFiles::writeAtomically(existing, "old"));
    struct Case {
        const char* what;
        QString path;
        std::size_t fileSizeLimit; // 0: none
        QString cause;
    };
    // The 16-byte file size limit is below the 100 bytes written, so replacing the existing file
    // fails part way and must give the size message while old stays in place.
    const std::vector<Case> cases = {
        {"a missing folder", dir.filePath("missing/colors.json"), 0,
         "The folder \u201C" + dir.filePath("missing") + "\u201D does not exist."},
        {"a folder without write permission", locked + "/colors.json", 0,
         "The folder \u201C" + locked + "\u201D cannot be written."},
        {"a full disk", existing, 16, "The file is larger than the disk or the system allows."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        test::FilePermissionsHold permissions;
        // Only cases with a nonzero limit set one; the optional ends it at the end of each pass of
        // the loop.
        std::optional<test::FileSizeLimit> limit;
        if (c.fileSizeLimit)
            limit.emplace(c.fileSizeLimit);
        EXPECT_FALSE(PrivateFiles::writeAtomically(c.path, QByteArray(100, 'x'), &error));
        EXPECT_EQ(error, c.cause);
    }
    EXPECT_EQ(test::readAll(existing), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"colors.json", "locked"}));
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

// A link the user made is written through: the target gets the new text and the link itself stays
// a link.
TEST(PrivateFiles, AnAtomicWriteThroughTheUsersOwnLinkWritesItsTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("real.json");
    ASSERT_TRUE(PrivateFiles::writeAtomically(target, "old"));
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.json")));
    ASSERT_TRUE(PrivateFiles::writeAtomically(dir.filePath("link.json"), "new"));
    EXPECT_TRUE(QFileInfo(dir.filePath("link.json")).isSymLink());
    EXPECT_EQ(test::readAll(target), "new");
}
