#pragma once

#include "base/Cancellable.h"
#include "base/ProcessLock.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <map>
#include <memory>

class QSocketNotifier;

namespace solvandra {

// One application per user and display. The first launch holds a lock and listens on a local
// socket in the user's runtime directory; a later launch on the same display finds the lock held
// and hands over to the running application through the socket instead of starting a second one.
// The socket is a plain Unix one: Qt's local sockets would bring Qt Network and its Kerberos and
// proxy libraries into every start-up for one line each way.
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
    // Blocks (a launch that hands over has nothing else to do), never longer than the timeout.
    bool handOver(int timeoutMilliseconds = handOverTimeout);
    // The process that holds the display, as its lock says; 0 when unknown.
    qint64 runningProcess() const;

    QString socketPath() const { return directory_ + "/" + key_ + ".socket"; }

    // The longest line a client may send: a client that sends more without ending its line is
    // dropped, so no client makes the application hold what it streams.
    static constexpr qint64 maxRequestLength = 256;
    // Clients served at once: a later one is closed at once (a launch tries again), so no other
    // process can take the descriptors the application needs to save its session.
    static constexpr std::size_t maxClients = 4;
    // Seconds a client has to send its line before it is dropped.
    static constexpr double clientTimeout = 2;
    static constexpr int handOverTimeout = 5000; // milliseconds

Q_SIGNALS:
    // A later launch asked for the application.
    void activationRequested();

private:
    // A file descriptor, closed when dropped.
    class Descriptor {
    public:
        explicit Descriptor(int fd = -1) : fd_(fd) {}
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int get() const { return fd_; }

    private:
        int fd_;
    };
    // A later launch connected: what it sent so far.
    struct Client {
        std::unique_ptr<Descriptor> socket;
        std::unique_ptr<QSocketNotifier> readable;
        QByteArray received;
        Cancellable expiry;
    };

    void accept();
    void read(int fd);
    void drop(int fd);

    QString key_;
    QString directory_;
    ProcessLock lock_;
    std::unique_ptr<Descriptor> server_;
    std::unique_ptr<QSocketNotifier> incoming_;
    // While the process has no descriptor to spare, accepting waits a moment rather than spin.
    Cancellable resumeAccepting_;
    std::map<int, Client> clients_;
};

} // namespace solvandra
