#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace solvandra {

enum class AlertStyle { informational, warning, critical };

struct AlertContent {
    QString messageText;
    QString informativeText;
    QStringList buttons; // first is the default; none means a single "OK"
    AlertStyle style = AlertStyle::warning;
    // The window the alert belongs to: it blocks that window only and stands above it, even when
    // the window is kept above ordinary windows. None: the alert belongs to the application.
    QWidget* window = nullptr;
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
