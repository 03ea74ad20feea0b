/*
 * Tests the shared Bundle::main(): info gives the build's values and an empty string for an
 * unknown key, while path and data find a resource by name, type and an optional subfolder. They
 * look only in the folders set by useResourceDirectory and beside the executable. A lookup that
 * names a directory, a missing file or a place outside those folders gives no path and empty data.
 */
#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Bundle, InfoDictionaryComesFromTheBuild)
{
    const auto& bundle = Bundle::main();
    EXPECT_EQ(bundle.info("CFBundleIdentifier"), "org.solvandra.Solvandra");
    EXPECT_EQ(bundle.info("CFBundleName"), "Solvandra");
    EXPECT_FALSE(bundle.info("CFBundleShortVersionString").isEmpty());
    EXPECT_FALSE(bundle.info("CFBundleVersion").isEmpty());
    EXPECT_TRUE(bundle.info("NoSuchKey").isEmpty());
}

TEST(Bundle, FindsResourcesByNameAndTypeAndGivesEmptyForMissingOnes)
{
    QTemporaryDir dir;
    {
        QFile file(dir.filePath("lens.shortcuts.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"Cmd+C": "copyColorToClipboard"})");
    }
    QDir(dir.path()).mkdir("folder.json");
    Bundle::main().useResourceDirectory(dir.path());

    // The file on disk is lens.shortcuts.json, so the name and the type are joined with a dot to
    // find it.
    EXPECT_EQ(Bundle::main().data("lens.shortcuts", "json"), QByteArray(R"({"Cmd+C": "copyColorToClipboard"})"));
    EXPECT_TRUE(Bundle::main().path("lens.shortcuts", "json").has_value());
    EXPECT_TRUE(Bundle::main().data("missing.shortcuts", "json").isEmpty());
    // folder.json exists but is a directory, so it is not taken for a resource.
    EXPECT_FALSE(Bundle::main().path("folder", "json").has_value());
    // A name that climbs out with ".." is refused even when the type is empty.
    EXPECT_FALSE(Bundle::main().path("../etc/passwd", "").has_value());
}

TEST(Bundle, FindsResourcesInSubfoldersButNeverOutsideTheResourceFolders)
{
    // dir/res is the resource folder; dir/secret.txt lies beside it.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("res/kernels"));
    for (const char* name : {"res/kernels/edges.cl", "secret.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    Bundle::main().useResourceDirectory(dir.filePath("res"));

    // The subfolder argument is needed to reach kernels/edges.cl, and the path comes back in
    // QDir::cleanPath form.
    EXPECT_EQ(Bundle::main().path("edges", "cl", "kernels"), QDir::cleanPath(dir.filePath("res/kernels/edges.cl")));
    EXPECT_FALSE(Bundle::main().path("edges", "cl").has_value());
    EXPECT_FALSE(Bundle::main().path("missing", "cl", "kernels").has_value());
    // dir/secret.txt really exists, so each refusal here shows that the lookup stays inside res,
    // whether the subfolder is "..", climbs back up through kernels, or is an absolute path.
    EXPECT_FALSE(Bundle::main().path("secret", "txt", "..").has_value());
    EXPECT_FALSE(Bundle::main().path("secret", "txt", "kernels/../..").has_value());
    EXPECT_FALSE(Bundle::main().path("secret", "txt", dir.path()).has_value());
}

TEST(Bundle, BuildTreeResourcesAreFoundBesideTheExecutable)
{
    // The build copies Resources/ to share/solvandra beside bin/.
    const QString expected = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../share/solvandra");
    EXPECT_TRUE(Bundle::main().resourceDirectories().contains(expected));
    EXPECT_TRUE(QDir(expected).exists());
}
