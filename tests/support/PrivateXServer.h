#pragma once

// An X server of a test's own, and a way to run one test of the test program on it.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace solvandra::test {

// Xvfb with the given options (screens, extensions), on a display number the server picks
// itself among the free ones (-displayfd), so it never collides with another server on the
// machine. Stopped when it goes.
class PrivateXServer {
public:
    explicit PrivateXServer(const QStringList& options);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool isReady() const { return !display_.isEmpty(); }
    // ":N"; empty when the server did not start.
    QString display() const { return display_; }
    // What the server said while starting (for a failure message).
    QString log() const { return log_; }

    struct TestRun {
        bool passed = false;
        bool skipped = false;
        QString output;
    };
    // Runs the test named "Suite.Name" of this test program in a child process on this server.
    // The child test sees isChildRun() true; everywhere else it should skip.
    TestRun runTest(const QString& name) const;

private:
    QProcess server_;
    QString display_;
    QString log_;
};

// Whether this process is the child that PrivateXServer::runTest started for this very test.
bool isChildRun();

} // namespace solvandra::test
