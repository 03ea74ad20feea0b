#include "support/PrivateXServer.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace solvandra::test {

namespace {

constexpr char childVariable[] = "SOLVANDRA_TEST_CHILD";

QString currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString("%1.%2").arg(info->test_suite_name(), info->name()) : QString();
}

} // namespace

PrivateXServer::PrivateXServer(const QStringList& options)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
        log_ = "Xvfb is not installed";
        return;
    }
    // The server writes its display number to our end of its standard output once it takes
    // connections; what it logs goes to standard error.
    server_.start(xvfb, QStringList{"-displayfd", "1", "-nolisten", "tcp"} + options);
    if (!server_.waitForStarted(5000)) {
        log_ = server_.errorString();
        return;
    }
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(20000))
        number += server_.readAllStandardOutput();
    log_ = QString::fromLocal8Bit(server_.readAllStandardError());
    bool ok = false;
    const int value = number.trimmed().toInt(&ok);
    if (ok)
        display_ = QString(":%1").arg(value);
}

PrivateXServer::~PrivateXServer()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(3000))
        server_.kill();
    server_.waitForFinished(3000);
}

PrivateXServer::TestRun PrivateXServer::runTest(const QString& name) const
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(childVariable, name);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name});
    TestRun run;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished(3000);
        run.output = "the child test did not finish\n";
    }
    run.output += QString::fromLocal8Bit(child.readAll());
    run.skipped = run.output.contains("[  SKIPPED ] 1 test");
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && run.output.contains("[  PASSED  ] 1 test") && !run.skipped;
    return run;
}

bool isChildRun() { return qEnvironmentVariable(childVariable) == currentTestName() && !currentTestName().isEmpty(); }

} // namespace solvandra::test
