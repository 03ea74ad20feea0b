#pragma once

#include "platform/BrowserPage.h"
#include "platform/Bundle.h"

#include <QByteArray>
#include <QDir>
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

    PageResources(QString pageName, QByteArray pageHtml, const QByteArray& script, bool withHtml, bool withJs,
                  bool withCss)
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

// The bundle's own resources of a page, copied into a folder whose path holds "#", "?", "%" and a
// blank, which a page that refers to its files by raw path or URL gets wrong.
struct BundlePageCopy {
    QTemporaryDir dir;
    QString folder;
    QString name;

    explicit BundlePageCopy(QString pageName) : folder(dir.filePath("Solvandra #2 ?x=%20")), name(std::move(pageName))
    {
        QDir().mkpath(folder);
        for (const char* type : {"html", "js", "css"}) {
            const auto original = Bundle::main().path(name, type);
            EXPECT_TRUE(original) << type;
            if (original)
                writeText(folder + "/" + name + "." + type, readAll(*original));
        }
    }
    QByteArray text(const QString& type) const { return readAll(folder + "/" + name + "." + type); }
    BrowserPage::ResourceLookup lookup() const
    {
        const QString base = folder;
        return [base](const QString& name, const QString& type) -> std::optional<QString> {
            const QString path = base + "/" + name + "." + type;
            return QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt;
        };
    }
};

// A written page that needs nothing beside it: the bundle's style sheet and script are inside it
// as they are, and it loads no file, wherever the resources were.
inline void expectStandsAlone(const QByteArray& page, const BundlePageCopy& resources)
{
    EXPECT_TRUE(page.contains(resources.text("css").trimmed())) << "no inline style sheet";
    EXPECT_TRUE(page.contains(resources.text("js").trimmed())) << "no inline script";
    for (const char* reference : {"src=", "href=", "<link", "@import", "url("})
        EXPECT_FALSE(page.contains(reference)) << reference;
    EXPECT_FALSE(page.contains(resources.folder.toUtf8()));
    EXPECT_FALSE(page.contains(QFileInfo(resources.folder).fileName().toUtf8()));
    EXPECT_FALSE(page.contains("{{"));
}

} // namespace solvandra::test
