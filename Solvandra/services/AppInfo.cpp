#include "services/AppInfo.h"

#include "platform/Bundle.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>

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
    // A popover is a popup window of ours that is not a menu. Open popups stack: the innermost
    // one is the active popup, so it is preferred when several are open.
    const auto isPopover = [](QWidget* widget) {
        return widget && widget->isVisible() && widget->windowType() == Qt::Popup && !qobject_cast<QMenu*>(widget);
    };
    if (QWidget* active = QApplication::activePopupWidget(); isPopover(active))
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isPopover(widget))
            return widget;
    }
    return nullptr;
}

} // namespace solvandra
