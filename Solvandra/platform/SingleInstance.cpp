#include "platform/SingleInstance.h"

#include "base/Clock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace solvandra {

namespace {

constexpr char request[] = "activate\n";
constexpr char answer[] = "ok\n";

// The socket's address; none when the path does not fit in one.
std::optional<sockaddr_un> addressOf(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return address;
}

// Writes all of `text`, waiting while the socket is full until the deadline; false when the peer
// went away or the time is up.
bool writeAll(int fd, const char* text, size_t length, const QDeadlineTimer& deadline)
{
    while (length > 0) {
        const ssize_t written = ::send(fd, text, length, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN && !deadline.hasExpired()) {
            pollfd wait{fd, POLLOUT, 0};
            ::poll(&wait, 1, int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
            continue;
        }
        if (written <= 0)
            return false;
        text += written;
        length -= size_t(written);
    }
    return true;
}

} // namespace

SingleInstance::Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString SingleInstance::keyForDisplay(const QString& display)
{
    QString name = display.isEmpty() ? QStringLiteral("none") : display;
    // ":0.0" is screen 0 of display ":0": one application per display, whatever the screen.
    static const QRegularExpression screen(QStringLiteral("(:\\d+)\\.\\d+$"));
    name.replace(screen, QStringLiteral("\\1"));
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9.-]"));
    name.replace(unsafe, QStringLiteral("_"));
    return "solvandra-display" + name;
}

SingleInstance::SingleInstance(const QString& key, QString directory)
    : key_(key),
      directory_(directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                     : std::move(directory)),
      lock_(directory_ + "/" + key + ".lock")
{
}

SingleInstance::~SingleInstance()
{
    // Timers and notifiers before their descriptors.
    resumeAccepting_.cancel();
    clients_.clear();
    incoming_.reset();
    if (server_)
        QFile::remove(socketPath());
}

bool SingleInstance::claim()
{
    QDir().mkpath(directory_);
    switch (lock_.tryLock()) {
    case ProcessLock::Result::heldElsewhere:
        return false;
    case ProcessLock::Result::failed:
        // No lock can be made here (no runtime directory): run, unguarded, rather than not at all.
        std::cerr << "Cannot check for another running Solvandra in " << directory_.toStdString() << std::endl;
        return true;
    case ProcessLock::Result::taken:
        break;
    }
    // A socket left by a process that died is stale now that the lock is ours.
    QFile::remove(socketPath());
    const auto address = addressOf(socketPath());
    const auto cannotListen = [](const std::string& why) {
        std::cerr << "Later launches cannot reach this one: " << why << std::endl;
        return true;
    };
    if (!address)
        return cannotListen("the path " + socketPath().toStdString() + " is too long for a socket");
    auto server = std::make_unique<Descriptor>(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (server->get() < 0)
        return cannotListen(std::strerror(errno));
    if (::bind(server->get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return cannotListen(std::strerror(errno));
    // The user's only (the runtime directory is the user's too).
    ::chmod(address->sun_path, 0600);
    if (::listen(server->get(), 8) != 0)
        return cannotListen(std::strerror(errno));
    server_ = std::move(server);
    incoming_ = std::make_unique<QSocketNotifier>(server_->get(), QSocketNotifier::Read);
    connect(incoming_.get(), &QSocketNotifier::activated, this, [this] { accept(); });
    return true;
}

void SingleInstance::accept()
{
    while (true) {
        const int fd = ::accept4(server_->get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE) {
                // The connection stays queued and the notifier would fire again at once: wait.
                incoming_->setEnabled(false);
                resumeAccepting_ = Clock::shared().after(0.5, [this] { incoming_->setEnabled(true); });
            }
            return; // EAGAIN: none waiting; anything else: the next one is tried when it comes
        }
        if (clients_.size() >= maxClients) {
            ::close(fd); // a launch among them tries again
            continue;
        }
        Client& client = clients_[fd];
        client.socket = std::make_unique<Descriptor>(fd);
        client.readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(client.readable.get(), &QSocketNotifier::activated, this, [this, fd] { read(fd); });
        // From its connection, not its last byte: a client that trickles is dropped all the same.
        client.expiry = Clock::shared().after(clientTimeout, [this, fd] { drop(fd); });
    }
}

void SingleInstance::read(int fd)
{
    const auto it = clients_.find(fd);
    if (it == clients_.end())
        return;
    QByteArray& received = it->second.received;
    bool closed = false;
    // Never more than one byte past the longest line: what comes after stays in the socket.
    while (received.size() <= maxRequestLength && !received.contains('\n')) {
        char buffer[maxRequestLength + 1];
        const ssize_t got = ::recv(fd, buffer, size_t(maxRequestLength + 1 - received.size()), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            closed = got == 0 || errno != EAGAIN;
            break;
        }
        received.append(buffer, qsizetype(got));
    }
    const qsizetype end = received.indexOf('\n');
    if (end < 0 && !closed && received.size() <= maxRequestLength)
        return; // the rest of the line is on its way
    if (end >= 0 && received.left(end + 1) == request) {
        Q_EMIT activationRequested();
        // Three bytes into an empty socket: they fit, or the client is gone.
        ::send(fd, answer, sizeof answer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    drop(fd); // one line per connection
}

void SingleInstance::drop(int fd)
{
    const auto it = clients_.find(fd);
    if (it == clients_.end())
        return;
    // The notifier goes on the next pass, not from inside its own signal.
    it->second.readable->setEnabled(false);
    it->second.expiry.cancel();
    auto done = std::make_shared<Client>(std::move(it->second));
    clients_.erase(it);
    QMetaObject::invokeMethod(
        this, [done] {}, Qt::QueuedConnection);
}

qint64 SingleInstance::runningProcess() const { return ProcessLock::holder(lock_.path()); }

bool SingleInstance::handOver(int timeoutMilliseconds)
{
    const auto address = addressOf(socketPath());
    if (!address)
        return false;
    // The running application may still be starting (it holds the lock before it listens), or
    // busy with other clients (it closes the ones it has no room for): try again until the time
    // is up. Nothing here blocks past the deadline, a full queue of connections included.
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (!deadline.hasExpired()) {
        const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket.get() < 0)
            return false;
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0
            && writeAll(socket.get(), request, sizeof request - 1, deadline)) {
            QByteArray received;
            while (!received.contains('\n') && received.size() <= maxRequestLength) {
                pollfd wait{socket.get(), POLLIN, 0};
                const int ready = ::poll(&wait, 1, int(std::max<qint64>(1, deadline.remainingTime())));
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready <= 0)
                    return false;
                char buffer[64];
                const ssize_t got = ::recv(socket.get(), buffer, sizeof buffer, 0);
                if (got < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                if (got <= 0)
                    break; // closed unanswered: turned away for now
                received.append(buffer, qsizetype(got));
            }
            if (received.contains('\n'))
                return received.left(received.indexOf('\n') + 1) == answer;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace solvandra
