#pragma once

// An X server of a test's own (Xvfb), for what the shared test server cannot show: other screen
// layouts, missing extensions, another IPC namespace. Xvfb picks a free display itself
// (-displayfd), so any number of test runs can share a machine. With a compositing manager on
// it, translucent windows show on it as they do on a desktop.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace solvandra::test {

class PrivateXServer {
public:
    struct Options {
        QStringList arguments; // Xvfb's, after the display and before -nolisten
        bool ownIpcNamespace = false; // run it in an IPC namespace of its own (unshare --ipc)
        bool compositor = false; // run a compositing manager (xcompmgr) on it
    };
    explicit PrivateXServer(const Options& options);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool isReady() const { return !display_.isEmpty(); }
    QString display() const { return display_; } // ":N"
    QString failure() const { return failure_; } // why it is not ready

    // Runs a command against this server (DISPLAY set); true when it exits with 0.
    bool run(const QString& program, const QStringList& arguments) const;

    struct ChildResult {
        bool passed = false;
        bool skipped = false;
        QString output;
    };
    // Runs one test of this test program in a child process on this server, with `flag` set in
    // its environment (the child test skips itself without it), optionally in an IPC namespace of
    // its own.
    ChildResult runChildTest(const QString& filter, const char* flag, QProcessEnvironment extra = {},
                             bool ownIpcNamespace = false) const;

private:
    void startCompositor();

    QProcess server_;
    QProcess compositor_;
    QString display_;
    QString failure_;
};

} // namespace solvandra::test
