#pragma once

#include "platform/BrowserPage.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace solvandra::test {

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A folder with a browser page's resources "<name>.html", ".js" and ".css" of the test's choosing,
// so that a missing one can be shown.
struct PageResources {
    QTemporaryDir dir;
    QString name;
    QByteArray html;

    PageResources(QString pageName, QByteArray pageHtml, const QByteArray& script, bool withHtml, bool withJs, bool withCss)
        : name(std::move(pageName)), html(std::move(pageHtml))
    {
        if (withHtml)
            writeHtml();
        if (withJs)
            write("js", script);
        if (withCss)
            write("css", "body {}");
    }
    void write(const QString& type, const QByteArray& text) { writeText(dir.filePath(name + "." + type), text); }
    void writeHtml() { write("html", html); }
    // Finds only the files of this folder.
    BrowserPage::ResourceLookup lookup() const
    {
        const QString folder = dir.path();
        return [folder](const QString& name, const QString& type) -> std::optional<QString> {
            const QString path = folder + "/" + name + "." + type;
            return QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt;
        };
    }
};

} // namespace solvandra::test
