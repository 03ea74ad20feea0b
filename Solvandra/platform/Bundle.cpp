/*
 * Finds the bundle's read-only resource files and holds its info dictionary. The constructor lists
 * the folders to search, in order: the SOLVANDRA_RESOURCES folder when that variable is set, then
 * share/solvandra beside the executable's folder, then the installed data directory. path() takes
 * the first folder that has a readable file of the name, data() reads that file, and
 * useResourceDirectory() puts a folder first. The info dictionary is filled from constants written
 * at build time.
 */
#include "platform/Bundle.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace solvandra {

namespace {

QString executableDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists: ask the kernel where the executable is.
    char buffer[4096];
    // readlink() writes no terminating null, so the string is built from the returned length. A
    // failure returns -1 and gives an empty directory, which the constructor skips.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return QFileInfo(QString::fromLocal8Bit(buffer, static_cast<int>(length))).absolutePath();
}

} // namespace

Bundle::Bundle()
{
    const QByteArray overrideDir = qgetenv("SOLVANDRA_RESOURCES");
    if (!overrideDir.isEmpty())
        directories_ << QString::fromLocal8Bit(overrideDir);
    const QString exeDir = executableDirectory();
    if (!exeDir.isEmpty())
        directories_ << QDir(exeDir).absoluteFilePath("../share/solvandra");
    directories_ << QString::fromUtf8(buildinfo::installedDataDir);

    info_ = {
        {"CFBundleIdentifier", QString::fromUtf8(buildinfo::applicationId)},
        {"CFBundleName", QString::fromUtf8(buildinfo::bundleName)},
        {"CFBundleShortVersionString", QString::fromUtf8(buildinfo::shortVersion)},
        {"CFBundleVersion", QString::fromUtf8(buildinfo::buildNumber)},
    };
}

Bundle& Bundle::main()
{
    static Bundle bundle;
    return bundle;
}

std::optional<QString> Bundle::path(const QString& name, const QString& type, const QString& directory) const
{
    // Slashes in the name or type could reach other folders. A directory that is absolute or has a
    // ".." part is refused too: "kernels/../x" gives nothing.
    if (name.isEmpty() || name.contains('/') || type.contains('/'))
        return std::nullopt;
    if (directory.startsWith('/') || directory.split('/').contains(".."))
        return std::nullopt;
    const QString base = type.isEmpty() ? name : name + "." + type;
    const QString fileName = directory.isEmpty() ? base : directory + "/" + base;
    // The first folder in order wins. cleanPath removes the "bin/.." of the executable-relative
    // folder, so "/opt/a/bin/../share/solvandra/p.html" becomes "/opt/a/share/solvandra/p.html".
    for (const QString& resources : directories_) {
        const QFileInfo file(QDir(resources).filePath(fileName));
        if (file.isFile() && file.isReadable())
            return QDir::cleanPath(file.absoluteFilePath());
    }
    return std::nullopt;
}

QByteArray Bundle::data(const QString& name, const QString& type) const
{
    const auto file = path(name, type);
    if (!file)
        return {};
    QFile f(*file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString Bundle::info(const QString& key) const
{
    auto it = info_.find(key);
    return it == info_.end() ? QString() : it->second;
}

void Bundle::useResourceDirectory(const QString& directory)
{
    // Removing the folder first keeps it listed once, so calling this again with the same folder
    // only moves it back to the front.
    directories_.removeAll(directory);
    directories_.prepend(directory);
}

} // namespace solvandra
