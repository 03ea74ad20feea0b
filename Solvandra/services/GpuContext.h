#pragma once

#include "services/OpenClLibrary.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace solvandra {

// Sole owner of one OpenCL object; releases it when destroyed.
template <class Handle, auto release> class ClHandle {
public:
    ClHandle() = default;
    explicit ClHandle(Handle handle) : handle_(handle) {}
    ~ClHandle()
    {
        if (handle_)
            (OpenClLibrary::shared()->*release)(handle_);
    }
    ClHandle(ClHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ClHandle& operator=(ClHandle&& other) noexcept
    {
        if (this != &other) {
            if (handle_)
                (OpenClLibrary::shared()->*release)(handle_);
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ClHandle(const ClHandle&) = delete;
    ClHandle& operator=(const ClHandle&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    Handle handle_ = nullptr;
};

using ClContext = ClHandle<cl_context, &OpenClLibrary::releaseContext>;
using ClCommandQueue = ClHandle<cl_command_queue, &OpenClLibrary::releaseCommandQueue>;
using ClProgram = ClHandle<cl_program, &OpenClLibrary::releaseProgram>;
using ClKernel = ClHandle<cl_kernel, &OpenClLibrary::releaseKernel>;
using ClBuffer = ClHandle<cl_mem, &OpenClLibrary::releaseMemObject>;
using ClEvent = ClHandle<cl_event, &OpenClLibrary::releaseEvent>;

// The compute device of the edge detectors: the first device of the wanted kind on the OpenCL
// platforms, one command queue on it, and the edge kernels' program, built once from the bundle's
// "kernels/edges.cl". Used on the main thread only.
class GpuContext {
public:
    struct Options {
        // The kernel source; nothing: the bundle's "kernels/edges.cl".
        std::optional<QString> kernelPath;
        // The platforms to choose from, in order; nothing: the ones the OpenCL loader finds.
        std::function<std::vector<cl_platform_id>()> platforms;
        // The kinds of device to take.
        cl_device_type deviceType = CL_DEVICE_TYPE_ALL;
    };

    // The application's context: on a GPU only, since a CPU device walks the strips slower than
    // the detectors' own CPU reference (and its runtime is large). Whether there is a GPU is
    // asked in the background at the first call (GpuProbe); until the answer, and on a machine
    // without a GPU, nullptr, and the detectors measure on the CPU. Once made, the context is
    // kept for the life of the process; nullptr too when the kernels do not build.
    static GpuContext* shared();

    // A context of its own; nullptr on any failure, without a message.
    static std::unique_ptr<GpuContext> create(const Options& options);
    // The first device of any kind, with the bundle's kernels.
    static std::unique_ptr<GpuContext> create();

    // The kernel of that name in the program; an empty handle when the program has none.
    ClKernel kernel(const char* name) const;

    // An image on the device as every edge kernel takes it in its first four arguments: RGBA
    // bytes, width, height, and the distance between rows in pixels.
    struct Image {
        ClBuffer pixels;
        cl_uint width = 0;
        cl_uint height = 0;
        cl_uint pitch = 0;
        // Sets arguments 0 to 3 of the kernel.
        bool bind(cl_kernel kernel) const;
    };
    // Nothing for an empty image or when the device refuses the copy.
    std::optional<Image> upload(const QImage& image) const;

    // A device buffer for results; empty when the device refuses it.
    ClBuffer outputBuffer(size_t bytes) const;

    // The entry points the context was made with.
    const OpenClLibrary& library() const { return *cl_; }
    cl_context context() const { return context_.get(); }
    cl_command_queue queue() const { return queue_.get(); }
    cl_device_id device() const { return device_; }

private:
    GpuContext() = default;

    const OpenClLibrary* cl_ = nullptr;
    cl_device_id device_ = nullptr;
    ClContext context_;
    ClCommandQueue queue_;
    ClProgram program_;
};

} // namespace solvandra
