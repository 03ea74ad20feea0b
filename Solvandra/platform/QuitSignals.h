#pragma once

#include <QObject>

class QSocketNotifier;

namespace solvandra {

// Turns SIGINT, SIGTERM and SIGHUP into an orderly quit of the application, so the quit sequence
// saves everything as it does for the Quit command (the desktop sends SIGTERM at log-out).
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace solvandra
