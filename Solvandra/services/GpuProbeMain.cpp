// solvandra-gpu-probe: prints "gpu" when an OpenCL platform offers a GPU device, "none" otherwise.
// The application asks it rather than listing the devices itself, which would map every
// installed OpenCL runtime into the application (see GpuProbe).
#include <CL/cl.h>

#include <cstdio>
#include <vector>

int main()
{
    cl_uint count = 0;
    if (clGetPlatformIDs(0, nullptr, &count) == CL_SUCCESS && count > 0) {
        std::vector<cl_platform_id> platforms(count);
        if (clGetPlatformIDs(count, platforms.data(), nullptr) == CL_SUCCESS) {
            for (cl_platform_id platform : platforms) {
                cl_uint devices = 0;
                if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 0, nullptr, &devices) == CL_SUCCESS && devices > 0) {
                    std::puts("gpu");
                    return 0;
                }
            }
        }
    }
    std::puts("none");
    return 0;
}
