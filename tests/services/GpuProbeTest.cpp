#include "services/GpuProbe.h"

#include "support/RunLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// A helper of the test's making: a shell script that notes each run and ends as told.
QString helper(const QTemporaryDir& dir, const QByteArray& body)
{
    const QString path = dir.filePath("probe");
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
