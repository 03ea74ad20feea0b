#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <iostream>

namespace solvandra {

namespace {

constexpr char request[] = "activate\n";
constexpr char answer[] = "ok\n";

} // namespace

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
    : key_(key)
    , directory_(directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                     : std::move(directory))
    , lock_(directory_ + "/" + key + ".lock")
{
    // Held for the whole run: it never goes stale by age, only when its process is gone.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

bool SingleInstance::claim()
{
    QDir().mkpath(directory_);
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError)
            return false;
        // No lock can be made here (no runtime directory): run, unguarded, rather than not at all.
        std::cerr << "Cannot check for another running Solvandra in " << directory_.toStdString() << std::endl;
        return true;
    }
    // A socket left by a process that died is stale now that the lock is ours.
    QLocalServer::removeServer(socketPath());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Qt keeps no more than this of what a client sends before it is read.
            socket->setReadBufferSize(maxRequestLength + 1);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    // A line longer than any request is no launch of ours: drop the client.
                    if (socket->bytesAvailable() > maxRequestLength) {
                        socket->abort();
                        socket->deleteLater();
                    }
                    return;
                }
                if (socket->readLine() == request) {
                    Q_EMIT activationRequested();
                    socket->write(answer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    if (!server_->listen(socketPath()))
        std::cerr << "Later launches cannot reach this one: " << server_->errorString().toStdString() << std::endl;
    return true;
}

bool SingleInstance::handOver(int timeoutMilliseconds)
{
    // The running application may still be starting: it holds the lock before it listens.
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(request);
            socket.flush();
            while (!socket.canReadLine() && socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            }
            return socket.canReadLine() && socket.readLine() == answer;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace solvandra
