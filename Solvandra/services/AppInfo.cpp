#include "services/AppInfo.h"

#include "platform/Bundle.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace solvandra {

namespace {

QString lookUp(const AppInfo::InfoDictionary& info, const char* key)
{
    const auto it = info.find(QString::fromLatin1(key));
    return it == info.end() ? QString() : it->second;
}

} // namespace

QString AppInfo::name(const InfoDictionary& info) { return lookUp(info, "CFBundleName").trimmed(); }

QString AppInfo::version(const InfoDictionary& info) { return lookUp(info, "CFBundleShortVersionString"); }

QString AppInfo::fullVersion(const InfoDictionary& info)
{
    const QString build = lookUp(info, "CFBundleVersion");
    // Without a build number the version stands alone rather than ending in a full stop.
    return build.isEmpty() ? version(info) : version(info) + "." + build;
}

QStringList AppInfo::rightsNotice(const InfoDictionary& info, QDate today)
{
    return {QString("Copyright © %1 The %2 developers.").arg(today.year()).arg(name(info)),
            QStringLiteral("All rights reserved.")};
}

QString AppInfo::name() { return name(Bundle::main().infoDictionary()); }
QString AppInfo::version() { return version(Bundle::main().infoDictionary()); }
QString AppInfo::fullVersion() { return fullVersion(Bundle::main().infoDictionary()); }
QStringList AppInfo::rightsNotice() { return rightsNotice(Bundle::main().infoDictionary(), QDate::currentDate()); }

QWidget* popoverWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    // Only the most recently made open window counts. The window list keeps creation order; the
    // widget list does not.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    QWidget* last = nullptr;
    qsizetype lastIndex = -1;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const qsizetype index = widget->isVisible() ? windows.indexOf(widget->windowHandle()) : -1;
        if (index > lastIndex) {
            last = widget;
            lastIndex = index;
        }
    }
    if (!last)
        return nullptr;
    return QString::fromLatin1(last->metaObject()->className()).toLower().contains("popover") ? last : nullptr;
}

} // namespace solvandra
