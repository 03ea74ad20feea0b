#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>

class QWidget;

namespace solvandra {

// The application's name and version as its bundle states them, read afresh each time. A key
// that the info dictionary lacks reads as empty.
class AppInfo {
public:
    using InfoDictionary = std::map<QString, QString>;

    // "CFBundleName" without surrounding white space.
    static QString name();
    // "CFBundleShortVersionString".
    static QString version();
    // The version, a full stop and "CFBundleVersion" (2.1.45 for 2.1, build 45).
    static QString fullVersion();
    // The About view's two lines, the first with this year.
    static QStringList rightsNotice();

    // The same, from a given info dictionary and date.
    static QString name(const InfoDictionary& info);
    static QString version(const InfoDictionary& info);
    static QString fullVersion(const InfoDictionary& info);
    static QStringList rightsNotice(const InfoDictionary& info, QDate today);
};

// The application's open popover: a popup window of ours that is not a menu; none when no such
// window is shown.
QWidget* popoverWindow();

} // namespace solvandra
