#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace solvandra {

// The application bundle: read-only resources and the info dictionary. Resources are found in
// share/solvandra beside the executable's bin/ folder (the build tree and an installation look
// alike), then in the installed data directory. SOLVANDRA_RESOURCES, or useResourceDirectory(),
// puts another folder first.
class Bundle {
public:
    static Bundle& main();

    // The path of "name.type", or nothing when no resource folder has a readable file of that name.
    // directory: a subfolder of the resource folders ("kernels"); it may not climb out of them.
    std::optional<QString> path(const QString& name, const QString& type, const QString& directory = {}) const;
    // The contents of "name.type"; empty when missing or unreadable.
    QByteArray data(const QString& name, const QString& type) const;

    // Keys "CFBundleIdentifier" (the reverse-DNS application id that names the desktop entry and
    // the icon), "CFBundleName", "CFBundleShortVersionString", "CFBundleVersion".
    const std::map<QString, QString>& infoDictionary() const { return info_; }
    QString info(const QString& key) const;
    // Replaces the info dictionary that the build wrote (tests that need another version).
    void useInfoDictionary(std::map<QString, QString> info) { info_ = std::move(info); }

    void useResourceDirectory(const QString& directory);
    QStringList resourceDirectories() const { return directories_; }

private:
    Bundle();
    QStringList directories_;
    std::map<QString, QString> info_;
};

} // namespace solvandra
