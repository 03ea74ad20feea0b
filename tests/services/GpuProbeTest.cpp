#include "services/GpuProbe.h"

#include "support/RunLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

using namespace solvandra;

namespace {

// A helper of the test's making: a shell script that notes each run and ends as told.
QString helper(const QTemporaryDir& dir, const QByteArray& body)
{
    QString path = dir.filePath("probe");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\necho run >> \"$(dirname \"$0\")/runs\"\n" + body);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

int runs(const QTemporaryDir& dir)
{
    QFile file(dir.filePath("runs"));
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

std::optional<bool> answer(GpuProbe& probe)
{
    test::runUntil([&] { return probe.hasGpu().has_value(); }, 20000);
    return probe.hasGpu();
}

} // namespace

TEST(GpuProbe, OnlyAHelperThatSaysGpuAndEndsWellMeansAGpu)
{
    struct Case {
        QByteArray body;
        bool gpu;
    };
    for (const Case& c : {Case{"echo gpu\n", true}, Case{"echo none\n", false}, Case{"echo gpu; exit 3\n", false},
                          Case{"kill -9 $$\n", false}, Case{"echo gpus\n", false}, Case{"", false}}) {
        QTemporaryDir dir;
        GpuProbe probe(helper(dir, c.body));
        EXPECT_EQ(answer(probe), c.gpu) << c.body.toStdString();
    }
}

TEST(GpuProbe, TheHelperRunsOnceInTheBackgroundAndAMissingOneMeansNoGpu)
{
    QTemporaryDir dir;
    // The helper waits for the test's word: the first question returns at once, unanswered.
    GpuProbe probe(helper(dir, "while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.01; done\necho gpu\n"));
    EXPECT_EQ(probe.hasGpu(), std::nullopt);
    EXPECT_EQ(probe.hasGpu(), std::nullopt);
    QFile(dir.filePath("go")).open(QIODevice::WriteOnly);
    EXPECT_EQ(answer(probe), true);
    EXPECT_EQ(probe.hasGpu(), true);
    EXPECT_EQ(runs(dir), 1);

    GpuProbe missing(dir.filePath("no-such-helper"));
    EXPECT_EQ(answer(missing), false);
}

TEST(GpuProbe, TheApplicationsHelperLiesBesideItsExecutable)
{
    // The build puts it beside the executables; an install into libexec/solvandra.
    const QString program = GpuProbe::installedProgram();
    EXPECT_EQ(QFileInfo(program).absolutePath(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
}

// Run by the next test in a child process of this program: a probe (kept, as the application's
// is) whose helper is still asking when the program ends.
TEST(GpuProbe, ChildEndsWhileItsHelperAsks)
{
    const QString dir = qEnvironmentVariable("SOLVANDRA_PROBE_CHILD_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "run by AHelperStillAskingEndsWithTheApplication";
    static GpuProbe* const probe = new GpuProbe(dir + "/probe");
    EXPECT_EQ(probe->hasGpu(), std::nullopt);
    ASSERT_TRUE(test::runUntil([&] { return QFileInfo::exists(dir + "/pid"); }, 20000)) << "the helper never ran";
    if (qEnvironmentVariableIsSet("SOLVANDRA_PROBE_CHILD_KILLED"))
        ::raise(SIGKILL); // no quit sequence at all, as in a crash
}

// Whether the application quits or is killed, its helper goes with it.
TEST(GpuProbe, AHelperStillAskingEndsWithTheApplication)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        QTemporaryDir dir;
        // Notes its process (the sleep takes it over) and never answers.
        helper(dir,
               "echo $$ > \"$(dirname \"$0\")/pid.new\"\nmv \"$(dirname \"$0\")/pid.new\" \"$(dirname \"$0\")/pid\"\n"
               "exec sleep 600\n");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SOLVANDRA_PROBE_CHILD_DIR", dir.path());
        if (killed)
            environment.insert("SOLVANDRA_PROBE_CHILD_KILLED", "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GpuProbe.ChildEndsWhileItsHelperAsks"});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        if (killed) {
            ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();
        } else {
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
            ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
        }

        QFile pidFile(dir.filePath("pid"));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly)) << output.toStdString();
        const pid_t helperPid = pid_t(pidFile.readAll().trimmed().toInt());
        ASSERT_GT(helperPid, 0);
        // Gone, and reaped: a zombie would still answer. After a kill the helper's end signal and
        // its reaping by whoever adopts it take a moment.
        const bool gone =
            test::runUntil([&] { return ::kill(helperPid, 0) == -1 && errno == ESRCH; }, killed ? 5000 : 0);
        if (!gone)
            ::kill(helperPid, SIGKILL);
        EXPECT_TRUE(gone) << "the helper outlived the application";
    }
}
