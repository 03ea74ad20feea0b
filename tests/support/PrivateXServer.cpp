/*
 * Starts an Xvfb of the test's own, optionally inside its own IPC namespace, and reads the display
 * number that Xvfb writes on standard output; it can also start xcompmgr on that display. A
 * non-empty display_ is the sign that the server is ready, and failure_ says why it is not.
 * Commands and child test runs get DISPLAY pointed at this server. The destructor stops the
 * compositor first and the server second.
 */
#include "support/PrivateXServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

namespace solvandra::test {

PrivateXServer::PrivateXServer(const Options& options)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    // Returning early leaves display_ empty, so isReady() is false.
    if (xvfb.isEmpty()) {
        failure_ = "Xvfb is not installed";
        return;
    }
    // The display number comes on standard output; the server's own messages on standard error.
    QStringList arguments{"-displayfd", "1"};
    arguments << options.arguments << "-nolisten"
              << "tcp";
    if (options.ownIpcNamespace)
        server_.start("unshare", QStringList{"--ipc", xvfb} + arguments);
    else
        server_.start(xvfb, arguments);
    if (!server_.waitForStarted(5000)) {
        failure_ = "Xvfb did not start";
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray number;
    // Output is gathered until a newline ends the number, for at most 15 s. The loop stops sooner
    // if 500 ms bring no output and Xvfb is no longer running.
    while (!number.contains('\n') && timer.elapsed() < 15000) {
        if (!server_.waitForReadyRead(500) && server_.state() != QProcess::Running)
            break;
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        failure_ = "Xvfb gave no display: " + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    // For example, "3\n" becomes ":3".
    display_ = ":" + QString::fromLatin1(number.trimmed());
    if (options.compositor)
        startCompositor();
}

// A failure here clears display_, so the server reports not ready even though Xvfb itself is
// running.
void PrivateXServer::startCompositor()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    compositor_.setProcessEnvironment(environment);
    compositor_.start("xcompmgr", {});
    if (!compositor_.waitForStarted(5000)) {
        failure_ = "xcompmgr did not start";
        display_.clear();
    }
}

PrivateXServer::~PrivateXServer()
{
    // The compositing manager first: the server's going would leave it complaining.
    for (QProcess* process : {&compositor_, &server_}) {
        // A process that never started, or has already ended, is skipped.
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

bool PrivateXServer::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The result is true only when the program exits normally with code 0 within 20 s. A crash, a
    // timeout or a nonzero code gives false.
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

PrivateXServer::ChildResult PrivateXServer::runChildTest(const QString& filter, const char* flag,
                                                         QProcessEnvironment extra, bool ownIpcNamespace) const
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.insert(flag, "1");
    // Entries in extra are inserted last, so they override inherited values and can override the
    // flag.
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    child.setProcessEnvironment(environment);
    // Merging the channels puts all of gtest's output into one text for the checks below.
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList arguments{"--gtest_filter=" + filter};
    if (ownIpcNamespace)
        child.start("unshare", QStringList{"--ipc", QCoreApplication::applicationFilePath()} + arguments);
    else
        child.start(QCoreApplication::applicationFilePath(), arguments);
    ChildResult result;
    // A child that runs past 2 minutes is killed, and passed and skipped stay false.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished(3000);
        result.output = "the child test did not finish";
        return result;
    }
    result.output = QString::fromLocal8Bit(child.readAll());
    // The result is read from gtest's summary lines. A skipped test never counts as passed, even
    // when the child exits with 0.
    result.skipped = result.output.contains("[  SKIPPED ] 1 test");
    result.passed = child.exitCode() == 0 && result.output.contains("[  PASSED  ] 1 test") && !result.skipped;
    return result;
}

} // namespace solvandra::test
