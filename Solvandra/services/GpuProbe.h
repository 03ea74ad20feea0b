#pragma once

#include <QString>

#include <memory>
#include <optional>

class QProcess;

namespace solvandra {

// Whether this machine has an OpenCL GPU, asked of a helper program rather than found out here:
// listing the devices maps every installed OpenCL runtime into the process that asks (PoCL alone
// brings LLVM and Clang, some 60 MB, and takes about a second), which a machine whose only OpenCL
// device is its CPU gains nothing from: there the plain CPU walk is the faster one. The helper
// runs in the background; its answer arrives on the main run loop. Main thread only.
class GpuProbe {
public:
    // The probe of the application, asking the helper installed with it.
    static GpuProbe& shared();

    // program: the helper, which prints "gpu" when an OpenCL platform offers a GPU device.
    explicit GpuProbe(QString program);
    ~GpuProbe();
    GpuProbe(const GpuProbe&) = delete;
    GpuProbe& operator=(const GpuProbe&) = delete;

    // The answer so far: none until the helper has answered (the first call starts it). A helper
    // that is missing, fails or says anything else answers false.
    std::optional<bool> hasGpu();

    // The helper beside the executable (the build tree) or in the installed helper folder.
    static QString installedProgram();

private:
    void finished(bool answered, const QByteArray& output);
    // Kills the helper if it still runs and waits for its end.
    void endHelper();
    // The helpers still asking end with the application object: no process of ours outlives it.
    static void endRunningHelpers();

    QString program_;
    std::unique_ptr<QProcess> process_;
    std::optional<bool> answer_;
};

} // namespace solvandra
