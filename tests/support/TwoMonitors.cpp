#include "support/TwoMonitors.h"

#include "support/PrivateXServer.h"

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

    // One screen wide enough for both, shown as two RandR monitors side by side, the way Qt sees
    // two displays. -noreset keeps the monitors when the last client leaves.
    PrivateXServer server(
        {{"-screen", "0", "3840x1200x24", "+extension", "Composite", "+extension", "RANDR", "-noreset"}, false, true});
    EXPECT_TRUE(server.isReady()) << server.failure().toStdString();
    if (!server.isReady())
        return false;
    // LEFT, the primary, on the server's output "screen"; RIGHT without an output.
    EXPECT_TRUE(server.run("xrandr", {"--setmonitor", "*LEFT", "1920/508x1200/317+0+0", "screen"}));
    EXPECT_TRUE(server.run("xrandr", {"--setmonitor", "RIGHT", "1920/508x1080/286+1920+0", "none"}));

    QProcessEnvironment xcb;
    xcb.insert("QT_QPA_PLATFORM", "xcb");
    const auto child = server.runChildTest(name, childFlag, xcb);
    EXPECT_TRUE(child.passed) << "the two-monitor run:\n" << child.output.toStdString();
    return false;
}

bool xrandr(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("xrandr", arguments);
    const bool ok =
        process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    EXPECT_TRUE(ok) << "xrandr " << arguments.join(' ').toStdString() << ":\n"
                    << QString::fromLocal8Bit(process.readAll()).toStdString();
    return ok;
}

} // namespace solvandra::test
