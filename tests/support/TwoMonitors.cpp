#include "support/TwoMonitors.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace solvandra::test {

namespace {

constexpr char childFlag[] = "SOLVANDRA_TWO_MONITORS";

} // namespace

bool onTwoMonitors()
{
    if (qEnvironmentVariableIsSet(childFlag))
        return true;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString("%1.%2").arg(info->test_suite_name(), info->name());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childFlag, "1");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("bash", {SOLVANDRA_TEST_SOURCE_DIR "/../scripts/with-xvfb", "--two-monitors",
                         QCoreApplication::applicationFilePath(), "--gtest_filter=" + name});
    const bool finished = child.waitForFinished(120000);
    if (!finished)
        child.kill();
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    EXPECT_TRUE(finished) << "the two-monitor run did not finish:\n" << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return false;
}

bool xrandr(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("xrandr", arguments);
    const bool ok = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    EXPECT_TRUE(ok) << "xrandr " << arguments.join(' ').toStdString() << ":\n"
                    << QString::fromLocal8Bit(process.readAll()).toStdString();
    return ok;
}

} // namespace solvandra::test
