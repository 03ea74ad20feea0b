#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace solvandra {

// One application per user and display. The first launch holds a lock and listens on a local
// socket in the user's runtime directory; a later launch on the same display finds the lock held
// and hands over to the running application through the socket instead of starting a second one.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The key of a display ($DISPLAY): "solvandra-display_0" for ":0" and ":0.0" alike.
    static QString keyForDisplay(const QString& display);

    // directory: where the lock and the socket live, the user's runtime directory by default.
    explicit SingleInstance(const QString& key, QString directory = {});
    ~SingleInstance() override;

    // True when this process is now the application of its display and listens for later
    // launches; false when another process already is.
    bool claim();
    // Asks the running application to come forward; answers whether it confirmed in time.
    // Blocks (a launch that hands over has nothing else to do).
    bool handOver(int timeoutMilliseconds = 5000);

    QString socketPath() const { return directory_ + "/" + key_ + ".socket"; }

    // The longest line a client may send: a client that sends more without ending its line is
    // dropped, so no client makes the application hold what it streams.
    static constexpr qint64 maxRequestLength = 256;

Q_SIGNALS:
    // A later launch asked for the application.
    void activationRequested();

private:
    QString key_;
    QString directory_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace solvandra
