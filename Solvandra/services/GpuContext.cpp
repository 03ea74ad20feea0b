/*
 * Sets up the OpenCL device that the edge kernels run on and moves images onto it. create reads
 * the kernel source, picks the first device of the requested type, then builds a context, a
 * command queue and a program, each needing the one before; any failure gives no context. kernel,
 * upload and outputBuffer work from that context, and Image::bind fills a kernel's first four
 * arguments.
 */
#include "services/GpuContext.h"

#include "platform/Bundle.h"
#include "services/GpuProbe.h"

#include <QFile>

namespace solvandra {

namespace {

std::vector<cl_platform_id> loaderPlatforms(const OpenClLibrary& cl)
{
    cl_uint count = 0;
    // The first call only asks for the count, and zero platforms ends the search with an empty
    // list.
    if (cl.getPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0)
        return {};
    std::vector<cl_platform_id> platforms(count);
    if (cl.getPlatformIDs(count, platforms.data(), nullptr) != CL_SUCCESS)
        return {};
    return platforms;
}

// The first device of that kind, platform by platform.
cl_device_id firstDevice(const OpenClLibrary& cl, const std::vector<cl_platform_id>& platforms, cl_device_type type)
{
    for (cl_platform_id platform : platforms) {
        cl_device_id device = nullptr;
        cl_uint count = 0;
        // Asks for only one device per platform. A platform without that kind of device returns an
        // error or a count of zero, and the search moves on to the next platform.
        if (cl.getDeviceIDs(platform, type, 1, &device, &count) == CL_SUCCESS && count > 0 && device)
            return device;
    }
    return nullptr;
}

QByteArray readSource(const std::optional<QString>& path)
{
    // With no path given, the source comes from the main bundle's kernel file. A missing or
    // unreadable file gives empty bytes, which create treats as failure.
    const auto file = path ? path : Bundle::main().path("edges", "cl", "kernels");
    if (!file)
        return {};
    QFile source(*file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    return source.readAll();
}

} // namespace

GpuContext* GpuContext::shared()
{
    // Never freed: the OpenCL driver's own threads may outlive static destruction at exit.
    static GpuContext* context = nullptr;
    // decided stays false while the probe has no answer yet, so later calls ask again. Once the
    // probe answers false, context stays null for good.
    static bool decided = false;
    if (!decided) {
        if (const auto gpu = GpuProbe::shared().hasGpu()) {
            decided = true;
            if (*gpu)
                context = create({std::nullopt, {}, CL_DEVICE_TYPE_GPU}).release();
        }
    }
    return context;
}

std::unique_ptr<GpuContext> GpuContext::create() { return create(Options{}); }

std::unique_ptr<GpuContext> GpuContext::create(const Options& options)
{
    // The source first: without kernels a device is of no use.
    const QByteArray source = readSource(options.kernelPath);
    if (source.isEmpty())
        return nullptr;

    const OpenClLibrary* cl = OpenClLibrary::shared();
    if (!cl)
        return nullptr;
    // When options.platforms is set, its list replaces the loader's.
    const std::vector<cl_platform_id> platforms = options.platforms ? options.platforms() : loaderPlatforms(*cl);
    const cl_device_id device = firstDevice(*cl, platforms, options.deviceType);
    if (!device)
        return nullptr;

    std::unique_ptr<GpuContext> gpu(new GpuContext);
    gpu->cl_ = cl;
    gpu->device_ = device;
    cl_int error = CL_SUCCESS;
    gpu->context_ = ClContext(cl->createContext(nullptr, 1, &device, nullptr, nullptr, &error));
    if (error != CL_SUCCESS || !gpu->context_)
        return nullptr;
    gpu->queue_ = ClCommandQueue(cl->createCommandQueue(gpu->context_.get(), device, 0, &error));
    if (error != CL_SUCCESS || !gpu->queue_)
        return nullptr;

    const char* text = source.constData();
    const size_t length = static_cast<size_t>(source.size());
    gpu->program_ = ClProgram(cl->createProgramWithSource(gpu->context_.get(), 1, &text, &length, &error));
    if (error != CL_SUCCESS || !gpu->program_)
        return nullptr;
    // The program is built as OpenCL C 1.2 for this one device, and a build error gives no
    // context.
    if (cl->buildProgram(gpu->program_.get(), 1, &device, "-cl-std=CL1.2", nullptr, nullptr) != CL_SUCCESS)
        return nullptr;
    return gpu;
}

ClKernel GpuContext::kernel(const char* name) const
{
    cl_int error = CL_SUCCESS;
    ClKernel kernel(cl_->createKernel(program_.get(), name, &error));
    // An unknown kernel name gives an empty kernel, which DistanceDetector treats as not ready.
    if (error != CL_SUCCESS)
        return {};
    return kernel;
}

bool GpuContext::Image::bind(cl_kernel kernel) const
{
    const OpenClLibrary& cl = *OpenClLibrary::shared();
    const cl_mem buffer = pixels.get();
    // Argument slots 0 to 3 hold the pixel buffer, width, height and pitch; callers set their own
    // arguments from slot 4 on.
    return cl.setKernelArg(kernel, 0, sizeof buffer, &buffer) == CL_SUCCESS
        && cl.setKernelArg(kernel, 1, sizeof width, &width) == CL_SUCCESS
        && cl.setKernelArg(kernel, 2, sizeof height, &height) == CL_SUCCESS
        && cl.setKernelArg(kernel, 3, sizeof pitch, &pitch) == CL_SUCCESS;
}

std::optional<GpuContext::Image> GpuContext::upload(const QImage& image) const
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // RGBA byte order on every host, so the kernels read the channels the same everywhere.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return std::nullopt;
    Image result;
    result.width = static_cast<cl_uint>(rgba.width());
    result.height = static_cast<cl_uint>(rgba.height());
    // pitch is the row stride in pixels, since each RGBA pixel takes four bytes: 1024 bytes per
    // line gives 256.
    result.pitch = static_cast<cl_uint>(rgba.bytesPerLine() / 4);
    cl_int error = CL_SUCCESS;
    // CL_MEM_COPY_HOST_PTR copies the pixels when the buffer is created, so rgba may be destroyed
    // once this call returns.
    result.pixels = ClBuffer(cl_->createBuffer(context_.get(), CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                               static_cast<size_t>(rgba.sizeInBytes()),
                                               const_cast<uchar*>(rgba.constBits()), &error));
    if (error != CL_SUCCESS || !result.pixels)
        return std::nullopt;
    return result;
}

ClBuffer GpuContext::outputBuffer(size_t bytes) const
{
    // A request for zero bytes gives an empty buffer without calling the device, and callers treat
    // that as failure.
    if (bytes == 0)
        return {};
    cl_int error = CL_SUCCESS;
    ClBuffer buffer(cl_->createBuffer(context_.get(), CL_MEM_WRITE_ONLY, bytes, nullptr, &error));
    if (error != CL_SUCCESS)
        return {};
    return buffer;
}

} // namespace solvandra
