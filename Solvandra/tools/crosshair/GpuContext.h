#pragma once

#include <CL/cl.h>

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace solvandra {

// Sole owner of one OpenCL object; releases it when destroyed.
template <class Handle, cl_int (*release)(Handle)>
class ClHandle {
public:
    ClHandle() = default;
    explicit ClHandle(Handle handle) : handle_(handle) {}
    ~ClHandle()
    {
        if (handle_)
            release(handle_);
    }
    ClHandle(ClHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ClHandle& operator=(ClHandle&& other) noexcept
    {
        if (this != &other) {
            if (handle_)
                release(handle_);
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

using ClContext = ClHandle<cl_context, clReleaseContext>;
using ClCommandQueue = ClHandle<cl_command_queue, clReleaseCommandQueue>;
using ClProgram = ClHandle<cl_program, clReleaseProgram>;
using ClKernel = ClHandle<cl_kernel, clReleaseKernel>;
using ClBuffer = ClHandle<cl_mem, clReleaseMemObject>;
using ClEvent = ClHandle<cl_event, clReleaseEvent>;

// The compute device of the edge detectors: the first device of the first OpenCL platform, one
// command queue on it, and the edge kernels' program, built once from the bundle's
// "kernels/edges.cl". Used on the main thread only.
class GpuContext {
public:
    struct Options {
        // The kernel source; nothing: the bundle's "kernels/edges.cl".
        std::optional<QString> kernelPath;
        // The platforms to choose from, in order; nothing: the ones the OpenCL loader finds.
        std::function<std::vector<cl_platform_id>()> platforms;
    };

    // The shared context, made on first use and kept for the life of the process; nullptr when
    // there is no OpenCL platform or device, no kernel file, or the kernels do not build.
    static GpuContext* shared();

    // A context of its own; nullptr on any failure, without a message.
    static std::unique_ptr<GpuContext> create(const Options& options = {});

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

    cl_context context() const { return context_.get(); }
    cl_command_queue queue() const { return queue_.get(); }
    cl_device_id device() const { return device_; }

private:
    GpuContext() = default;

    cl_device_id device_ = nullptr;
    ClContext context_;
    ClCommandQueue queue_;
    ClProgram program_;
};

} // namespace solvandra
