#include "services/GpuProbe.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/prctl.h>

#include <csignal>
#include <vector>

namespace solvandra {

namespace {
const char* const programName = "solvandra-gpu-probe";

// The probes whose helper runs now.
std::vector<GpuProbe*>& asking()
{
    static std::vector<GpuProbe*> probes;
    return probes;
}
} // namespace

GpuProbe& GpuProbe::shared()
{
    // Never freed; its helper, if it still runs, ends with the application object.
    static GpuProbe* const probe = new GpuProbe(installedProgram());
    return *probe;
}

GpuProbe::GpuProbe(QString program) : program_(std::move(program)) {}

GpuProbe::~GpuProbe() { endHelper(); }

void GpuProbe::endHelper()
{
    std::erase(asking(), this);
    if (!process_)
        return;
    process_->disconnect();
    process_->kill();
    process_->waitForFinished(1000);
    process_.reset();
}

void GpuProbe::endRunningHelpers()
{
    while (!asking().empty())
        asking().back()->endHelper();
}

QString GpuProbe::installedProgram()
{
    const QDir executables(QCoreApplication::applicationDirPath());
    QString beside = executables.filePath(programName);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(executables.filePath(QString(buildinfo::helperDir) + "/" + programName));
}

std::optional<bool> GpuProbe::hasGpu()
{
    if (answer_ || process_)
        return answer_;
    process_ = std::make_unique<QProcess>();
    process_->setProgram(program_);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    // Killed with the application too (a crash, SIGKILL), where no quit sequence ends it: a probe
    // left behind would go on loading GPU drivers and writing their caches for nobody.
    const pid_t parent = getpid();
    process_->setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
    });
    QObject::connect(process_.get(), &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
        finished(status == QProcess::NormalExit && code == 0, process_->readAllStandardOutput());
    });
    QObject::connect(process_.get(), &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finished(false, {});
    });
    process_->start();
    // The helper must not outlive the application: when the application object goes, every
    // helper still asking is ended (the shared probe itself is never destroyed).
    static const bool registered = [] {
        qAddPostRoutine(endRunningHelpers);
        return true;
    }();
    (void)registered;
    if (process_)
        asking().push_back(this);
    return answer_;
}

void GpuProbe::finished(bool answered, const QByteArray& output)
{
    std::erase(asking(), this);
    answer_ = answered && output.trimmed() == "gpu";
    // Not deleted from inside its own signal.
    if (QProcess* done = process_.release()) {
        done->disconnect();
        done->deleteLater();
    }
}

} // namespace solvandra
