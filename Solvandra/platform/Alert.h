#pragma once

#include <QString>
#include <QStringList>

namespace solvandra {

enum class AlertStyle { informational, warning, critical };

struct AlertContent {
    QString messageText;
    QString informativeText;
    QStringList buttons; // first is the default; none means a single "OK"
    AlertStyle style = AlertStyle::warning;
};

// Modal alerts. runModal() returns the index of the chosen button (0 for the first).
class Alert {
public:
    virtual ~Alert() = default;
    static Alert& shared();
    static void setShared(Alert* alert); // nullptr: real dialogs
    virtual int runModal(const AlertContent& content) = 0;
};

} // namespace solvandra
